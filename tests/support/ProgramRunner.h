// Runs the built program as a weaver would, in a temporary working directory
// of its own: with its own vortell.txt, standard input from a file, a pipe
// fed step by step, or a pseudo-terminal, SDL's dummy video driver, and
// standard output captured. Every run is bounded by a timeout, so a program
// that hangs fails its test instead of stopping the suite.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/ThreadState.h"

namespace vortell::test {

struct RunResult {
  int status = -1;  // exit status, or -1 when killed
  bool timedOut = false;
  std::string output;  // what reached standard output (or the terminal)
  // On a pseudo-terminal: whether the terminal's modes after the run are the
  // ones it had before.
  bool terminalModesKept = true;
};

class ProgramRunner {
 public:
  // A fresh temporary directory; removed again by the destructor.
  ProgramRunner();
  ~ProgramRunner();
  ProgramRunner(const ProgramRunner&) = delete;
  ProgramRunner& operator=(const ProgramRunner&) = delete;

  const std::filesystem::path& directory() const { return directory_; }
  std::filesystem::path path(const std::string& name) const { return directory_ / name; }
  void writeFile(const std::string& name, const std::string& bytes) const;
  std::string readFile(const std::string& name) const;

  // Extra environment for the program (SDL's dummy driver is always set).
  void setEnv(std::string name, std::string value);
  // A variable the program must not find, the dummy driver's included.
  void unsetEnv(std::string name);
  // The program in a real window: SDL's X11 driver, and no leak report
  // for what the X and D-Bus libraries that SDL loads keep past its end.
  void useWindow();

  // Standard input read from a regular file holding keys.
  RunResult runWithFileInput(const std::string& keys) const;

  // Standard input /dev/null (the keyboard is the window's): drive runs
  // while the program does, then the run is waited for.
  RunResult runWhile(const std::function<void()>& drive) const;
  // The same, drive given the program's process id.
  RunResult runWhile(const std::function<void(pid_t program)>& drive) const;

  // One step of a run fed as it goes: once ready holds (checked every few
  // milliseconds, given the output so far; empty: at once), the keys are
  // written and then the signal, if any, is sent to the program.
  struct Step {
    std::function<bool(const std::string& output)> ready;
    std::string keys;
    int signal = 0;
    // Runs last, given the program's process id and the descriptor the test
    // writes the keys to (the terminal's or the pipe's).
    std::function<void(pid_t program, int keys)> then = nullptr;
  };
  // Standard input from a pipe, closed after the last step.
  RunResult runWithPipeInput(const std::vector<Step>& steps) const;
  // Standard input and output on a pseudo-terminal.
  RunResult runOnTerminal(const std::vector<Step>& steps) const;

  // How many snapshots the program has written to the directory named in
  // VORTELL_SNAPSHOTS, if set through setEnv.
  int snapshotCount() const;

  std::chrono::seconds timeout{60};
  // Resource limit on file size for the program, 0 for none.
  long fileSizeLimit = 0;
  // Run the program as an unprivileged user when the tests run as root, so
  // that file permissions apply to it (the directory, private, becomes its own).
  // That user runs a copy of the program and its PDF module kept in the
  // directory, since the build tree may lie in a folder only root can enter.
  bool unprivileged = false;
  // Standard descriptors (0, 1, 2) closed when the program starts.
  std::vector<int> closedStreams;
  // Start the program with SIGHUP ignored, as nohup does.
  bool hangUpIgnored = false;
  // Standard output a pipe that nobody reads: its reader is gone before
  // the program starts.
  bool outputClosed = false;
  // Standard output /dev/null, as a desktop menu starts a program; the run's
  // output is then what reaches standard error.
  bool outputToNull = false;
  // Standard output appended to this regular file (as a desktop session's
  // log), when given; the run's output is then what reaches standard error.
  std::filesystem::path outputFile;
  // The program in a session of its own, with no terminal (setsid).
  bool ownSession = false;
  // The arguments after the program's name.
  std::vector<std::string> arguments;
  // The program to run, the built one unless a test says otherwise.
  std::filesystem::path program = VORTELL_BINARY;

 private:
  std::vector<std::string> environment() const;
  // The file to execute: the program itself, or for an unprivileged run the
  // copy that user can reach.
  std::filesystem::path programToRun() const;
  // Standard input read from input; drive runs while the program does.
  RunResult runReading(const std::filesystem::path& input,
                       const std::function<void(pid_t program)>& drive) const;

  std::filesystem::path directory_;
  std::vector<std::pair<std::string, std::string>> env_;
  std::vector<std::string> unset_;
};

// Returns once the program waits for input (or has ended, or time is up).
void waitUntilBlocked(pid_t program, std::chrono::steady_clock::time_point deadline);

// A step condition: the output so far contains text.
std::function<bool(const std::string&)> outputContains(std::string text);

}  // namespace vortell::test
