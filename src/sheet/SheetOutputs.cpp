#include "sheet/SheetOutputs.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "documents/PageWriter.h"
#include "files/OutputFile.h"
#include "files/PosixFileSystem.h"
#include "sheet/CuttingListCsv.h"

namespace vortell {
namespace {

void tell(std::string& errors, const std::string& line) { errors += "vortell: " + line + "\n"; }

}  // namespace

bool replaceableOutput(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    return false;
  }
  const std::string header = std::string(kCuttingListCsvHeader) + "\r\n";
  // With the weaver's fabrics named, the header has their column too.
  const std::string named = std::string(kCuttingListCsvHeader) + kFabricColumn + "\r\n";
  std::string start(named.size(), '\0');
  file.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<std::size_t>(file.gcount()));
  if (start.empty()) {
    return true;
  }
  if (start.starts_with(header) || start == named) {
    return true;
  }
  if (!start.starts_with("%PDF-")) {
    return false;
  }
  // Both writers keep the document's information, its creator among it,
  // near the end.
  constexpr std::streamoff kTail = std::streamoff{64} * 1024;
  file.clear();
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(std::max<std::streamoff>(0, size - kTail));
  std::string tail(static_cast<std::size_t>(std::min(size, kTail)), '\0');
  file.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  std::string creator = "/Creator (";
  creator += kDocumentCreator;
  creator += ')';
  return file.gcount() == static_cast<std::streamsize>(tail.size()) &&
         tail.find(creator) != std::string::npos;
}

int writeSheetOutputs(const std::vector<SheetOutput>& outputs, std::optional<FileKey> design,
                      const std::string& designFile, std::string& errors, bool force) {
  PosixFileSystem files;
  std::vector<OutputPlace> places;
  for (const SheetOutput& output : outputs) {
    try {
      places.push_back(outputPlaceOf(files, output.name));
    } catch (const std::system_error& error) {
      // With two outputs asked for, the other is not written either.
      tell(errors, "cannot write " + output.name + ": " + error.code().message() +
                       (outputs.size() > 1 ? ": nothing written" : ""));
      return 1;
    }
  }
  std::vector<FileKey> untouchable;
  if (design) {
    untouchable.push_back(*design);
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (design && places[i].kind == OutputPlace::Kind::File && places[i].file == *design) {
      tell(errors, outputs[i].name + " is the design file " + designFile + ": nothing written");
      return 1;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (places[i].sameFileAs(places[j])) {
        tell(errors,
             outputs[j].name + " and " + outputs[i].name + " are one file: nothing written");
        return 1;
      }
    }
  }
  for (std::size_t i = 0; i < outputs.size() && !force; ++i) {
    if (places[i].kind == OutputPlace::Kind::File && !replaceableOutput(outputs[i].name)) {
      tell(errors, outputs[i].name +
                       " is not a sheet or cutting list that Vortell wrote: nothing written "
                       "(give --force to replace it)");
      return 1;
    }
  }
  std::vector<std::string> written;
  std::vector<std::string> notWritten;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    try {
      const FileKey made = writeOutputFile(files, outputs[i].name, outputs[i].content, untouchable);
      if (places[i].kind != OutputPlace::Kind::Stream) {
        untouchable.push_back(made);
      }
      written.push_back(outputs[i].name);
    } catch (const std::system_error& error) {
      // EEXIST: the name was turned to the design or the other output
      // after it was looked at.
      const std::string why = error.code().value() == EEXIST
                                  ? "it has become the design or the other output"
                                  : error.code().message();
      tell(errors, "cannot write " + outputs[i].name + ": " + why);
      notWritten.push_back(outputs[i].name);
    }
  }
  if (notWritten.empty()) {
    return 0;
  }
  if (!written.empty()) {
    tell(errors, written.front() + " was written; " + notWritten.front() + " was not");
  }
  return 1;
}

}  // namespace vortell
