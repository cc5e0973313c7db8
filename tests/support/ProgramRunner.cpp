/*
 * Runs the program under test in a child process inside a temporary directory, gives it input from
 * a file, a pipe or a pseudo-terminal, and collects its output and exit status. Each run prepares
 * the environment and the executable before fork, and becomeProgram then turns the child into the
 * program. The parent closes its copies of the child's ends, since otherwise it would not see the
 * output end. It reads until that end or the deadline, and finish then reaps the child.
 */
#include "support/ProgramRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "support/ChildProcess.h"

extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace vortell::test {
namespace {

using Clock = std::chrono::steady_clock;

// Reads whatever is available on fd within waitMs; false at end of stream.
bool drain(int fd, std::string& into, int waitMs) {
  pollfd p{fd, POLLIN, 0};
  // A timeout and a poll error both count as still open, so callers must bound their loops with a
  // deadline.
  if (poll(&p, 1, waitMs) <= 0) {
    return true;
  }
  std::array<char, 4096> buffer{};
  const ssize_t n = read(fd, buffer.data(), buffer.size());
  // An error counts as the end too: on Linux, reading a terminal's master side fails with EIO once
  // the other side is closed.
  if (n <= 0) {
    return false;
  }
  into.append(buffer.data(), static_cast<std::size_t>(n));
  return true;
}

// A pipe or terminal may take only part of the bytes, so the rest is sent in further writes.
void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;  // the program has gone; its status tells the rest
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

// The kernel tells of no such change, so the process's state is looked at
// between checks for its end.
void waitUntilBlocked(pid_t child, Clock::time_point deadline) {
  while (Clock::now() < deadline && !waitsForDescriptors(child)) {
    // A program that has ended will not block any more, so without this check the loop would run
    // on to the deadline.
    if (hasEnded(child)) {
      return;
    }
    sched_yield();
  }
}

namespace {

// Returns the exit code, or -1 both for a death by signal and for a timeout; timedOut tells the
// two apart. The child is reaped on either path.
int finish(pid_t child, bool& timedOut, Clock::time_point deadline) {
  // A process descriptor turns readable when the program ends, so the wait
  // blocks until then or until the deadline.
  const int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  int status = 0;
  while (waitpid(child, &status, WNOHANG) != child) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      kill(child, SIGKILL);
      // This wait may block, as SIGKILL is sure to end the child, and it leaves no zombie behind.
      waitpid(child, &status, 0);
      timedOut = true;
      if (ended >= 0) {
        close(ended);
      }
      return -1;
    }
    pollfd p{ended, POLLIN, 0};
    // Without a process descriptor, the state is looked at every few
    // milliseconds instead.
    poll(&p, ended >= 0 ? 1 : 0, ended >= 0 ? static_cast<int>(left) : 5);
  }
  if (ended >= 0) {
    close(ended);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProgramRunner::ProgramRunner() {
  // The standard descriptors must be taken, or a pipe made below could land
  // on one of them and be closed again in the child (CI runs the tests with
  // no standard input).
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) {
      // open returns the lowest free number, so going up from 0 fills exactly the descriptor just
      // found closed. It is left open on purpose.
      open("/dev/null", O_RDWR);
    }
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "vortell-run-XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary directory");
  }
  directory_ = pattern;
}

