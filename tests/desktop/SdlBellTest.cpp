// The bell through SDL audio: the tone as it reaches a sound device (SDL's
// disk driver writes the samples to a file), and a bell that has no sound
// device to play on.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "DesktopTestSupport.h"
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
    // it writes the file as it plays.
    const Fd changes(inotify_init1(IN_CLOEXEC));
    ASSERT_GE(inotify_add_watch(changes.get(), sound.c_str(), IN_MODIFY), 0);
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
  SdlPlatform platform({null.get(), terminal.slave.get()});
  ASSERT_TRUE(platform.openDisplay(pixels));
  platform.bell();
  platform.bell();
  EXPECT_EQ(readAvailable(terminal.master.get()), "\a\a");

  SdlBell bell;
  EXPECT_FALSE(bell.ring());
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
    AlsaPlaces places;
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
  AlsaPlaces nowhere;
  nowhere.devices = "/nonexistent/snd";
  EXPECT_FALSE(alsaCanPlay(nowhere));
}

TEST(SdlBell, DriversAreSdlsOwnOrderLessTheOnesWithNothingToPlayOn) {
  const std::vector<std::string> sdl{"pulseaudio", "alsa", "sndio", "pipewire",
                                     "dsp",        "disk", "dummy"};
  struct Case {
    bool alsa, sndioServer;
    std::string list;
  };
  const Case cases[] = {
      {false, false, "pulseaudio,pipewire,dsp"},
      {false, true, "pulseaudio,sndio,pipewire,dsp"},
      {true, false, "pulseaudio,alsa,sndio,pipewire,dsp"},
      {true, true, "pulseaudio,alsa,sndio,pipewire,dsp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(audioDriverList(sdl, c.alsa, c.sndioServer), c.list) << c.alsa << c.sndioServer;
  }
  EXPECT_EQ(audioDriverList({"alsa", "disk", "dummy"}, false, false), "");
}

TEST(SdlBell, WithASoundDeviceTheToneIsQueuedAtOnce) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlBell bell;
  ASSERT_TRUE(bell.ring());
  const std::uint32_t toneBytes = kBellRate * kBellMilliseconds / 1000 * sizeof(std::int16_t);
  const std::uint32_t queued = bell.queuedBytes();
  EXPECT_GT(queued, 0U);
  EXPECT_LE(queued, toneBytes);
  // A second bell starts the tone again rather than adding to it.
  ASSERT_TRUE(bell.ring());
  EXPECT_LE(bell.queuedBytes(), toneBytes);
}

TEST(SdlBell, WithNoDriverNamedAndNoSoundCardNothingReachesTheTerminal) {
  unsetenv("SDL_AUDIODRIVER");
  ScratchDirectory directory;
  AlsaPlaces nothing;
  nothing.devices = directory.path() / "snd";
  nothing.configurations = {directory.path() / "asoundrc"};
  nothing.sndioSockets = directory.path() / "sndio";
  CaughtStandardError caught(directory.path() / "stderr");
  {
    SdlBell bell(nothing);
    // Where a sound server runs the bell may sound; either way it is quiet
    // on the terminal.
    static_cast<void>(bell.ring());
    static_cast<void>(bell.ring());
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
      SdlBell bell;
      static_cast<void>(bell.ring());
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
