#include "sheet/SheetOutputs.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "documents/PageWriter.h"
#include "files/FileDescriptor.h"
#include "files/OutputFile.h"
#include "files/PosixFileSystem.h"
#include "sheet/CuttingListCsv.h"

namespace vortell {
namespace {

void tell(std::string& errors, const std::string& line) { errors += "vortell: " + line + "\n"; }

}  // namespace

bool replaceableOutput(const std::string& name) {
  PosixFileSystem files;
  // Not waiting for a writer should the name be a pipe's.
  const FileDescriptor file(
      files, files.openAt(AT_FDCWD, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  if (!file.valid()) {
    return false;
  }
  try {
    const std::string header = std::string(kCuttingListCsvHeader) + "\r\n";
    // With the weaver's fabrics named, the header has their column too.
    const std::string named = std::string(kCuttingListCsvHeader) + kFabricColumn + "\r\n";
    const std::string start = readBytesAt(files, file.get(), named.size(), 0);
    if (start.empty() || start.starts_with(header) || start == named) {
      return true;
    }
    if (!start.starts_with("%PDF-")) {
      return false;
    }
    // Both writers keep the document's information, its creator among it,
    // near the end.
    constexpr off_t kTail = off_t{64} * 1024;
    struct stat info {};
    if (files.statFile(file.get(), &info) != 0) {
      return false;
    }
    const off_t from = std::max<off_t>(0, info.st_size - kTail);
    const auto length = static_cast<std::size_t>(info.st_size - from);
    const std::string tail = readBytesAt(files, file.get(), length, from);
    std::string creator = "/Creator (";
    creator += kDocumentCreator;
    creator += ')';
    return tail.size() == length && tail.find(creator) != std::string::npos;
  } catch (const std::system_error&) {
    // Nothing to read (a folder, a pipe): nothing the weaver wrote is lost
    // by trying; the write itself says why it cannot be.
    return true;
  }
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