ProgramRunner::~ProgramRunner() {
  std::error_code ignored;
  // A test may have taken the owner's rights from the directory, and remove_all needs them. Errors
  // go into ignored so that the destructor does not throw.
  std::filesystem::permissions(directory_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(directory_, ignored);
}

void ProgramRunner::writeFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that is missing or cannot be opened reads as an empty string.
std::string ProgramRunner::readFile(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ProgramRunner::setEnv(std::string name, std::string value) {
  env_.emplace_back(std::move(name), std::move(value));
}

// An unset name stays out of the environment even if setEnv is called for it later, because
// environment() applies the removals last.
void ProgramRunner::unsetEnv(std::string name) { unset_.push_back(std::move(name)); }

void ProgramRunner::useWindow() {
  setEnv("SDL_VIDEODRIVER", "x11");
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The runner's own options are kept in front: "abort_on_error=1" becomes
  // "abort_on_error=1:detect_leaks=0". A value given earlier through setEnv is replaced, not
  // extended.
  setEnv("ASAN_OPTIONS",
         (asan != nullptr ? std::string(asan) + ":" : std::string()) + "detect_leaks=0");
}

// A child that gives up root may not be able to reach the build folder, so it gets a copy inside
// the run's directory. Otherwise the program is run where it is.
std::filesystem::path ProgramRunner::programToRun() const {
  if (!unprivileged || geteuid() != 0) {
    return program;
  }
  namespace fs = std::filesystem;
  const fs::path copies = directory_ / ".program";
  fs::create_directories(copies);
  // becomeProgram changes the owner of the run's directory but not of what is in it, so the copies
  // must be open to other users: mode 0755.
  const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(copies, open);
  fs::path copy = copies / program.filename();
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, open);
  // The modules go beside the copied program, as they lie beside the built one; one that was not
  // built is skipped.
  for (const char* name : {"vortell-pdf.so", "vortell-window.so"}) {
    const fs::path module = program.parent_path() / name;
    if (fs::exists(module)) {
      fs::copy_file(module, copies / module.filename(), fs::copy_options::overwrite_existing);
      fs::permissions(copies / module.filename(), open);
    }
  }
  return copy;
}

std::vector<std::string> ProgramRunner::environment() const {
  // Later settings win: the test's own over the dummy drivers.
  std::vector<std::pair<std::string, std::string>> vars = {{"SDL_VIDEODRIVER", "dummy"},
                                                           {"SDL_AUDIODRIVER", "dummy"}};
  for (const auto& setting : env_) {
    // Erasing the earlier value first keeps each name in the list once.
    std::erase_if(vars, [&](const auto& v) { return v.first == setting.first; });
    vars.push_back(setting);
  }
  for (const auto& name : unset_) {
    std::erase_if(vars, [&](const auto& v) { return v.first == name; });
  }
  std::vector<std::string> result;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& [n, v] : vars) {
      replaced = replaced || n == name;
    }
    // Unset names are no longer in vars, so they need their own check to keep the inherited value
    // out.
    for (const auto& n : unset_) {
      replaced = replaced || n == name;
    }
    if (!replaced) {
      result.push_back(entry);
    }
  }
  for (const auto& [n, v] : vars) {
    result.push_back(n + "=" + v);
  }
  return result;
}

