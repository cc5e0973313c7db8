// Where the keys come from: redirected standard input (a pipe or a file)
// with or without the window, the terminal read raw while no window is open,
// and the signals that become the break key or the close request. Every test
// hands the platform streams of its own.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "DesktopTestSupport.h"

namespace vortell::test {
namespace {

using SdlPlatformInputTest = DesktopTest;

TEST_F(SdlPlatformInputTest, OnlyRegularFilesAndPipesCountAsRedirected) {
  ScratchDirectory directory;
  const auto file = directory.path() / "keys";
  std::ofstream(file) << "1\r";
  Pipe pipe = makePipe();
  PseudoTerminal terminal = makePseudoTerminal();
  std::array<int, 2> sockets{};
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets.data()), 0);
  Fd socket(sockets[0]);
  Fd otherSocket(sockets[1]);
  Fd regular(open(file.c_str(), O_RDWR));
  // A number well above those in use, so that no descriptor the platform
  // opens for itself takes it.
  constexpr int kClosedNumber = 900;
  close(kClosedNumber);
  const int closedNumber = kClosedNumber;

  struct Case {
    const char* name;
    int fd;
    bool redirected;
  };
  for (const Case c :
       {Case{"regular file", regular.get(), true}, Case{"pipe, read end", pipe.read.get(), true},
        Case{"pipe, write end", pipe.write.get(), true},
        Case{"terminal", terminal.slave.get(), false}, Case{"/dev/null", null_.get(), false},
        Case{"socket", socket.get(), false}, Case{"closed descriptor", closedNumber, false}}) {
    SCOPED_TRACE(c.name);
    const SdlPlatform platform({c.fd, c.fd});
    EXPECT_EQ(platform.inputIsKeyboard(), !c.redirected);
    EXPECT_EQ(platform.outputIsScreen(), !c.redirected);
  }
}

TEST_F(SdlPlatformInputTest, RedirectedInputGivesEveryByteThenTheEndForEver) {
  ScratchDirectory directory;
  const std::string keys = "12\r\n\x03\xFF x";
  const auto file = directory.path() / "keys";
  std::ofstream(file, std::ios::binary) << keys;
  std::vector<Key> expected;
  for (const char c : keys) {
    expected.push_back(Key::character(static_cast<std::uint8_t>(c)));
  }

  struct Case {
    const char* name;
    bool pipe;
    bool window;
  };
  for (const Case c : {Case{"file", false, false}, Case{"pipe", true, false},
                       Case{"file with the window open", false, true},
                       Case{"pipe with the window open", true, true}}) {
    SCOPED_TRACE(c.name);
    Pipe pipe = makePipe();
    Fd input(open(file.c_str(), O_RDONLY));
    if (c.pipe) {
      writeBytes(pipe.write.get(), keys);
      pipe.write.reset();
      input = std::move(pipe.read);
    }
    SdlPlatform platform({input.get(), null_.get()});
    if (c.window) {
      ASSERT_TRUE(platform.openDisplay(pixels_));
    }
    std::vector<Key> read;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      read.push_back(i % 2 == 0 ? platform.waitKey()
                                : platform.keyIfReady().value_or(Key::close()));
    }
    EXPECT_EQ(read, expected);
    EXPECT_EQ(platform.waitKey(), Key::endOfInput());
    EXPECT_EQ(platform.keyIfReady(), Key::endOfInput());
    EXPECT_EQ(platform.waitKey(), Key::endOfInput());
  }
}

TEST_F(SdlPlatformInputTest, WithRedirectedInputTheWindowsKeysAreNotTaken) {
  Pipe pipe = makePipe();
  SdlPlatform platform({pipe.read.get(), null_.get()});
  ASSERT_TRUE(platform.openDisplay(pixels_));
  push(textInput("x"));
  push(keyDown(SDLK_RETURN));
  writeBytes(pipe.write.get(), "7");
  EXPECT_EQ(platform.waitKey(), Key::character('7'));
  EXPECT_EQ(platform.keyIfReady(), std::nullopt);
  // What is typed ahead on the stream is input, not type-ahead: it stays.
  writeBytes(pipe.write.get(), "8");
  platform.discardTypeAhead();
  EXPECT_EQ(platform.waitKey(), Key::character('8'));
}

TEST_F(SdlPlatformInputTest, AQuietPipeIsWaitedForAndTheWindowStillCloses) {
  const pid_t reader = gettid();
  Pipe pipe = makePipe();
  {
    SdlPlatform platform({pipe.read.get(), null_.get()});
    std::thread writer([&, sleeps = voluntarySwitches(reader)] {
      awaitWait(reader, sleeps, [] { return false; });
      writeBytes(pipe.write.get(), "5");
    });
    EXPECT_EQ(platform.waitKey(), Key::character('5'));
    writer.join();
  }
  SdlPlatform platform({pipe.read.get(), null_.get()});
  ASSERT_TRUE(platform.openDisplay(pixels_));
  // The window's events are taken before the pipe's keys: a close that is
  // waiting ends the read though a key is there too.
  push(windowEvent(platform.windowId(), SDL_WINDOWEVENT_CLOSE));
  writeBytes(pipe.write.get(), "6");
  EXPECT_EQ(platform.waitKey(), Key::close());
  EXPECT_EQ(platform.windowId(), 0U);
}

