// OffscreenPlatform is a machine with no screen, keyboard or bell: the
// picture is drawn into the framebuffer and shown nowhere, and there are no
// keys. The command line draws the plan's picture on it for the sheet.
#pragma once

#include <string_view>

#include "platform/Platform.h"

namespace vortell {

class OffscreenPlatform final : public Platform {
 public:
  void textClear() override {}
  void textWrite(std::string_view /*cp437*/) override {}
  bool inputIsKeyboard() const override { return false; }
  bool outputIsScreen() const override { return false; }
  void writeStandardOutput(std::string_view /*bytes*/) override {}
  bool openDisplay(const Framebuffer& /*pixels*/) override { return true; }
  void displayChanged() override {}
  void closeDisplay() override {}
  void lineInputBegins() override {}
  Key waitKey() override { return Key::endOfInput(); }
  Interruption interruption() override { return Interruption::None; }
  void discardTypeAhead() override {}
  void bell() override {}
};

}  // namespace vortell
