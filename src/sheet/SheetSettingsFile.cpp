/*
 * Lays a settings file's values under the options the command line gave, and composes the sentence
 * that tells which settings were used. withSettingsFile reads and parses the file, then hands the
 * result to withSettings, which merges option by option. A failure gives a message and default
 * options, so a caller must look at error first.
 */
#include "sheet/SheetSettingsFile.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include "files/Files.h"

namespace vortell {

namespace {

// The names of the lines, joined: "paper, sett and colour 4".
std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) {
      out += i + 1 == names.size() ? " and " : ", ";
    }
    out += names[i];
  }
  return out;
}

}  // namespace

SheetOptions withSettings(const SheetOptions& given, const SheetOptionsGiven& which,
                          const SheetSettings& settings, const std::string& fileName,
                          const SettingsWording& wording) {
  SheetOptions options = given;
  std::vector<std::string> overridden;
  // A setting that is absent leaves the given value alone. One that the command line also gave is
  // only noted by name, even if both values agree.
  const auto take = [&overridden](auto& field, const auto& setting, bool onCommandLine,
                                  const char* name) {
    if (!setting) {
      return;
    }
    if (onCommandLine) {
      overridden.emplace_back(name);
    } else {
      // The cast narrows the settings' double lengths and percents to the float fields of
      // SheetOptions.
      field = static_cast<std::remove_reference_t<decltype(field)>>(*setting);
    }
  };
  take(options.paper, settings.paper, which.paper, "paper");
  take(options.fabricWidth, settings.fabricWidth, which.fabricWidth, "fabric width");
  take(options.units, settings.units, which.units, "units");
  take(options.tearing, settings.tearing, which.tearing, "tear");
  take(options.joinAllowance, settings.joinAllowance, which.joinAllowance, "join allowance");
  take(options.takeUp, settings.takeUp, which.takeUp, "take-up");
  // No command line flag covers the fabrics and the warp, so the settings' replace the given ones
  // whole, even when empty.
  options.fabrics = settings.colours;
  options.warp = settings.warp;

  if (fileName.empty()) {
    if (!wording.none.empty()) {
      options.settingsUsed = wording.none;
      return options;
    }
    options.settingsUsed = "Settings: the sheet's own and the command line's; there is no " +
                           std::string(kSheetSettingsFile) + " beside the design.";
    return options;
  }
  std::vector<std::string> names;
  names.reserve(settings.lines.size());
  for (const SettingLine& line : settings.lines) {
    names.push_back(line.name);
  }
  // With paper and sett in the file and paper also on the command line: "Settings:
  // vortell-sheet.txt (paper and sett); the command line's paper stands over the file's."
  options.settingsUsed = "Settings: " + (wording.settings.empty() ? fileName : wording.settings) +
                         " (" + (names.empty() ? std::string("no settings in it") : joined(names)) +
                         ")";
  if (overridden.empty()) {
    options.settingsUsed += ".";
  } else {
    options.settingsUsed += "; " + wording.over + " " + joined(overridden) +
                            (overridden.size() == 1 ? " stands" : " stand") + " over " +
                            wording.under + ".";
  }
  return options;
}

SheetOptionsRead withSettingsFile(FileSystem& files, const SheetOptions& given,
                                  const SheetOptionsGiven& which,
                                  const std::optional<std::string>& named,
                                  const std::string& besideDesign, const SettingsWording& wording) {
  const std::string name = named.value_or(besideDesign);
  std::string text;
  try {
    text = readWholeFile(files, name, ReadLimits{.maxBytes = kLargestSettingsFile});
  } catch (const std::system_error& failure) {
    const int code = failure.code().value();
    // Only the file looked for by default may be missing; one that was asked for by name must
    // exist.
    if (code == ENOENT && !named) {
      return {withSettings(given, which, {}, {}, wording), {}};
    }
    const std::string why = code == ENOENT   ? "no such file"
                            : code == ENOMEM ? "larger than 64 KiB; no settings file is so long"
                                             : failure.code().message();
    return {{}, name + ": " + why};
  }
  SheetSettingsRead read = sheetSettingsOf(text);
  if (!read.error.empty()) {
    return {{}, (wording.settings.empty() ? name : wording.settings) + " " + read.error};
  }
  return {withSettings(given, which, read.settings, name, wording), {}};
}

}  // namespace vortell