TEST_F(SdlPlatformInputTest, CtrlCFromTheTerminalIsTheBreakKeyInItsPlaceInTheQueue) {
  SdlPlatform platform({null_.get(), null_.get()});
  ASSERT_TRUE(platform.openDisplay(pixels_));
  drainKeys(platform);
  push(textInput("1"));
  std::raise(SIGINT);
  push(textInput("2"));
  // The signal is noted after the events that were waiting when it came.
  EXPECT_EQ(drainKeys(platform), (std::vector<Key>{Key::character('1'), Key::character('2'),
                                                   Key::of(SpecialKey::Break)}));
  // Once only.
  EXPECT_EQ(platform.keyIfReady(), std::nullopt);
  // Type-ahead, a noted break key included, is dropped.
  push(textInput("3"));
  std::raise(SIGINT);
  platform.discardTypeAhead();
  EXPECT_EQ(platform.keyIfReady(), std::nullopt);
}

TEST_F(SdlPlatformInputTest, TerminateAndHangUpCloseTheProgramAtTheNextKeyRead) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    Pipe pipe = makePipe();
    SdlPlatform platform({pipe.read.get(), null_.get()});
    writeBytes(pipe.write.get(), "9");
    std::raise(signal);
    // Ahead of waiting input, for good, and through a discard.
    EXPECT_EQ(platform.keyIfReady(), Key::close());
    platform.discardTypeAhead();
    EXPECT_EQ(platform.waitKey(), Key::close());
  }
}

TEST_F(SdlPlatformInputTest, AWaitingKeyReadWakesUpForASignal) {
  struct Case {
    const char* name;
    int signal;
    Key key;
    bool window;
  };
  for (const Case c : {Case{"terminate, pipe", SIGTERM, Key::close(), false},
                       Case{"interrupt, pipe", SIGINT, Key::of(SpecialKey::Break), false},
                       Case{"interrupt, window", SIGINT, Key::of(SpecialKey::Break), true},
                       Case{"hang-up, window", SIGHUP, Key::close(), true}}) {
    SCOPED_TRACE(c.name);
    Pipe pipe = makePipe();
    SdlPlatform platform({c.window ? null_.get() : pipe.read.get(), null_.get()});
    if (c.window) {
      ASSERT_TRUE(platform.openDisplay(pixels_));
    }
    const pid_t reader = gettid();
    std::atomic<bool> returned = false;
    // The signal comes while the read waits; should the wait go back to
    // sleep instead of ending, a key ends it and the test fails (on the
    // dummy display a key pushed from another thread wakes nothing, and
    // the test's time limit ends it).
    std::thread sender([&, sleeps = voluntarySwitches(reader)] {
      awaitWait(reader, sleeps, [] { return false; });
      const long beforeSignal = voluntarySwitches(reader);
      kill(getpid(), c.signal);
      awaitWait(reader, beforeSignal, [&] { return returned.load(); });
      if (c.window) {
        push(textInput("6"));
      } else {
        writeBytes(pipe.write.get(), "6");
      }
    });
    EXPECT_EQ(platform.waitKey(), c.key);
    returned = true;
    sender.join();
  }
}

TEST_F(SdlPlatformInputTest, TheHandlersFoundAtTheStartComeBackAndAnIgnoredSignalStaysIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  sigaction(SIGHUP, &ignore, &previous);
  {
    SdlPlatform platform({null_.get(), null_.get()});
    ASSERT_TRUE(platform.openDisplay(pixels_));
    for (const int signal : {SIGINT, SIGTERM, SIGTSTP}) {
      struct sigaction now {};
      sigaction(signal, nullptr, &now);
      EXPECT_NE(now.sa_handler, SIG_DFL);
      EXPECT_NE(now.sa_handler, SIG_IGN);
    }
    struct sigaction now {};
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN) << "as under nohup";
    sigaction(SIGPIPE, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN) << "a closed pipe is a failed write";
  }
  struct sigaction pipeAfter {};
  sigaction(SIGPIPE, nullptr, &pipeAfter);
  EXPECT_EQ(pipeAfter.sa_handler, SIG_DFL);
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_DFL);
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_DFL);
  sigaction(SIGHUP, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  sigaction(SIGHUP, &previous, nullptr);
}

// The start-up text screen and the key prompt on a terminal.
class TerminalTest : public SdlPlatformInputTest {
 protected:
  PseudoTerminal terminal_ = makePseudoTerminal();
  int slave() const { return terminal_.slave.get(); }
  int master() const { return terminal_.master.get(); }
  termios modes() const {
    termios now{};
    tcgetattr(slave(), &now);
    return now;
  }
};

