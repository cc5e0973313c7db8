#include "desktop/DesktopNotification.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string>

namespace vortell {
namespace {

// posix_spawn's attributes and file actions, given back on every path.
class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_init(&actions_);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  posix_spawnattr_t attributes_{};
  posix_spawn_file_actions_t actions_{};
};

}  // namespace

void notifyDesktop(std::string_view summary, std::string_view body) {
  SpawnSettings settings;
  // The child starts with the signals the program ignores or blocks (a
  // closed pipe, the terminal's) as a fresh program has them.
  sigset_t none;
  sigemptyset(&none);
  sigset_t handled;
  sigfillset(&handled);
  posix_spawnattr_setsigmask(&settings.attributes_, &none);
  posix_spawnattr_setsigdefault(&settings.attributes_, &handled);
  posix_spawnattr_setflags(&settings.attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    posix_spawn_file_actions_addopen(&settings.actions_, fd, "/dev/null",
                                     fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
  }
  std::string summaryText(summary);
  std::string bodyText(body);
  // The texts follow "--", so that no text is ever taken for an option.
  std::array<const char*, 7> args{"notify-send",       "--app-name=Vortell", "--icon=vortell", "--",
                                  summaryText.c_str(), bodyText.c_str(),     nullptr};
  pid_t child = 0;
  // posix_spawnp takes the arguments as char* const[], which it does not change.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast)
  if (posix_spawnp(&child, "notify-send", &settings.actions_, &settings.attributes_,
                   const_cast<char* const*>(args.data()), environ) != 0) {
    return;
  }
  int status = 0;
  while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
  }
}

}  // namespace vortell
