// The window under SDL's dummy video driver: opening and closing, the
// picture as it reaches the window (palette, whole-number scale, black
// border), the snapshots, Print Screen, and closing the window from outside.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "DesktopTestSupport.h"
#include "desktop/SdlWindow.h"

namespace vortell::test {
namespace {

// The window's title: the program's name and the keys that take the plan out
// of the window.
const std::string kTitle = "Vortell  (F9: weaver's sheet, F12 or Print Screen: picture)";

TEST(LargestScale, IsTheWholeNumberScaleThatFitsBothWays) {
  struct Case {
    int width, height, scale;
  };
  for (const Case c : {Case{640, 480, 1}, Case{639, 480, 1}, Case{300, 200, 1}, Case{1280, 959, 1},
                       Case{1280, 960, 2}, Case{1920, 1050, 2}, Case{1920, 1440, 3},
                       Case{3840, 2100, 4}, Case{5000, 960, 2}}) {
    EXPECT_EQ(largestScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
  }
}

// The window's content as SDL's dummy driver holds it.
RgbPicture windowContent(std::uint32_t id) {
  SDL_Window* window = SDL_GetWindowFromID(id);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) {
    throw std::runtime_error("no window surface");
  }
  RgbPicture content;
  content.width = surface->w;
  content.height = surface->h;
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      Uint32 value = 0;
      std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
      Rgb rgb{};
      SDL_GetRGB(value, surface->format, &rgb.red, &rgb.green, &rgb.blue);
      content.pixels.push_back(rgb);
    }
  }
  SDL_UnlockSurface(surface);
  return content;
}

using SdlWindowTest = DesktopTest;

TEST_F(SdlWindowTest, OpensOneTitledWindowAndClosesIt) {
  SdlPlatform platform({null_.get(), null_.get()});
  EXPECT_EQ(platform.windowId(), 0U);
  ASSERT_TRUE(platform.openDisplay(pixels_));
  const std::uint32_t id = platform.windowId();
  SDL_Window* window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  // The title names the keys that take the plan out of the window.
  EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), kTitle);
  platform.notice("sheet saved: rug.pdf");
  EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), kTitle + " - sheet saved: rug.pdf");
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0U);
  // The dummy desktop is 1024 by 768: room for scale 1 only.
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);

  // A second open keeps the one window.
  ASSERT_TRUE(platform.openDisplay(pixels_));
  EXPECT_EQ(platform.windowId(), id);

  platform.closeDisplay();
  EXPECT_EQ(platform.windowId(), 0U);
  EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
  // Changes and a second close after closing are harmless, and it opens again.
  platform.displayChanged();
  platform.closeDisplay();
  EXPECT_TRUE(platform.openDisplay(pixels_));
  EXPECT_NE(platform.windowId(), 0U);
}

TEST_F(SdlWindowTest, WithoutAVideoDriverTheDisplayCannotBeProvided) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  SdlPlatform platform({null_.get(), null_.get()});
  EXPECT_FALSE(platform.openDisplay(pixels_));
  EXPECT_EQ(platform.windowId(), 0U);
  platform.displayChanged();
  platform.closeDisplay();
}

TEST_F(SdlWindowTest, ANoticeStandsInTheTitleForItsTimeAndThenGoes) {
  const auto window = SdlWindow::open(pixels_);
  ASSERT_NE(window, nullptr);
  SDL_Window* sdl = SDL_GetWindowFromID(window->id());
  EXPECT_EQ(window->updateNotice(), -1) << "no notice";
  window->showNotice("saved a.png", std::chrono::hours(1));
  EXPECT_EQ(std::string(SDL_GetWindowTitle(sdl)), kTitle + " - saved a.png");
  EXPECT_GT(window->updateNotice(), 0) << "the wait must end when the title is due back";
  EXPECT_EQ(std::string(SDL_GetWindowTitle(sdl)), kTitle + " - saved a.png");
  window->showNotice("saved b.png", std::chrono::seconds(0));
  EXPECT_EQ(window->updateNotice(), -1);
  EXPECT_EQ(std::string(SDL_GetWindowTitle(sdl)), kTitle);
}

TEST_F(SdlWindowTest, TheWindowShowsThePaletteColoursBeforeEveryKeyWait) {
  SdlPlatform platform({null_.get(), null_.get()});
  ASSERT_TRUE(platform.openDisplay(pixels_));
  // However the changes fall, the picture is complete when a key is waited
  // for.
  paintTestPattern(pixels_);
  platform.displayChanged();
  paintTestPattern(pixels_, 5);
  platform.displayChanged();
  push(textInput("k"));
  EXPECT_EQ(platform.waitKey(), Key::character('k'));

  EXPECT_EQ(pictureDifference(windowContent(platform.windowId()), pixels_), "");
}

