// The bell through SDL audio: the tone as it reaches a sound device (SDL's
// disk driver writes the samples to a file), a bell that has no sound
// device to play on, and the bell's opening away from the ringing thread,
// on a sound device the test holds.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "DesktopTestSupport.h"
#include "desktop/BackgroundBell.h"
#include "desktop/SdlBell.h"

namespace vortell::test {
namespace {

std::vector<std::int16_t> readSamples(const std::filesystem::path& path) {
  const std::string bytes = readBytes(path);
  std::vector<std::int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) {
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  }
  return samples;
}

TEST(SdlBell, WithTheWindowOpenTheBellIsAShortSquareTone) {
  useDummyDrivers();
  ScratchDirectory directory;
  const auto sound = directory.path() / "sound.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", sound.c_str(), 1);
  Fd null = openDevNull();
  Framebuffer pixels{};
  {
    SdlPlatform platform({null.get(), null.get()});
    ASSERT_TRUE(platform.openDisplay(pixels));
    platform.bell();
    // The bell must not wait for its tone: when it returns, the sound
    // device has not yet played all of it.
    const std::vector<std::int16_t> played = readSamples(sound);
    EXPECT_LT(std::count_if(played.begin(), played.end(), [](auto s) { return s != 0; }),
              static_cast<std::ptrdiff_t>(kBellRate * kBellMilliseconds / 1000));
    // Then until the device has played the tone and as much again after it:
    // it makes the file when it opens and writes it as it plays.
    const Fd changes(inotify_init1(IN_CLOEXEC));
    ASSERT_GE(inotify_add_watch(changes.get(), directory.path().c_str(), IN_CREATE | IN_MODIFY), 0);
    const auto enough = static_cast<std::size_t>(2 * kBellRate * kBellMilliseconds / 1000);
    std::array<char, 4096> events{};
    while (readSamples(sound).size() < played.size() + enough &&
           read(changes.get(), events.data(), events.size()) > 0) {
    }
  }
  const std::vector<std::int16_t> samples = readSamples(sound);
  const auto first = std::find_if(samples.begin(), samples.end(), [](auto s) { return s != 0; });
  ASSERT_NE(first, samples.end()) << "no tone in " << samples.size() << " samples";
  const auto last = std::find_if(samples.rbegin(), samples.rend(), [](auto s) { return s != 0; });
  const std::vector<std::int16_t> tone(first, last.base());
  EXPECT_EQ(tone.size(), static_cast<std::size_t>(kBellRate * kBellMilliseconds / 1000));
  // Square: two levels, half a period each.
  const std::size_t halfPeriod = kBellRate / kBellHertz / 2;
  for (std::size_t i = 0; i < tone.size(); ++i) {
    const std::int16_t expected = (i / halfPeriod) % 2 == 0 ? tone.front() : -tone.front();
    ASSERT_EQ(tone[i], expected) << "at sample " << i;
  }
  EXPECT_EQ(std::abs(tone.front()), kBellLevel);
}

TEST(SdlBell, WithoutASoundDeviceTheBellIsTheTerminalsOrSilent) {
  useDummyDrivers();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Fd null = openDevNull();
  PseudoTerminal terminal = makePseudoTerminal();
  Framebuffer pixels{};
  {
    SdlPlatform platform({null.get(), terminal.slave.get()});
    ASSERT_TRUE(platform.openDisplay(pixels));
    platform.bell();
    platform.bell();
  }  // the driver's failure may come after the bells: it has come when the platform is gone
  EXPECT_EQ(readAvailable(terminal.master.get()), "\a\a");

  SdlBell bell;
  if (bell.ring()) {
    bell.settle();
    EXPECT_FALSE(bell.ring());
  }
}

}  // namespace
}  // namespace vortell::test

