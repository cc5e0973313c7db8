// ParameterFile is the design's lasting form: the text file vortell.txt in
// the working directory, nine label lines each followed by its values. load
// fills a fresh design from the file and checks it; save replaces the file's
// whole content with the design, so that a save that fails part-way leaves
// the old file as it was. A file that cannot be read or written is a
// FatalError with the matching message; a design that the file holds but the
// program cannot plan with is a DesignRejected, which the caller shows
// before the program ends normally. All access to the file goes through a
// FileSystem.
//
// load remembers where the name led (the links on the way and the file at
// the end) and keeps the file open until the save, and save goes nowhere
// else: a link that was not there at the load, or that leads elsewhere now,
// or a name that now stands for some other file of several names, is
// "Path/File access error" and nothing is written. Loads and saves of one
// file by several instances of the program meet in turn (see Files.h): a
// load waits for a save in progress, a save for a load, and the last save
// is the design the file holds. Reading stops at the Ctrl-Z that ends the file, so nothing
// after it is read at all.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "design/RugDesign.h"
#include "files/FileRoute.h"
#include "files/FileSystem.h"
#include "files/Files.h"
#include "files/PosixFileSystem.h"

namespace vortell {

// The file holds a design the program refuses: message says why and what to
// do, as the weaver is to see it.
struct DesignRejected {
  std::string message;
};

class ParameterFile {
 public:
  static constexpr std::string_view kSizesMessage =
      "Segments do not total 100:  correct input file (vortell.txt)";
  // Short enough for one screen row, like the sizes message.
  static constexpr std::string_view kCountMessage =
      "Segment count not a whole number 1 to 500:  correct input file (vortell.txt)";

  // name is the file's path; the program uses the bare name in the working
  // directory, on the real file system.
  explicit ParameterFile(std::string name = "vortell.txt")
      : name_(std::move(name)), files_(posix_) {}
  // REQUIRES: files outlives this object.
  ParameterFile(std::string name, FileSystem& files) : name_(std::move(name)), files_(files) {}
  ParameterFile(const ParameterFile&) = delete;
  ParameterFile& operator=(const ParameterFile&) = delete;
  ParameterFile(ParameterFile&&) = delete;
  ParameterFile& operator=(ParameterFile&&) = delete;
  ~ParameterFile() = default;

  // Fills design, which must be all zero, from the file.
  void load(RugDesign& design);
  void save(const RugDesign& design) const;

  // The two halves of load and save that work on the file's bytes alone.
  // read stops at the first refusal (DesignRejected) or fault (FatalError);
  // the design then holds what was read until then.
  static void read(std::string_view bytes, RugDesign& design);
  static std::string write(const RugDesign& design);

  // Where the last load or save failed for a reason the message table has
  // no words for (another user's link, a pipe with no reader), that reason
  // in a sentence, for a report beside the table's message; else empty.
  std::string failureText() const;
  // The same reason without the file's name ("a pipe that no program
  // reads; nothing was saved"), for a message that names the file itself.
  std::string failureReason() const;

  // The file the last load read, while this object holds it open.
  std::optional<FileKey> loadedFile() const;
  // Hears the name of every record from which a load finished a save cut
  // short (see finishedRewrite), as that load reads the file.
  void tellFinishedRewrites(std::function<void(const std::string& record)> tell) {
    tellFinished_ = std::move(tell);
  }
  // The record of a save cut short while it rewrote the file in place, from
  // which the last load finished that save before it read the file; empty
  // if there was none.
  std::string finishedRewrite() const { return loaded_ ? loaded_->finishedRewrite : std::string(); }

 private:
  std::string name_;
  PosixFileSystem posix_;
  FileSystem& files_;
  std::optional<LoadedFile> loaded_;
  mutable std::error_code failure_;  // of the last load or save
  std::function<void(const std::string&)> tellFinished_;
};

}  // namespace vortell