namespace {

// In the child: becomes the program, in the run's directory.
[[noreturn]] void becomeProgram(const std::filesystem::path& dir,
                                const std::vector<std::string>& env, long fileSizeLimit,
                                bool unprivileged, bool hangUpIgnored,
                                const std::vector<int>& closedStreams,
                                const std::filesystem::path& program,
                                const std::vector<std::string>& arguments, bool ownSession) {
  // The callers have already put their pipes or terminal on the standard descriptors, so closing
  // here is final and nothing fills the gap again.
  for (const int stream : closedStreams) {
    close(stream);
  }
  if (ownSession) {
    // On a terminal run login_tty has already made the child a session leader; setsid then fails
    // and changes nothing.
    setsid();
  }
  // The dispositions a program finds at its start are its caller's: the
  // defaults, unless the test asks for more.
  signal(SIGPIPE, SIG_DFL);
  // An ignored signal stays ignored across execve, so the program starts with this setting.
  if (hangUpIgnored) {
    signal(SIGHUP, SIG_IGN);
  }
  if (chdir(dir.c_str()) != 0) {
    _exit(127);
  }
  constexpr uid_t kNobody = 65534;
  // The order matters: chown and setgid need root, which setuid gives up for good. If one step
  // fails, the program must not run as root, so the child exits.
  if (unprivileged && geteuid() == 0) {
    // The directory stays private (mode 0700): it becomes the program's own.
    if (chown(dir.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
      _exit(127);
    }
  }
  if (fileSizeLimit > 0) {
    // With the signal ignored, a write past the limit fails with EFBIG, which the program can
    // handle, instead of killing it.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // execve wants arrays of pointers ended by a null. The pointers borrow from env, program and
  // arguments, which live until the process image is replaced.
  std::vector<char*> envp;
  for (const auto& e : env) {
    envp.push_back(const_cast<char*>(e.c_str()));
  }
  envp.push_back(nullptr);
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  execve(program.c_str(), argv.data(), envp.data());
  // Reached only when execve fails. _exit skips the exit handlers and stream buffers copied from
  // the test process, which would otherwise run or be written twice.
  _exit(127);
}

}  // namespace

RunResult ProgramRunner::runWithFileInput(const std::string& keys) const {
  const auto keysPath = directory_ / ".keys";
  {
    // The inner block closes the stream, so the keys are on file before the child opens it.
    std::ofstream out(keysPath, std::ios::binary | std::ios::trunc);
    out << keys;
  }
  return runReading(keysPath, [](pid_t) {});
}

RunResult ProgramRunner::runWhile(const std::function<void()>& drive) const {
  return runReading("/dev/null", [&](pid_t) { drive(); });
}

RunResult ProgramRunner::runWhile(const std::function<void(pid_t program)>& drive) const {
  return runReading("/dev/null", drive);
}

RunResult ProgramRunner::runReading(const std::filesystem::path& input,
                                    const std::function<void(pid_t program)>& drive) const {
  std::array<int, 2> out{};
  if (pipe(out.data()) != 0) {
    throw std::runtime_error("pipe");
  }
  // With the read end closed before fork, the pipe has no reader left and the program's writes to
  // it fail. The -1 makes the reading below be skipped.
  if (outputClosed) {
    close(out[0]);
    out[0] = -1;
  }
  const auto env = environment();
  const auto executable = programToRun();
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(input.c_str(), O_RDONLY);
    dup2(in, STDIN_FILENO);
    // When standard output goes elsewhere, the pipe carries standard error, so result.output then
    // holds the program's error text.
    if (outputToNull || !outputFile.empty()) {
      const int sink = outputToNull ? open("/dev/null", O_WRONLY)
                                    : open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(sink, STDOUT_FILENO);
      dup2(out[1], STDERR_FILENO);
    } else {
      dup2(out[1], STDOUT_FILENO);
    }
    close(out[0]);
    becomeProgram(directory_, env, fileSizeLimit, unprivileged, hangUpIgnored, closedStreams,
                  executable, arguments, ownSession);
  }
  close(out[1]);
  // drive finishes before any output is read and before the deadline is set, so its time is not
  // part of timeout. Output waits in the pipe, and a program that fills it blocks until drive
  // returns.
  drive(child);
  RunResult result;
  const auto deadline = Clock::now() + timeout;
  if (out[0] >= 0) {
    while (Clock::now() < deadline && drain(out[0], result.output, 20)) {
    }
    close(out[0]);
  }
  result.status = finish(child, result.timedOut, deadline);
  return result;
}

RunResult ProgramRunner::runWithPipeInput(const std::vector<Step>& steps) const {
  std::array<int, 2> in{};
  std::array<int, 2> out{};
  if (pipe(in.data()) != 0 || pipe(out.data()) != 0) {
    throw std::runtime_error("pipe");
  }
  const auto env = environment();
  const auto executable = programToRun();
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    // If the child kept this write end, it would itself hold its standard input open and never see
    // it end.
    close(in[1]);
    close(out[0]);
    becomeProgram(directory_, env, fileSizeLimit, unprivileged, hangUpIgnored, closedStreams,
                  executable, arguments, ownSession);
  }
  close(in[0]);
  close(out[1]);
  // A write to a program that has gone then returns an error, at which writeAll stops, instead of
  // killing the tests. The setting stays and is inherited by later children, so becomeProgram puts
  // the default back.
  signal(SIGPIPE, SIG_IGN);
  RunResult result;
  const auto deadline = Clock::now() + timeout;
  bool open = true;
  for (const auto& step : steps) {
    // A step without a ready check sends its keys at once. If the output ends or the deadline
    // passes first, the keys are still sent.
    while (open && Clock::now() < deadline && step.ready && !step.ready(result.output)) {
      open = drain(out[0], result.output, 5);
    }
    writeAll(in[1], step.keys);
    if (step.signal != 0) {
      kill(child, step.signal);
    }
    if (step.then) {
      step.then(child, in[1]);
    }
  }
  // After a signal the program must end by itself: its input stays open.
  const bool signalled = !steps.empty() && steps.back().signal != 0;
  // Closing the write end after the last step gives the program its end of input.
  if (!signalled) {
    close(in[1]);
  }
  while (open && Clock::now() < deadline) {
    open = drain(out[0], result.output, 20);
  }
  if (signalled) {
    close(in[1]);
  }
  close(out[0]);
  result.status = finish(child, result.timedOut, deadline);
  return result;
}

