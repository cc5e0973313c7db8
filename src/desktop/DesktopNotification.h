// DesktopNotification tells the weaver something through the desktop's
// notification service (the freedesktop one, which the desktop's own
// notify-send of libnotify reaches over the session bus), for a program
// started from the menu that has no terminal and whose window is gone.
// Where neither notify-send nor the service is there, nothing is said.
#pragma once

#include <string_view>

namespace vortell {

// Shows summary and body as one notification; returns once notify-send has
// handed it over (or failed). Its output goes nowhere.
void notifyDesktop(std::string_view summary, std::string_view body);

}  // namespace vortell
