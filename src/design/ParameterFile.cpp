/*
 * Turns the design file's bytes into a RugDesign and back, and moves those bytes to and from the
 * disk. load fetches the bytes and hands them to read; save takes its text from write and replaces
 * the file. The two are tied by loaded_, the file as the last load found it, which save passes on
 * to the replacement. Both leave the system's error in failure_, which failureReason puts into
 * words.
 */
#include "design/ParameterFile.h"

#include <system_error>

#include "design/ParameterReader.h"
#include "design/ParameterWriter.h"
#include "files/Files.h"
#include "files/StrangersLink.h"
#include "services/Arithmetic.h"
#include "services/FatalError.h"

namespace vortell {
namespace {

// Label numbers of the value groups, in the order the file holds them.
enum Group : std::size_t {
  // Starts at 1 because labels[0] is unused, so kIncrementGroup is 9, the last index of labels.
  kWidthGroup = 1,
  kLengthGroup,
  kPicksGroup,
  kStripWidthGroup,
  kRatioGroup,
  kCountGroup,
  kSizesGroup,
  kColorsGroup,
  kIncrementGroup,
};

}  // namespace

void ParameterFile::read(std::string_view bytes, RugDesign& design) {
  ParameterReader reader(bytes);
  // Same order as groups 1 to 6, since group counts up alongside; write keeps a matching list, and
  // the two must change together.
  float* const singles[] = {&design.width,      &design.length, &design.picksPerInch,
                            &design.stripWidth, &design.ratio,  &design.segmentCount};
  std::size_t group = kWidthGroup;
  for (float* value : singles) {
    design.labels[group++] = reader.readLabelLine();
    *value = reader.readNumberField();
  }
  // The tables hold kMaxSegments entries: a count that does not name a whole
  // number of them is refused before either table is touched.
  if (!isSegmentCount(design.segmentCount)) {
    throw DesignRejected{std::string(kCountMessage)};
  }
  // The check above makes this cast exact and keeps i at 500 or less, the last index of both
  // tables.
  const auto count = static_cast<std::size_t>(design.segmentCount);

  design.labels[kSizesGroup] = reader.readLabelLine();
  float total = 0;
  for (std::size_t i = 1; i <= count; ++i) {
    design.segmentSizes[i] = reader.readNumberField();
    // Rounded to a float after each entry, so the order of adding can affect the exact comparison
    // below.
    total = store(Wide(total) + design.segmentSizes[i]);
  }
  // No tolerance: 50, 30 and 20 pass, three times 33.3 is refused. The colours and increment are
  // then still unread.
  if (total != 100) {
    throw DesignRejected{std::string(kSizesMessage)};
  }

  design.labels[kColorsGroup] = reader.readLabelLine();
  for (std::size_t i = 1; i <= count; ++i) {
    design.segmentColors[i] = reader.readNumberField();
  }
  design.labels[kIncrementGroup] = reader.readLabelLine();
  design.increment = reader.readNumberField();
}

std::string ParameterFile::write(const RugDesign& design) {
  std::string text;
  ParameterWriter writer(text);
  const float singles[] = {design.width,      design.length, design.picksPerInch,
                           design.stripWidth, design.ratio,  design.segmentCount};
  std::size_t group = kWidthGroup;
  for (float value : singles) {
    writer.writeLabelLine(design.labels[group++]);
    writer.writeNumberLine(value);
  }
  writer.writeLabelLine(design.labels[kSizesGroup]);
  writer.writeNumberList(design.segmentSizes, design.segmentCount);
  writer.writeLabelLine(design.labels[kColorsGroup]);
  writer.writeNumberList(design.segmentColors, design.segmentCount);
  writer.writeLabelLine(design.labels[kIncrementGroup]);
  writer.writeNumberLine(design.increment);
  return text;
}

void ParameterFile::load(RugDesign& design) {
  failure_.clear();
  std::string bytes;
  try {
    // Dropped first, so that a load whose reading fails leaves nothing for loadedFile or save to
    // go by.
    loaded_.reset();
    LoadedFile file(files_);
    bytes = readWholeFile(files_, name_, ReadLimits{.endByte = ParameterReader::kEndOfFile}, &file);
    loaded_.emplace(std::move(file));
    if (tellFinished_ && !loaded_->finishedRewrite.empty()) {
      tellFinished_(loaded_->finishedRewrite);
    }
  } catch (const std::system_error& failure) {
    failure_ = failure.code();
    throw FatalError(fileErrorCode(failure.code(), FileAccess::Read));
  }
  // Outside the try: when the content is refused, failure_ stays clear and loaded_ still holds the
  // file.
  read(bytes, design);
}

void ParameterFile::save(const RugDesign& design) const {
  const std::string text = write(design);
  try {
    // The reader passes over NULs and reads nothing after the increment's
    // line, so a rewrite in place reads as the old or the new design after
    // a kill at any step (see Files.h).
    ReplaceOptions options;
    options.loaded = loaded_ ? &*loaded_ : nullptr;
    replaceWholeFile(files_, name_, text, options);
  } catch (const std::system_error& failure) {
    failure_ = failure.code();
    throw FatalError(fileErrorCode(failure.code(), FileAccess::Write));
  }
}

std::string ParameterFile::failureReason() const {
  if (isStrangersLink(failure_)) {
    return "another user's link in a folder others may write; it is not followed";
  }
  // POSIX reports this error when a pipe is opened for writing without waiting and has no reader.
  if (failure_ == std::errc::no_such_device_or_address) {
    return "a pipe that no program reads; nothing was saved";
  }
  return {};
}

std::string ParameterFile::failureText() const {
  const std::string reason = failureReason();
  // An empty reason is returned as it is, so the name never stands alone.
  return reason.empty() ? reason : name_ + " is " + reason;
}

std::optional<FileKey> ParameterFile::loadedFile() const {
  if (!loaded_ || !loaded_->route.exists) {
    return std::nullopt;
  }
  return loaded_->route.file;
}

}  // namespace vortell
