// The icon a window gives the window manager (_NET_WM_ICON). Kept apart
// because the X headers define names that clash with the program's (see
// XWindowClose.cpp); declared in XSession.h.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace vortell::test {

std::vector<unsigned long> windowIconProperty(const std::string& displayName,
                                              const std::string& window) {
  std::vector<unsigned long> words;
  Display* display = XOpenDisplay(displayName.c_str());
  if (display == nullptr) {
    return words;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  if (XGetWindowProperty(display, std::stoul(window), icon, 0, 1L << 20, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) == Success &&
      data != nullptr) {
    // Format 32 comes as longs, whatever their width, sign-extended.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      words.push_back(longs[i] & 0xFFFFFFFFUL);
    }
  }
  if (data != nullptr) {
    XFree(data);
  }
  XCloseDisplay(display);
  return words;
}

}  // namespace vortell::test
