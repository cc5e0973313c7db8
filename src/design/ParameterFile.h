// ParameterFile is the design's lasting form: the text file vortell.txt in
// the working directory, nine label lines each followed by its values. load
// fills a fresh design from the file and checks it; save replaces the file's
// whole content with the design, so that a save that fails part-way leaves
// the old file as it was. A file that cannot be read or written is a
// FatalError with the matching message; a design that the file holds but the
// program cannot plan with is a DesignRejected, which the caller shows
// before the program ends normally. The file is open only inside load and
// save.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "design/RugDesign.h"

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
  // directory.
  explicit ParameterFile(std::string name = "vortell.txt") : name_(std::move(name)) {}

  // Fills design, which must be all zero, from the file.
  void load(RugDesign& design) const;
  void save(const RugDesign& design) const;

  // The two halves of load and save that work on the file's bytes alone.
  // read stops at the first refusal (DesignRejected) or fault (FatalError);
  // the design then holds what was read until then.
  static void read(std::string_view bytes, RugDesign& design);
  static std::string write(const RugDesign& design);

 private:
  std::string name_;
};

}  // namespace vortell