TEST_F(TerminalTest, TextIsClearedAndWrittenAsUtf8OnATerminalAndAsBytesElsewhere) {
  const std::string text = "\xC9\xCD\xBB Vortell \x01\x82";
  {
    SdlPlatform platform({null_.get(), slave()});
    platform.textClear();
    platform.textWrite(text);
    platform.writeStandardOutput("\xC9");
    EXPECT_EQ(readAvailable(master()),
              "\x1b[H\x1b[2J"
              "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 Vortell \xE2\x98\xBA\xC3\xA9"
              "\xC9");
  }
  Pipe pipe = makePipe();
  SdlPlatform platform({null_.get(), pipe.write.get()});
  platform.textClear();
  platform.textWrite(text);
  platform.writeStandardOutput("\xC9");
  pipe.write.reset();
  EXPECT_EQ(readAvailable(pipe.read.get()), text + "\xC9");
}

TEST_F(TerminalTest, WithoutAWindowAKeyIsReadRawWithoutEchoAndTheModesComeBack) {
  const termios before = modes();
  ASSERT_NE(before.c_lflag & ICANON, 0U);
  ASSERT_NE(before.c_lflag & ECHO, 0U);
  {
    SdlPlatform platform({slave(), slave()});
    EXPECT_EQ(modes().c_lflag & (ICANON | ECHO), 0U) << "raw for the platform's whole life";
    struct Case {
      const char* name;
      std::string typed;
      Key key;
    };
    for (const Case& c :
         {Case{"a letter, no Enter needed", "x", Key::character('x')},
          Case{"Enter", "\r", Key::character(13)}, Case{"Esc alone", "\x1b", Key::character(27)},
          Case{"an arrow key's sequence is one key", "\x1b[A", Key::of(SpecialKey::Other)},
          Case{"a UTF-8 character", "\xC3\xA9", Key::character(0x82)}}) {
      SCOPED_TRACE(c.name);
      // Typed before the read: raw mode is on already, so nothing is held
      // back in a line, and what follows the key stays a key of its own.
      // (Esc with a key right behind it is Alt with that key.)
      const bool followed = c.key != Key::character(27);
      writeBytes(master(), followed ? c.typed + "z" : c.typed);
      EXPECT_EQ(platform.waitKey(), c.key);
      if (followed) {
        EXPECT_EQ(platform.waitKey(), Key::character('z')) << "the key after it is kept";
      }
      EXPECT_EQ(platform.keyIfReady(), std::nullopt) << "nothing of the key may be left";
      EXPECT_EQ(readAvailable(master(), 20), "") << "no echo";
    }
  }
  const termios after = modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST_F(TerminalTest, TypeAheadAtTheTerminalIsDropped) {
  SdlPlatform platform({slave(), slave()});
  writeBytes(master(), "abc");
  // Until the terminal holds the three keys.
  for (int queued = 0; queued < 3;) {
    pollfd p{slave(), POLLIN, 0};
    poll(&p, 1, -1);
    ioctl(slave(), FIONREAD, &queued);
  }
  platform.discardTypeAhead();
  EXPECT_EQ(platform.keyIfReady(), std::nullopt);
  writeBytes(master(), "d");
  EXPECT_EQ(platform.waitKey(), Key::character('d'));
}

TEST_F(TerminalTest, AKeyboardThatIsNoTerminalEndsTheWaitInsteadOfHanging) {
  SdlPlatform platform({null_.get(), slave()});
  EXPECT_TRUE(platform.inputIsKeyboard());
  EXPECT_EQ(platform.waitKey(), Key::endOfInput());
}

TEST_F(TerminalTest, TheBellIsTheTerminalsWithoutAWindowAndNothingOnAPipe) {
  {
    SdlPlatform platform({null_.get(), slave()});
    platform.bell();
    EXPECT_EQ(readAvailable(master()), "\a");
  }
  Pipe pipe = makePipe();
  SdlPlatform platform({null_.get(), pipe.write.get()});
  platform.bell();
  pipe.write.reset();
  EXPECT_EQ(readAvailable(pipe.read.get()), "");
}

TEST_F(SdlPlatformInputTest, WhileDrawingASignalOrAClosedWindowIsAWaitingInterruption) {
  struct Case {
    const char* name;
    int signal;
    Interruption expected;
  };
  for (const Case c :
       {Case{"SIGINT", SIGINT, Interruption::Break}, Case{"SIGTERM", SIGTERM, Interruption::Close},
        Case{"window closed", 0, Interruption::Close}}) {
    SCOPED_TRACE(c.name);
    SdlPlatform platform({null_.get(), null_.get()});
    ASSERT_TRUE(platform.openDisplay(pixels_));
    EXPECT_EQ(platform.interruption(), Interruption::None);
    if (c.signal != 0) {
      raise(c.signal);
      EXPECT_EQ(platform.interruption(), c.expected) << "seen at the next drawing";
      continue;
    }
    push(windowEvent(platform.windowId(), SDL_WINDOWEVENT_CLOSE));
    // The drawing goes on until the window's events have been taken.
    while (platform.interruption() == Interruption::None) {
      platform.displayChanged();
    }
    EXPECT_EQ(platform.interruption(), c.expected);
  }
}

}  // namespace
}  // namespace vortell::test
