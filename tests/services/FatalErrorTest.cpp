/*
 * Checks that the listed error codes keep their numbers and messages, and that operating system
 * errors from file work turn into those codes. The mapping takes the kind of access as well as the
 * error, because a refused write can give another code than a refused read. The tests run over
 * tables and share no state, so a new code or mapping is covered by adding a row.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string_view>
#include <system_error>

#include "services/FatalError.h"

namespace vortell {
namespace {

TEST(FatalError, EveryCodeHasItsMessage) {
  struct Case {
    ErrorCode code;
    int number;
    std::string_view message;
  };
  const Case cases[] = {
      {ErrorCode::IllegalFunctionCall, 5, "Illegal function call"},
      {ErrorCode::Overflow, 6, "Overflow"},
      {ErrorCode::OutOfMemory, 7, "Out of memory"},
      {ErrorCode::DivisionByZero, 11, "Division by zero"},
      {ErrorCode::TypeMismatch, 13, "Type mismatch"},
      {ErrorCode::OutOfStringSpace, 14, "Out of string space"},
      {ErrorCode::FileNotFound, 53, "File not found"},
      {ErrorCode::DeviceIOError, 57, "Device I/O error"},
      {ErrorCode::DiskFull, 61, "Disk full"},
      {ErrorCode::InputPastEndOfFile, 62, "Input past end of file"},
      {ErrorCode::TooManyFiles, 67, "Too many files"},
      {ErrorCode::PermissionDenied, 70, "Permission denied"},
      {ErrorCode::DiskNotReady, 71, "Disk not ready"},
      {ErrorCode::DiskMediaError, 72, "Disk-media error"},
      {ErrorCode::PathFileAccessError, 75, "Path/File access error"},
  };
  for (const auto& c : cases) {
    // The number is the enumerator's own value, so an enum put in another order fails here even
    // when its messages stay right.
    EXPECT_EQ(static_cast<int>(c.code), c.number) << c.message;
    EXPECT_EQ(errorMessage(c.code), c.message);
    // what() gives a C string; the view makes this a comparison of text and not of pointers. The
    // temporary exception lives to the end of the statement, so its text can still be read.
    EXPECT_EQ(std::string_view(FatalError(c.code).what()), c.message);
  }
}

TEST(FatalError, FileErrorsOfTheSystemMapToCodes) {
  struct Case {
    std::errc error;
    ErrorCode read;
    ErrorCode write;
  };
  using std::errc;
  // Only permission_denied and operation_not_permitted differ by access: a read gives
  // PermissionDenied, a write PathFileAccessError. A read-only file system stays PermissionDenied
  // both ways.
  const Case cases[] = {
      {errc::no_such_file_or_directory, ErrorCode::FileNotFound, ErrorCode::FileNotFound},
      {errc::permission_denied, ErrorCode::PermissionDenied, ErrorCode::PathFileAccessError},
      {errc::operation_not_permitted, ErrorCode::PermissionDenied, ErrorCode::PathFileAccessError},
      {errc::read_only_file_system, ErrorCode::PermissionDenied, ErrorCode::PermissionDenied},
      {errc::text_file_busy, ErrorCode::PermissionDenied, ErrorCode::PermissionDenied},
      {errc::device_or_resource_busy, ErrorCode::PermissionDenied, ErrorCode::PermissionDenied},
      {errc::is_a_directory, ErrorCode::PathFileAccessError, ErrorCode::PathFileAccessError},
      {errc::not_a_directory, ErrorCode::PathFileAccessError, ErrorCode::PathFileAccessError},
      {errc::filename_too_long, ErrorCode::PathFileAccessError, ErrorCode::PathFileAccessError},
      {errc::too_many_symbolic_link_levels, ErrorCode::PathFileAccessError,
       ErrorCode::PathFileAccessError},
      {errc::no_space_on_device, ErrorCode::DiskFull, ErrorCode::DiskFull},
      {errc::file_too_large, ErrorCode::DiskFull, ErrorCode::DiskFull},
      {errc::too_many_files_open, ErrorCode::TooManyFiles, ErrorCode::TooManyFiles},
      {errc::too_many_files_open_in_system, ErrorCode::TooManyFiles, ErrorCode::TooManyFiles},
      {errc::not_enough_memory, ErrorCode::OutOfMemory, ErrorCode::OutOfMemory},
      {errc::io_error, ErrorCode::DeviceIOError, ErrorCode::DeviceIOError},
      {errc::invalid_argument, ErrorCode::DeviceIOError, ErrorCode::DeviceIOError},
  };
  for (const auto& c : cases) {
    // Errors reach the program both as system errors (from the file
    // functions) and as generic ones.
    for (const std::error_code error :
         {std::make_error_code(c.error),
          std::error_code(static_cast<int>(c.error), std::system_category())}) {
      // The two forms of an error have different categories, so a mapping that compared the
      // category as well as the number would fail for one of them.
      EXPECT_EQ(fileErrorCode(error, FileAccess::Read), c.read) << error.message();
      EXPECT_EQ(fileErrorCode(error, FileAccess::Write), c.write) << error.message();
    }
  }
}

// These errno values have no std::errc name and are not defined on every system. Each check is
// compiled only where its macro exists; with neither, the test passes without checking anything.
TEST(FatalError, QuotaAndMissingMediumWhereTheSystemHasThem) {
#ifdef EDQUOT
  EXPECT_EQ(fileErrorCode(std::error_code(EDQUOT, std::system_category()), FileAccess::Write),
            ErrorCode::DiskFull);
#endif
#ifdef ENOMEDIUM
  EXPECT_EQ(fileErrorCode(std::error_code(ENOMEDIUM, std::system_category()), FileAccess::Read),
            ErrorCode::DiskNotReady);
#endif
}

}  // namespace
}  // namespace vortell
