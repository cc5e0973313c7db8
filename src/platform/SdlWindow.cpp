/*
 * Shows a Framebuffer in an SDL window through a streaming texture. open builds the window,
 * renderer and texture and makes the first present. After that changed, presentIfDue and
 * presentIfBehind decide when present runs, using behind_ and lastPresent_, which present itself
 * updates. present converts palette indexes to ARGB for the rows that differ from shown_, uploads
 * them and redraws the whole window.
 */
#include "platform/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/Palette.h"

namespace vortell {
namespace {

constexpr auto kFrame = std::chrono::microseconds(1'000'000 / 60);
// A drawing operation takes a microsecond or less for the pieces of a weft
// picture and some tens for a whole-screen clear or scroll: looking at the
// clock every 16 changes keeps a present late by well under a frame.
constexpr int kChangesPerClockCheck = 16;
constexpr const char* kTitle = "Vortell";

// The palette as texture pixels (ARGB8888).
constexpr std::array<std::uint32_t, 16> kTexturePalette = [] {
  std::array<std::uint32_t, 16> colors{};
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const Rgb c = StandardPalette[i];
    // Alpha is always full, so a colour of red 0x12, green 0x34, blue 0x56 becomes 0xFF123456.
    colors[i] = 0xFF000000U | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) |
                std::uint32_t{c.blue};
  }
  return colors;
}();

// Prefers the usable bounds, which leave out areas the desktop reserves, then falls back to the
// full desktop mode, then to scale 1.
int desktopScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    return largestScale(usable.w, usable.h);
  }
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    return largestScale(mode.w, mode.h);
  }
  return 1;
}

}  // namespace

// Integer division rounds down: an area of 1920 by 1040 gives 3 across and 2 down, so 2. A smaller
// area than the picture gives 0, raised to 1.
int largestScale(int areaWidth, int areaHeight) {
  return std::max(1, std::min(areaWidth / kScreenWidth, areaHeight / kScreenHeight));
}

std::unique_ptr<SdlWindow> SdlWindow::open(const Framebuffer& pixels) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return nullptr;
  }
  // SDL reads this hint when a texture is created, so it has to come before SDL_CreateTexture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  const int scale = desktopScale();
  SDL_Window* window =
      SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                       kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  // Each step runs only if the one before succeeded, so a null texture stands for a failure of any
  // of the three.
  SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                                 SDL_TEXTUREACCESS_STREAMING,
                                                                 kScreenWidth, kScreenHeight)
                                             : nullptr;
  if (texture == nullptr || SDL_RenderSetLogicalSize(renderer, kScreenWidth, kScreenHeight) != 0 ||
      SDL_RenderSetIntegerScale(renderer, SDL_TRUE) != 0) {
    if (texture != nullptr) {
      SDL_DestroyTexture(texture);
    }
    if (renderer != nullptr) {
      SDL_DestroyRenderer(renderer);
    }
    if (window != nullptr) {
      SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_SetWindowMinimumSize(window, kScreenWidth, kScreenHeight);
  SDL_StartTextInput();
  // The constructor is private, so std::make_unique cannot call it. From here the object owns the
  // three handles, and its destructor releases them.
  std::unique_ptr<SdlWindow> opened(new SdlWindow(pixels, window, renderer, texture));
  opened->present();
  return opened;
}

SdlWindow::SdlWindow(const Framebuffer& pixels, SDL_Window* window, SDL_Renderer* renderer,
                     SDL_Texture* texture)
    : pixels_(pixels), window_(window), renderer_(renderer), texture_(texture) {}

SdlWindow::~SdlWindow() {
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::frameHasPassed() const { return Clock::now() - lastPresent_ >= kFrame; }

bool SdlWindow::changed() {
  behind_ = true;
  // Fifteen calls return here without reading the clock; the sixteenth resets the count and
  // checks. If the frame is not over yet, behind_ stays true, so a later call still presents the
  // change.
  if (++changesUnchecked_ < kChangesPerClockCheck) {
    return false;
  }
  changesUnchecked_ = 0;
  if (!frameHasPassed()) {
    return false;
  }
  present();
  return true;
}

void SdlWindow::presentIfDue() {
  if (behind_ && frameHasPassed()) {
    present();
  }
}

void SdlWindow::presentIfBehind() {
  if (behind_) {
    present();
  }
}

void SdlWindow::present() {
  constexpr auto kWidth = static_cast<std::size_t>(kScreenWidth);
  // Only the first call changes the size. Later calls keep the contents, which the upload below
  // relies on for unchanged rows.
  converted_.resize(kWidth * kScreenHeight);
  int first = kScreenHeight;
  int last = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kWidth;
    const std::uint8_t* source = pixels_.data() + at;
    // The first pass converts every row: shown_ starts as zeros and would match an all-zero
    // picture although nothing has been uploaded yet.
    if (textureFilled_ && std::memcmp(source, shown_.data() + at, kWidth) == 0) {
      continue;
    }
    std::memcpy(shown_.data() + at, source, kWidth);
    std::uint32_t* row = converted_.data() + at;
    for (std::size_t x = 0; x < kWidth; ++x) {
      row[x] = kTexturePalette[source[x] & 0x0F];
    }
    first = std::min(first, y);
    last = y;
  }
  if (last >= first) {
    // One band covers the first to the last changed row. If rows 10 and 20 changed, it starts at
    // 10 and is 11 high; rows 11 to 19 go along with the values converted earlier.
    const SDL_Rect band{0, first, kScreenWidth, last - first + 1};
    SDL_UpdateTexture(texture_, &band, converted_.data() + static_cast<std::size_t>(first) * kWidth,
                      kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
  }
  textureFilled_ = true;
  // The window is redrawn even when no row changed, because SDL does not keep the back buffer's
  // contents after a present.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  behind_ = false;
  lastPresent_ = Clock::now();
}

std::uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_); }

}  // namespace vortell