TEST_F(SdlWindowTest, ALongDrawingIsShownWhileItIsDrawn) {
  SdlPlatform platform({null_.get(), null_.get()});
  ASSERT_TRUE(platform.openDisplay(pixels_));
  // Drawing and no key read: the window shows the drawing as it goes (the
  // test's own time limit ends a window that never does).
  pixels_[0] = 14;
  for (int i = 1; windowContent(platform.windowId()).at(0, 0) != StandardPalette[14]; ++i) {
    for (int change = 0; change < 1000; ++change) {
      pixels_[static_cast<std::size_t>(i % (kScreenWidth * kScreenHeight))] = 14;
      platform.displayChanged();
    }
  }
  EXPECT_EQ(windowContent(platform.windowId()).at(0, 0), StandardPalette[14]);
}

TEST_F(SdlWindowTest, AResizedWindowKeepsSquareWholePixelsInABlackBorder) {
  SdlPlatform platform({null_.get(), null_.get()});
  ASSERT_TRUE(platform.openDisplay(pixels_));
  pixels_.fill(15);
  pixels_[0] = 4;                                 // top-left pixel red
  pixels_[kScreenWidth * kScreenHeight - 1] = 1;  // bottom-right pixel blue
  platform.displayChanged();
  // 1400 by 1000 holds the picture twice over (1280 by 960), not more.
  SDL_SetWindowSize(SDL_GetWindowFromID(platform.windowId()), 1400, 1000);
  EXPECT_EQ(platform.keyIfReady(), std::nullopt);

  const RgbPicture shown = windowContent(platform.windowId());
  ASSERT_EQ(shown.width, 1400);
  ASSERT_EQ(shown.height, 1000);
  const Rgb black{0, 0, 0};
  const Rgb white{255, 255, 255};
  const int left = (1400 - 1280) / 2;
  const int top = (1000 - 960) / 2;
  // Border on every side.
  EXPECT_EQ(shown.at(left - 1, 500), black);
  EXPECT_EQ(shown.at(left + 1280, 500), black);
  EXPECT_EQ(shown.at(700, top - 1), black);
  EXPECT_EQ(shown.at(700, top + 960), black);
  EXPECT_EQ(shown.at(0, 0), black);
  // Each picture pixel is a 2 by 2 square.
  for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
    EXPECT_EQ(shown.at(left + dx, top + dy), StandardPalette[4]);
    EXPECT_EQ(shown.at(left + 1278 + dx, top + 958 + dy), StandardPalette[1]);
  }
  EXPECT_EQ(shown.at(left + 2, top), white);
  EXPECT_EQ(shown.at(left, top + 2), white);
  EXPECT_EQ(shown.at(left + 1277, top + 958), white);
}

// Where the picture sits in a window surface of the given size.
struct Placement {
  int scale, left, top;
};

Placement placementIn(int width, int height) {
  const int scale = largestScale(width, height);
  return {scale, (width - kScreenWidth * scale) / 2, (height - kScreenHeight * scale) / 2};
}

// Paints the whole window surface in a colour no palette entry has, so that
// whatever a present writes afterwards stands out.
constexpr Rgb kScribble{1, 2, 3};

void scribbleOver(std::uint32_t id) {
  SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(id));
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(
      SDL_FillRect(surface, nullptr,
                   SDL_MapRGB(surface->format, kScribble.red, kScribble.green, kScribble.blue)),
      0);
}

