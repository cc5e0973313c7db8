/*
 * Runs a complete load into a scratch design and turns each failure it catches into the message
 * text, so an empty string can only mean success.
 */
#include "design/DesignCheck.h"

#include <new>

#include "design/RugDesign.h"
#include "services/FatalError.h"

namespace vortell {

std::string designRefusal(ParameterFile& file) {
  try {
    RugDesign design;
    file.load(design);
    return {};
  } catch (const DesignRejected& rejected) {
    return rejected.message;
  } catch (const FatalError& error) {
    return std::string(errorMessage(error.code()));
  } catch (const std::bad_alloc&) {
    return std::string(errorMessage(ErrorCode::OutOfMemory));
  }
}

}  // namespace vortell
