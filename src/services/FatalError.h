// FatalError is the one way a service reports an operation it cannot carry
// out. It carries the error code of the program's message table and the place
// in the program where the failing operation was requested; ProgramExit turns
// it into the report on the screen and exit status 255.
#pragma once

#include <cstdint>
#include <exception>
#include <string_view>
#include <system_error>

#include "services/SourcePlace.h"

namespace vortell {

enum class ErrorCode : std::uint8_t {
  IllegalFunctionCall = 5,
  Overflow = 6,
  OutOfMemory = 7,
  DivisionByZero = 11,
  TypeMismatch = 13,
  OutOfStringSpace = 14,
  FileNotFound = 53,
  DeviceIOError = 57,
  DiskFull = 61,
  InputPastEndOfFile = 62,
  TooManyFiles = 67,
  PermissionDenied = 70,
  DiskNotReady = 71,
  DiskMediaError = 72,
  PathFileAccessError = 75,
};

// The message shown for a code, exactly as the report prints it.
std::string_view errorMessage(ErrorCode code);

// Which file operation failed; decides how an operating-system error reads.
enum class FileAccess : std::uint8_t { Read, Write };

// Maps an operating-system error of a file operation on the design file to
// the code of the message table.
ErrorCode fileErrorCode(std::error_code error, FileAccess access);

class FatalError : public std::exception {
 public:
  explicit FatalError(ErrorCode code, SourcePlace place = SourcePlace::current())
      : code_(code), place_(place) {}

  ErrorCode code() const { return code_; }
  const SourcePlace& place() const { return place_; }
  const char* what() const noexcept override;

 private:
  ErrorCode code_;
  SourcePlace place_;
};

}  // namespace vortell