// A present rewrites the parts the drawing named as changed, and nothing
// else: a row changed but not named keeps what the surface held.
TEST_F(SdlWindowTest, APresentRewritesExactlyThePartsNamedAsChanged) {
  // Scales 1, 2 and 3.
  for (const auto& [width, height] : {std::pair{640, 480}, {1400, 1000}, {1950, 1460}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const auto window = SdlWindow::open(pixels_);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(SDL_GetWindowFromID(window->id()), width, height);
    paintTestPattern(pixels_);
    window->present();
    scribbleOver(window->id());

    // Two neighbouring rows and one far below change in every pixel, in
    // every colour; in a fourth row eleven pixels in the middle change,
    // from an odd column on; a fifth changes and is not named.
    const auto change = [&](int x, int y) {
      const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + x;
      pixels_[at] = static_cast<std::uint8_t>((pixels_[at] + 1 + x % 15) % 16);
    };
    for (const int y : {100, 101, 300, 400}) {
      for (int x = 0; x < kScreenWidth; ++x) {
        change(x, y);
      }
    }
    for (int x = 201; x < 212; ++x) {
      change(x, 50);
    }
    const PixelArea named[] = {
        {0, 100, kScreenWidth, 102}, {201, 50, 212, 51}, {0, 300, kScreenWidth, 301}};
    for (const PixelArea& area : named) {
      window->changed(area);
    }
    window->presentIfBehind();

    const RgbPicture shown = windowContent(window->id());
    ASSERT_EQ(shown.width, width);
    ASSERT_EQ(shown.height, height);
    const Placement at = placementIn(width, height);
    for (int y = 0; y < height; ++y) {
      const int row = (y - at.top) / at.scale;
      for (int x = 0; x < width; ++x) {
        const int column = (x - at.left) / at.scale;
        const bool inside =
            x >= at.left && y >= at.top && column < kScreenWidth && row < kScreenHeight;
        bool wasNamed = false;
        for (const PixelArea& area : named) {
          wasNamed = wasNamed || (column >= area.left && column < area.right && row >= area.top &&
                                  row < area.end);
        }
        const std::size_t pixel = static_cast<std::size_t>(row) * kScreenWidth + column;
        const Rgb expected = inside && wasNamed ? StandardPalette[pixels_[pixel]] : kScribble;
        ASSERT_EQ(shown.at(x, y), expected) << "at " << x << ", " << y;
      }
    }

    // Nothing named: a present leaves the surface as it is.
    scribbleOver(window->id());
    window->changed(PixelArea{});
    window->presentIfBehind();
    EXPECT_EQ(windowContent(window->id()).at(width / 2, height / 2), kScribble);
  }
}

// What a window surface of the given size shows when it is drawn whole:
// the picture at its scale, black around it.
void expectWholePicture(const RgbPicture& shown, const Framebuffer& pixels) {
  const Placement at = placementIn(shown.width, shown.height);
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const int column = (x - at.left) / at.scale;
      const int row = (y - at.top) / at.scale;
      const bool inside =
          x >= at.left && y >= at.top && column < kScreenWidth && row < kScreenHeight;
      const Rgb expected =
          inside ? StandardPalette[pixels[static_cast<std::size_t>(row) * kScreenWidth + column]]
                 : Rgb{0, 0, 0};
      ASSERT_EQ(shown.at(x, y), expected) << "at " << x << ", " << y;
    }
  }
}

