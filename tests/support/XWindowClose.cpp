// Asking a window to close as a window manager does when the weaver clicks
// its close button: a WM_DELETE_WINDOW message. Kept apart because the X
// headers define names (None, Bool, Status) that clash with the program's,
// so this file includes none of the program's headers (the function is
// declared in XSession.h).
#include <X11/Xlib.h>

#include <string>

namespace vortell::test {

bool askWindowToClose(const std::string& displayName, const std::string& window) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (display == nullptr) {
    return false;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
  XFlush(display);
  XCloseDisplay(display);
  return sent;
}

}  // namespace vortell::test