namespace vortell::test {
namespace {

TEST(SdlBell, AlsaCanPlayOnAPlaybackDeviceOrAConfiguration) {
  struct Case {
    std::vector<std::string> devices;  // files made in the device folder
    bool configuration;
    bool canPlay;
  };
  const Case cases[] = {
      {{}, false, false},
      {{"controlC0", "pcmC0D0c", "timer", "seq"}, false, false},  // capture only
      {{"controlC0", "pcmC0D0c", "pcmC0D3p"}, false, true},
      {{}, true, true},
  };
  for (const Case& c : cases) {
    ScratchDirectory directory;
    SoundPlaces places;
    places.devices = directory.path() / "snd";
    std::filesystem::create_directory(places.devices);
    for (const std::string& name : c.devices) {
      std::ofstream(places.devices / name).put('\0');
    }
    places.configurations = {directory.path() / "asound.conf"};
    if (c.configuration) {
      std::ofstream(places.configurations.front()) << "pcm.!default { type null }\n";
    }
    EXPECT_EQ(alsaCanPlay(places), c.canPlay) << c.devices.size() << " " << c.configuration;
  }
  SoundPlaces nowhere;
  nowhere.devices = "/nonexistent/snd";
  EXPECT_FALSE(alsaCanPlay(nowhere));
}

TEST(SdlBell, DriversAreSdlsOwnOrderLessTheOnesWithNothingToPlayOn) {
  const std::vector<std::string> sdl{"pulseaudio", "alsa", "sndio", "pipewire",
                                     "dsp",        "disk", "dummy", "jack"};
  struct Case {
    SoundServices found;  // alsa, sndio server, pulse, pipewire, oss
    std::string list;
  };
  const Case cases[] = {
      {{false, false, false, false, false}, "jack"},
      {{false, true, false, false, false}, "sndio,jack"},
      {{true, false, false, false, false}, "alsa,sndio,jack"},
      {{true, true, false, false, false}, "alsa,sndio,jack"},
      {{false, false, true, false, false}, "pulseaudio,jack"},
      {{false, false, false, true, false}, "pipewire,jack"},
      {{false, false, false, false, true}, "dsp,jack"},
      {{true, true, true, true, true}, "pulseaudio,alsa,sndio,pipewire,dsp,jack"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(audioDriverList(sdl, c.found), c.list) << c.list;
  }
  EXPECT_EQ(audioDriverList({"pulseaudio", "alsa", "disk", "dummy"}, {}), "");
}

// Each server counts where its socket is, or where the environment names a
// server; a file that is no socket does not count.
TEST(SdlBell, SoundServersAreFoundByTheirSockets) {
  ScratchDirectory directory;
  const auto socketAt = [](const std::filesystem::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    return Fd(fd);
  };
  SoundPlaces places;
  places.devices = directory.path() / "snd";
  places.sndioSockets = directory.path() / "sndio";
  places.ossDevice = directory.path() / "dsp";
  places.pulseSockets = {directory.path() / "pulse-native", directory.path() / "other-native"};
  places.pipewireSockets = {directory.path() / "pipewire-0"};
  std::ofstream(directory.path() / "pipewire-0").put('\0');
  SoundServices found = SoundServices::at(places);
  EXPECT_FALSE(found.alsa || found.sndioServer || found.pulse || found.pipewire || found.oss);

  const Fd pulse = socketAt(directory.path() / "other-native");
  std::ofstream(places.ossDevice).put('\0');
  found = SoundServices::at(places);
  EXPECT_TRUE(found.pulse);
  EXPECT_FALSE(found.pipewire);
  EXPECT_TRUE(found.oss);

  places.pulseSockets.clear();
  places.pipewireServerNamed = true;
  found = SoundServices::at(places);
  EXPECT_FALSE(found.pulse);
  EXPECT_TRUE(found.pipewire);
}

TEST(SdlBell, WithASoundDeviceTheToneIsQueuedOnceItIsOpen) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlBell bell;
  ASSERT_TRUE(bell.ring());
  bell.settle();
  const std::uint32_t toneBytes = kBellRate * kBellMilliseconds / 1000 * sizeof(std::int16_t);
  const std::uint32_t queued = bell.queuedBytes();
  EXPECT_GT(queued, 0U);
  EXPECT_LE(queued, toneBytes);
  // A second bell starts the tone again rather than adding to it.
  ASSERT_TRUE(bell.ring());
  EXPECT_LE(bell.queuedBytes(), toneBytes);
}

// With nothing to play on, the bell says so at once and SDL's audio is
// never started: no sound library is looked for.
TEST(SdlBell, WithNoDriverNamedAndNothingToPlayOnNoSoundIsOpened) {
  unsetenv("SDL_AUDIODRIVER");
  ScratchDirectory directory;
  SoundPlaces nothing;
  nothing.devices = directory.path() / "snd";
  nothing.configurations = {directory.path() / "asoundrc"};
  nothing.sndioSockets = directory.path() / "sndio";
  nothing.ossDevice = directory.path() / "dsp";
  CaughtStandardError caught(directory.path() / "stderr");
  {
    SdlBell bell(nothing);
    EXPECT_FALSE(bell.ring());
    EXPECT_FALSE(bell.ring());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U);
  }
  EXPECT_EQ(caught.text(), "");
}

// The sound server's library complains on standard error about a HOME it
// cannot use; none of that reaches the terminal, whatever HOME holds.
TEST(SdlBell, WithAnyHomeNothingOfTheSoundLibraryReachesTheTerminal) {
  unsetenv("SDL_AUDIODRIVER");
  ScratchDirectory directory;
  const char* home = std::getenv("HOME");
  const std::string kept = home != nullptr ? home : "";
  const std::string homes[] = {"/dev/null", "", "relative/home",
                               (directory.path() / "no such home").string()};
  for (const std::string& odd : homes) {
    SCOPED_TRACE("HOME=" + odd);
    setenv("HOME", odd.c_str(), 1);
    CaughtStandardError caught(directory.path() / "stderr");
    {
      // Where a sound server runs the bell may sound; either way it is
      // quiet on the terminal.
      SdlBell bell;
      static_cast<void>(bell.ring());
      bell.settle();
    }
    EXPECT_EQ(caught.text(), "");
  }
  if (home != nullptr) {
    setenv("HOME", kept.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

}  // namespace
}  // namespace vortell::test

namespace vortell::test {
namespace {

// A sound device whose opening the test lets end when it likes, and which
// counts its tones.
class HeldSound final : public BellSound {
 public:
  explicit HeldSound(bool opens) : opens_(opens) {}
  bool openDevice() override {
    std::unique_lock lock(mutex_);
    ++openings_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return release_; });
    return opens_;
  }
  bool startTone() override {
    const std::scoped_lock lock(mutex_);
    ++tones_;
    return true;
  }
  void closeDevice() override { ++closings_; }
  void release() {
    const std::scoped_lock lock(mutex_);
    release_ = true;
    changed_.notify_all();
  }
  void waitForOpening() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return openings_ > 0; });
  }
  int openings() {
    const std::scoped_lock lock(mutex_);
    return openings_;
  }
  int tones() {
    const std::scoped_lock lock(mutex_);
    return tones_;
  }
  int closings() const { return closings_; }

 private:
  bool opens_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool release_ = false;
  int openings_ = 0;
  int tones_ = 0;
  int closings_ = 0;
};

