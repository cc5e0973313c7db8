// A child process for what a test runs apart from itself: as another user
// (OtherUsers.h), under a file-size limit, or where it may be stopped dead.
// Its end is told as one number: the code of the FatalError the action
// threw, 0 when it returned, the status it gave _exit itself, or
// killedBy(signal).
#pragma once

#include <grp.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>

#include "services/FatalError.h"
#include "support/OtherUsers.h"

namespace vortell::test {

struct ChildSetup {
  std::optional<Person> as{};  // the user to become (needs root)
  std::optional<rlim_t> fileSizeLimit{};
  bool ignoreFileSizeSignal = true;
};

// The child's exit statuses that are not a FatalError's code.
inline constexpr int kNoSetup = 250;
inline constexpr int kOtherEnd = 251;
// What codeOf gives for a child that a signal ended.
constexpr int killedBy(int signal) { return 1000 + signal; }
constexpr bool endedBySignal(int end) { return end > killedBy(0); }

// In the child: takes on setup, runs action and gives the status to end with.
inline int codeInChildBody(const std::function<void()>& action, const ChildSetup& setup) {
  if (setup.as) {
    const Person& p = *setup.as;
    if (setgroups(p.groups.size(), p.groups.data()) != 0 || setgid(p.gid) != 0 ||
        setuid(p.uid) != 0) {
      _exit(kNoSetup);
    }
  }
  if (setup.fileSizeLimit) {
    if (setup.ignoreFileSizeSignal) {
      signal(SIGXFSZ, SIG_IGN);
    }
    const rlimit limit{*setup.fileSizeLimit, *setup.fileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      _exit(kNoSetup);
    }
  }
  int result = 0;
  try {
    action();
  } catch (const FatalError& error) {
    result = static_cast<int>(error.code());
  } catch (...) {
    result = kOtherEnd;
  }
  return result;
}

// Runs action in a new child process under setup; gives the child's number.
inline pid_t startInChild(const std::function<void()>& action, const ChildSetup& setup = {}) {
  const pid_t child = fork();
  if (child == 0) {
    _exit(codeInChildBody(action, setup));
  }
  return child;
}

// Waits for child to end and tells how it ended.
inline int codeOf(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) {
    return killedBy(WTERMSIG(status));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether child has ended, told without waiting and without taking its
// status, which codeOf still gives.
inline bool hasEnded(pid_t child) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == child;
}

inline int codeInChild(const std::function<void()>& action, const ChildSetup& setup = {}) {
  return codeOf(startInChild(action, setup));
}

// Runs action as person in a child and tells whether it succeeded.
inline bool asPerson(const Person& person, const std::function<void()>& action) {
  return codeInChild(action, ChildSetup{.as = person}) == 0;
}

// The number of a process that has ended.
inline pid_t endedProcess() {
  const pid_t child = startInChild([] {});
  codeOf(child);
  return child;
}

}  // namespace vortell::test
