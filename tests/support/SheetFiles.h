// Reading the sheet's files back as a weaver's tools do: a command's
// standard output and exit status, the text of a PDF by pdftotext (one
// string per page), its page size by pdfinfo, a page rendered by pdftoppm.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/RestrictWarning.h"
#include "support/FileBytes.h"

namespace vortell::test {

struct ShellResult {
  int status = -1;
  std::string output;
};

// Runs command through the shell; its standard output is the result's.
inline ShellResult runShell(const std::string& command) {
  ShellResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return result;
  }
  std::array<char, 4096> buffer{};
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    result.output.append(buffer.data(), n);
  }
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string quoted(const std::filesystem::path& path) {
  VORTELL_WITHOUT_RESTRICT_WARNING(return "'" + path.string() + "'";)
}

// The text of every page, in reading order.
inline std::vector<std::string> pdfPages(const std::filesystem::path& pdf) {
  VORTELL_WITHOUT_RESTRICT_WARNING(const std::string text =
                                       runShell("pdftotext -layout " + quoted(pdf) + " -").output;)
  std::vector<std::string> pages;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\f', at)) != std::string::npos; at = end + 1) {
    pages.push_back(text.substr(at, end - at));
  }
  return pages;
}

// pdfinfo's "Page size:" line, e.g. "595.276 x 841.89 pts (A4)".
inline std::string pdfPageSize(const std::filesystem::path& pdf) {
  const std::string info = runShell("pdfinfo " + quoted(pdf)).output;
  const std::size_t at = info.find("Page size:");
  if (at == std::string::npos) {
    return "";
  }
  const std::size_t start = info.find_first_not_of(' ', at + 10);
  return info.substr(start, info.find('\n', start) - start);
}

// Page page rendered at 50 pixels per inch as RGB pixels.
struct RenderedPage {
  int width = 0;
  int height = 0;
  std::vector<std::array<unsigned char, 3>> pixels;
};

inline RenderedPage renderPage(const std::filesystem::path& pdf, int page) {
  const std::filesystem::path stem = pdf.parent_path() / "rendered";
  const std::string n = std::to_string(page);
  runShell("pdftoppm -r 50 -singlefile -f " + n + " -l " + n + " " + quoted(pdf) + " " +
           quoted(stem));
  const std::string ppm = readBytes(stem.string() + ".ppm");
  RenderedPage result;
  int maxValue = 0;
  int consumed = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &result.width, &result.height, &maxValue,
                  &consumed) != 3 ||
      maxValue != 255) {
    return {};
  }
  const std::size_t start = static_cast<std::size_t>(consumed) + 1;
  const std::size_t count = static_cast<std::size_t>(result.width) * result.height;
  if (ppm.size() < start + 3 * count) {
    return {};
  }
  for (std::size_t i = 0; i < count; ++i) {
    result.pixels.push_back({static_cast<unsigned char>(ppm[start + 3 * i]),
                             static_cast<unsigned char>(ppm[start + 3 * i + 1]),
                             static_cast<unsigned char>(ppm[start + 3 * i + 2])});
  }
  return result;
}

}  // namespace vortell::test