RunResult ProgramRunner::runOnTerminal(const std::vector<Step>& steps) const {
  const auto env = environment();
  const auto executable = programToRun();
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty");
  }
  // The modes before the program can change them.
  termios modes{};
  tcgetattr(slave, &modes);
  const pid_t child = fork();
  if (child < 0) {
    throw std::runtime_error("fork");
  }
  if (child == 0) {
    close(master);
    // login_tty starts a new session, makes the slave its controlling terminal and puts it on all
    // three standard descriptors.
    if (login_tty(slave) != 0) {
      _exit(127);
    }
    becomeProgram(directory_, env, fileSizeLimit, unprivileged, hangUpIgnored, closedStreams,
                  executable, arguments, ownSession);
  }
  // With this copy closed, reads from the master fail once the program's side is gone, which ends
  // the loops below.
  close(slave);
  RunResult result;
  const auto deadline = Clock::now() + timeout;
  bool open = true;
  // The value -1 means that no step has been sent, so the first one does not wait for the program
  // to wake.
  long switchesAtLastStep = -1;
  for (const auto& step : steps) {
    while (open && Clock::now() < deadline && step.ready && !step.ready(result.output)) {
      open = drain(master, result.output, 5);
    }
    // The program drops keys typed ahead of its key prompt: the key goes
    // once the program is blocked in its wait, and after a step only once
    // it has woken for that step and come back to a wait.
    waitUntilBlocked(child, deadline);
    while (Clock::now() < deadline && switchesAtLastStep >= 0 &&
           voluntarySwitches(child) == switchesAtLastStep) {
      sched_yield();
    }
    waitUntilBlocked(child, deadline);
    // Taken while the program is blocked and before the keys go out, so a different count at the
    // next step shows that it has run since.
    switchesAtLastStep = voluntarySwitches(child);
    writeAll(master, step.keys);
    if (step.signal != 0) {
      kill(child, step.signal);
    }
    if (step.then) {
      step.then(child, master);
    }
  }
  // Read to the end, that is until the program's side has closed; the
  // terminal's modes are then what the program left.
  while (open && Clock::now() < deadline) {
    open = drain(master, result.output, 20);
  }
  termios after = modes;
  // The slave is closed in this process, but on Linux the master reports the same terminal's
  // modes.
  tcgetattr(master, &after);
  result.terminalModesKept = after.c_lflag == modes.c_lflag && after.c_iflag == modes.c_iflag &&
                             after.c_oflag == modes.c_oflag;
  close(master);
  result.status = finish(child, result.timedOut, deadline);
  return result;
}

// Counts the .png files in the folder set as VORTELL_SNAPSHOTS. Without that setting, or if the
// folder cannot be opened, the result is 0.
int ProgramRunner::snapshotCount() const {
  for (const auto& [name, value] : env_) {
    if (name == "VORTELL_SNAPSHOTS") {
      int count = 0;
      std::error_code ignored;
      for (const auto& entry : std::filesystem::directory_iterator(value, ignored)) {
        count += entry.path().extension() == ".png" ? 1 : 0;
      }
      return count;
    }
  }
  return 0;
}

// The returned check owns its text, so it can outlive the caller's string. It searches all output
// so far, so a text that appeared in an earlier step makes a later step ready at once.
std::function<bool(const std::string&)> outputContains(std::string text) {
  return [text = std::move(text)](const std::string& output) {
    return output.find(text) != std::string::npos;
  };
}

}  // namespace vortell::test