TEST_F(SdlWindowTest, AWholePresentWritesEveryPixelOfTheSurface) {
  // Border on no side, on all four, only above and below, only left and
  // right.
  for (const auto& [width, height] :
       {std::pair{640, 480}, {1400, 1000}, {1280, 1000}, {1400, 960}, {1300, 700}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const auto window = SdlWindow::open(pixels_);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(SDL_GetWindowFromID(window->id()), width, height);
    paintTestPattern(pixels_, width);
    window->present();
    // Whatever stood in the surface (here a colour of no palette entry),
    // uncovering the window redraws it all.
    scribbleOver(window->id());
    window->present();
    const RgbPicture shown = windowContent(window->id());
    ASSERT_EQ(shown.width, width);
    ASSERT_EQ(shown.height, height);
    expectWholePicture(shown, pixels_);
  }
}

TEST_F(SdlWindowTest, APictureDrawnBeforeTheWindowOpensIsShownAtTheFirstKeyWait) {
  SdlPlatform platform({null_.get(), null_.get()});
  paintTestPattern(pixels_, 3);
  ASSERT_TRUE(platform.openDisplay(pixels_));
  // No change is reported: the picture is still behind.
  scribbleOver(platform.windowId());
  push(textInput("k"));
  EXPECT_EQ(platform.waitKey(), Key::character('k'));
  expectWholePicture(windowContent(platform.windowId()), pixels_);
}

TEST_F(SdlWindowTest, AfterAResizeThePresentOfAChangeDrawsTheNewSurfaceWhole) {
  const auto window = SdlWindow::open(pixels_);
  ASSERT_NE(window, nullptr);
  paintTestPattern(pixels_);
  window->changed();
  window->presentIfBehind();
  // Resized with no word to the window; then a single pixel changes.
  SDL_SetWindowSize(SDL_GetWindowFromID(window->id()), 1400, 1000);
  pixels_[5] = 13;
  window->changed();
  window->presentIfBehind();

  const RgbPicture shown = windowContent(window->id());
  ASSERT_EQ(shown.width, 1400);
  ASSERT_EQ(shown.height, 1000);
  ASSERT_EQ(placementIn(1400, 1000).scale, 2);
  expectWholePicture(shown, pixels_);
}

TEST_F(SdlWindowTest, SnapshotsAreNumberedPicturesOfTheOpenDisplay) {
  ScratchDirectory snapshots;
  setenv("VORTELL_SNAPSHOTS", snapshots.path().c_str(), 1);
  SdlPlatform platform({null_.get(), null_.get()});
  platform.lineInputBegins();  // on the text screen: no picture to take
  EXPECT_TRUE(std::filesystem::is_empty(snapshots.path()));

  ASSERT_TRUE(platform.openDisplay(pixels_));
  paintTestPattern(pixels_);
  platform.lineInputBegins();
  Framebuffer first = pixels_;
  paintTestPattern(pixels_, 7);
  platform.lineInputBegins();

  const auto one = readPng(snapshots.path() / "001.png");
  const auto two = readPng(snapshots.path() / "002.png");
  ASSERT_TRUE(one && two);
  EXPECT_EQ(pictureDifference(*one, first), "");
  EXPECT_EQ(pictureDifference(*two, pixels_), "");
  EXPECT_FALSE(std::filesystem::exists(snapshots.path() / "003.png"));
}

TEST_F(SdlWindowTest, PrintScreenAndF12SaveThePictureNameItInTheTitleAndAreNoKeys) {
  ScratchDirectory directory;
  WorkingDirectory inside(directory.path());
  SdlPlatform platform({null_.get(), null_.get()});
  ASSERT_TRUE(platform.openDisplay(pixels_));
  SDL_Window* window = SDL_GetWindowFromID(platform.windowId());
  EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), kTitle);
  paintTestPattern(pixels_, 3);
  push(keyDown(SDLK_PRINTSCREEN));
  push(keyDown(SDLK_F12));  // a second one within the same second
  push(textInput("z"));
  EXPECT_EQ(drainKeys(platform), std::vector<Key>{Key::character('z')});
  const std::string title = SDL_GetWindowTitle(window);
  EXPECT_TRUE(std::regex_match(
      title, std::regex("Vortell  \\(.*\\) - saved vortell-[0-9]{8}-[0-9]{6}-2\\.png")))
      << title;

  std::vector<std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
    saved.push_back(entry.path());
  }
  ASSERT_EQ(saved.size(), 2U) << "the second screenshot must not replace the first";
  const std::regex name("vortell-[0-9]{8}-[0-9]{6}(-2)?\\.png");
  for (const auto& path : saved) {
    EXPECT_TRUE(std::regex_match(path.filename().string(), name)) << path;
    const auto picture = readPng(path);
    ASSERT_TRUE(picture) << path;
    EXPECT_EQ(pictureDifference(*picture, pixels_), "");
  }
}

TEST_F(SdlWindowTest, ClosingTheWindowRemovesItAndEveryKeyReadIsClose) {
  struct Case {
    const char* name;
    bool quitEvent;
  };
  for (const Case c : {Case{"window close", false}, Case{"quit", true}}) {
    SCOPED_TRACE(c.name);
    SdlPlatform platform({null_.get(), null_.get()});
    ASSERT_TRUE(platform.openDisplay(pixels_));
    const std::uint32_t id = platform.windowId();
    if (c.quitEvent) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      push(quit);
    } else {
      push(windowEvent(id, SDL_WINDOWEVENT_CLOSE));
    }
    // A long drawing keeps taking the window's events: the window goes
    // before any key is read.
    const auto drawingEnds = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (platform.windowId() != 0 && std::chrono::steady_clock::now() < drawingEnds) {
      platform.displayChanged();
    }
    EXPECT_EQ(platform.windowId(), 0U);
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);

    EXPECT_EQ(platform.keyIfReady(), Key::close());
    EXPECT_EQ(platform.waitKey(), Key::close());
    platform.discardTypeAhead();
    EXPECT_EQ(platform.waitKey(), Key::close());
    // The program is ending: selecting the screen again opens no window.
    EXPECT_TRUE(platform.openDisplay(pixels_));
    EXPECT_EQ(platform.windowId(), 0U);
    platform.lineInputBegins();
    platform.closeDisplay();
  }
}

}  // namespace
}  // namespace vortell::test
