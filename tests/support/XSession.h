// An X server of the tests' own (Xvfb) with the tools a person's hands and
// eyes stand in for: xdotool types into a window through the X test
// extension, xwd takes the window's picture, which is read back into colour
// numbers of the palette. available() tells whether the tools are installed;
// tests skip without them.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace vortell::test {

class XSession {
 public:
  // Starts Xvfb on a display number it picks itself.
  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Whether Xvfb, xdotool and xwd are installed.
  static bool available();
  // ":N", or "" when the server did not come up.
  const std::string& display() const { return display_; }

  // The id of the window titled title, once it is mapped; "" if none
  // appears within the timeout. The window gets the keyboard focus.
  std::string findWindow(const std::string& title, std::chrono::seconds timeout);
  // Types text / presses keys (xdotool key names) into the focused window.
  bool type(const std::string& text);
  bool keys(const std::vector<std::string>& names);
  // Asks the window to close, as its close button does.
  bool askToClose(const std::string& window);
  // The window's picture as colour numbers, when it is 640 by 480 at a
  // whole-number scale and shows only palette colours; otherwise nothing,
  // with the reason in problem.
  std::optional<Framebuffer> picture(const std::string& window, std::string& problem);
  // The window's picture once shows(picture) holds, or the last one taken
  // after 200 pictures; a picture that cannot be taken is a test failure.
  Framebuffer pictureOnce(const std::string& window,
                          const std::function<bool(const Framebuffer&)>& shows);

 private:
  struct Result {
    std::optional<int> status;
    std::string output;
  };
  Result run(const std::string& tool, const std::vector<std::string>& args);

  int pid_ = -1;
  std::string display_;
};

// Sends the window on the X display the message its close button sends
// (WM_DELETE_WINDOW); false when the display cannot be reached.
bool askWindowToClose(const std::string& display, const std::string& window);

// The window's _NET_WM_ICON: for each icon its width, its height and its
// pixels as 0xAARRGGBB, one in each word; empty when the window has none.
std::vector<unsigned long> windowIconProperty(const std::string& display,
                                              const std::string& window);

// Decodes an xwd dump (ZPixmap, true colour, 24 or 32 bits a pixel) of the
// program's window into colour numbers of the palette.
std::optional<Framebuffer> framebufferFromXwd(const std::string& dump, std::string& problem);

}  // namespace vortell::test
