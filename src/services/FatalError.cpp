#include "services/FatalError.h"

#include <cerrno>

namespace vortell {
namespace {

#if defined(EDQUOT) || defined(ENOMEDIUM)
// A POSIX error number that std::errc does not name.
bool isErrorNumber(std::error_code error, int number) {
  return error.value() == number && (error.category() == std::system_category() ||
                                     error.category() == std::generic_category());
}
#endif

}  // namespace

std::string_view errorMessage(ErrorCode code) {
  switch (code) {
    case ErrorCode::IllegalFunctionCall:
      return "Illegal function call";
    case ErrorCode::Overflow:
      return "Overflow";
    case ErrorCode::OutOfMemory:
      return "Out of memory";
    case ErrorCode::DivisionByZero:
      return "Division by zero";
    case ErrorCode::TypeMismatch:
      return "Type mismatch";
    case ErrorCode::OutOfStringSpace:
      return "Out of string space";
    case ErrorCode::FileNotFound:
      return "File not found";
    case ErrorCode::DeviceIOError:
      return "Device I/O error";
    case ErrorCode::DiskFull:
      return "Disk full";
    case ErrorCode::InputPastEndOfFile:
      return "Input past end of file";
    case ErrorCode::TooManyFiles:
      return "Too many files";
    case ErrorCode::PermissionDenied:
      return "Permission denied";
    case ErrorCode::DiskNotReady:
      return "Disk not ready";
    case ErrorCode::DiskMediaError:
      return "Disk-media error";
    case ErrorCode::PathFileAccessError:
      return "Path/File access error";
  }
  // Every code is listed above; a value cast from elsewhere still gets a
  // message rather than an empty report.
  return "Device I/O error";
}

ErrorCode fileErrorCode(std::error_code error, FileAccess access) {
  using std::errc;
  if (error == errc::no_such_file_or_directory) {
    return ErrorCode::FileNotFound;
  }
  if (error == errc::permission_denied || error == errc::operation_not_permitted) {
    // Reading: the file is there but may not be read. Writing: the file
    // exists but cannot be opened for writing, as a read-only file.
    return access == FileAccess::Read ? ErrorCode::PermissionDenied
                                      : ErrorCode::PathFileAccessError;
  }
  if (error == errc::read_only_file_system || error == errc::text_file_busy ||
      error == errc::device_or_resource_busy) {
    return ErrorCode::PermissionDenied;
  }
  // A pipe that no program reads: there, but not open to writing now.
  if (error == errc::no_such_device_or_address && access == FileAccess::Write) {
    return ErrorCode::PathFileAccessError;
  }
  if (error == errc::is_a_directory || error == errc::not_a_directory ||
      error == errc::filename_too_long || error == errc::too_many_symbolic_link_levels) {
    return ErrorCode::PathFileAccessError;
  }
  if (error == errc::no_space_on_device || error == errc::file_too_large) {
    return ErrorCode::DiskFull;
  }
#ifdef EDQUOT
  if (isErrorNumber(error, EDQUOT)) {
    return ErrorCode::DiskFull;
  }
#endif
#ifdef ENOMEDIUM
  if (isErrorNumber(error, ENOMEDIUM)) {
    return ErrorCode::DiskNotReady;
  }
#endif
  if (error == errc::too_many_files_open || error == errc::too_many_files_open_in_system) {
    return ErrorCode::TooManyFiles;
  }
  if (error == errc::not_enough_memory) {
    return ErrorCode::OutOfMemory;
  }
  return ErrorCode::DeviceIOError;
}

const char* FatalError::what() const noexcept {
  // Every message is a string literal, so its data ends in a NUL.
  return errorMessage(code_).data();
}

}  // namespace vortell
