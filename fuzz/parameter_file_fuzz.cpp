// Feeds arbitrary bytes to the design file reader as the whole content of
// vortell.txt. A load may end only in a design, a refusal (DesignRejected) or
// one of the file's fatal errors. A design that loads is written back, and
// that text loads again with the same labels and count: the sizes may then
// be refused, since every value comes back with at most 7 digits, but
// nothing else may fail.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "design/ParameterFile.h"
#include "design/RugDesign.h"
#include "services/FatalError.h"

namespace {

using vortell::DesignRejected;
using vortell::ErrorCode;
using vortell::FatalError;
using vortell::ParameterFile;
using vortell::RugDesign;

void check(bool ok) {
  if (!ok) {
    std::abort();
  }
}

bool isReadError(ErrorCode code) {
  return code == ErrorCode::InputPastEndOfFile || code == ErrorCode::Overflow ||
         code == ErrorCode::TypeMismatch || code == ErrorCode::OutOfStringSpace;
}

bool isRefusal(const DesignRejected& rejected) {
  return rejected.message == ParameterFile::kSizesMessage ||
         rejected.message == ParameterFile::kCountMessage;
}

void checkWrittenBack(const RugDesign& design) {
  const std::string text = ParameterFile::write(design);
  RugDesign again;
  try {
    ParameterFile::read(text, again);
  } catch (const DesignRejected& rejected) {
    check(rejected.message == ParameterFile::kSizesMessage);
  } catch (const FatalError&) {
    check(false);
  }
  check(again.labels == design.labels);
  check(again.segmentCount == design.segmentCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RugDesign design;
  try {
    ParameterFile::read(bytes, design);
  } catch (const DesignRejected& rejected) {
    check(isRefusal(rejected));
    return 0;
  } catch (const FatalError& error) {
    check(isReadError(error.code()));
    return 0;
  }
  check(design.segmentCount >= 1 && design.segmentCount <= vortell::kMaxSegments);
  checkWrittenBack(design);
  return 0;
}