TEST(BackgroundBell, RingsReturnWhileTheDeviceOpensAndSoundOnceItIs) {
  HeldSound sound(true);
  int unheard = 0;
  BackgroundBell bell(sound, [&](int n) { unheard += n; });
  // The device does not open until the test says so: the rings must not
  // wait for it (were they to, the test would never get past them).
  EXPECT_TRUE(bell.ring());
  EXPECT_TRUE(bell.ring());
  EXPECT_FALSE(bell.isOpen());
  sound.release();
  bell.settle();
  EXPECT_TRUE(bell.isOpen());
  EXPECT_EQ(sound.openings(), 1);
  EXPECT_EQ(sound.tones(), 1);  // the rings meanwhile are one tone, started again
  EXPECT_TRUE(bell.ring());
  EXPECT_EQ(sound.tones(), 2);
  bell.close();
  EXPECT_EQ(sound.closings(), 1);
  // Closed, the next ring opens the device again.
  EXPECT_TRUE(bell.ring());
  bell.settle();
  EXPECT_EQ(sound.openings(), 2);
  EXPECT_EQ(sound.tones(), 3);
  EXPECT_EQ(unheard, 0);
}

TEST(BackgroundBell, RingsMadeWhileADeviceFailedToOpenAreHandedOn) {
  HeldSound sound(false);
  int unheard = 0;
  {
    BackgroundBell bell(sound, [&](int n) { unheard += n; });
    EXPECT_TRUE(bell.ring());
    EXPECT_TRUE(bell.ring());
    EXPECT_TRUE(bell.ring());
    sound.release();
    bell.settle();
    EXPECT_EQ(unheard, 3);
    // Known now: no sound, and no new try.
    EXPECT_FALSE(bell.ring());
    bell.close();
    EXPECT_FALSE(bell.ring());
  }
  EXPECT_EQ(sound.openings(), 1);
  EXPECT_EQ(sound.tones(), 0);
  EXPECT_EQ(sound.closings(), 0);
  EXPECT_EQ(unheard, 3);
}

// A device whose library gives no thread opens on the ringing one: the ring
// then waits for it, and nothing else changes.
TEST(BackgroundBell, WithoutAThreadTheDeviceOpensOnTheRingingOne) {
  struct HereSound final : BellSound {
    void startThread(std::function<void()> work) override { work(); }
    void waitForThread() override {}
    bool openDevice() override { return opens; }
    bool startTone() override {
      ++tones;
      return true;
    }
    void closeDevice() override {}
    bool opens = true;
    int tones = 0;
  };
  for (const bool opens : {true, false}) {
    SCOPED_TRACE(opens);
    HereSound sound;
    sound.opens = opens;
    int unheard = 0;
    BackgroundBell bell(sound, [&](int n) { unheard += n; });
    EXPECT_TRUE(bell.ring());
    EXPECT_EQ(bell.isOpen(), opens);
    EXPECT_EQ(sound.tones, opens ? 1 : 0);
    EXPECT_EQ(unheard, opens ? 0 : 1);
    EXPECT_EQ(bell.ring(), opens);
  }
}

// A bell that goes while its device still opens waits for the opening, and
// closes the device it got.
TEST(BackgroundBell, GoingWhileTheDeviceOpensClosesItOnceOpen) {
  HeldSound sound(true);
  {
    BackgroundBell bell(sound, {});
    EXPECT_TRUE(bell.ring());
    std::thread releaser([&sound] {
      sound.waitForOpening();
      sound.release();
    });
    bell.close();
    releaser.join();
  }
  EXPECT_EQ(sound.tones(), 1);
  EXPECT_EQ(sound.closings(), 1);
}

}  // namespace
}  // namespace vortell::test
