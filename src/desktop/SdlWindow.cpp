#include "desktop/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>

#include "desktop/WindowIcon.h"
#include "platform/ChangedColumns.h"
#include "platform/Palette.h"

namespace vortell {
namespace {

constexpr auto kFrame = std::chrono::microseconds(1'000'000 / 60);
// A drawing operation takes a microsecond or less for the pieces of a weft
// picture and some tens for a whole-screen clear or scroll: looking at the
// clock every 16 changes keeps a present late by well under a frame.
constexpr int kChangesPerClockCheck = 16;
// A whole present paints the surface in colour 0 first: the border's black.
static_assert(StandardPalette[0] == Rgb{0, 0, 0});
constexpr std::string_view kTitle = "Vortell";
// The keys that take the plan out of the window, named in its title.
constexpr std::string_view kKeys = "  (F9: weaver's sheet, F12 or Print Screen: picture)";
constexpr std::string_view kNoticeSeparator = " - ";
constexpr auto kWidth = static_cast<std::size_t>(kScreenWidth);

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

// Writes source columns [first, end), each scale times, as pixels of type
// Pixel.
template <typename Pixel>
void writeRow(const std::uint8_t* source, int first, int end, int scale,
              const std::array<std::uint32_t, 16>& colors, std::uint8_t* destination) {
  auto* out = reinterpret_cast<Pixel*>(destination);  // NOLINT: surface rows are aligned
  if (scale == 1) {
    for (int x = first; x < end; ++x) {
      *out++ = static_cast<Pixel>(colors[source[x] & 0x0F]);
    }
    return;
  }
  for (int x = first; x < end; ++x) {
    const auto value = static_cast<Pixel>(colors[source[x] & 0x0F]);
    for (int i = 0; i < scale; ++i) {
      *out++ = value;
    }
  }
}

constexpr bool kLittleEndian = SDL_BYTEORDER == SDL_LIL_ENDIAN;

// The same for four-byte pixels, two at a time: pairs holds every two
// colours side by side as they lie in memory, the first source column's
// in the low half (see SdlWindow::takeSurface).
void writeRow32(const std::uint8_t* source, int first, int end, int scale,
                const std::array<std::uint64_t, 256>& pairs, std::uint8_t* out) {
  const auto pair = [&](std::uint8_t a, std::uint8_t b) {
    return pairs[static_cast<std::size_t>((a & 0x0F) | ((b & 0x0F) << 4))];
  };
  int x = first;
  if (scale == 1) {
    // Eight source pixels a load, two a pair.
    for (; x + 7 < end; x += 8) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, source + x, sizeof eight);
      std::array<std::uint64_t, 4> twos{};
      for (std::size_t i = 0; i < twos.size(); ++i) {
        // Where the pair's first byte (its lower address) lies in the word;
        // the second byte's four bits go above the first's.
        const int shift = kLittleEndian ? 16 * static_cast<int>(i) : 56 - 16 * static_cast<int>(i);
        const int secondShift = kLittleEndian ? shift + 4 : shift - 12;
        twos[i] = pairs[((eight >> shift) & 0x0F) | ((eight >> secondShift) & 0xF0)];
      }
      std::memcpy(out, twos.data(), sizeof twos);
      out += sizeof twos;
    }
    for (; x + 1 < end; x += 2) {
      const std::uint64_t two = pair(source[x], source[x + 1]);
      std::memcpy(out, &two, sizeof two);
      out += sizeof two;
    }
    if (x < end) {
      // The low half of a pair is its first colour.
      const std::uint64_t two = pair(source[x], source[x]);
      std::memcpy(out, &two, sizeof(std::uint32_t));
    }
    return;
  }
  for (; x < end; ++x) {
    const std::uint64_t two = pair(source[x], source[x]);
    int i = 0;
    for (; i + 1 < scale; i += 2) {
      std::memcpy(out, &two, sizeof two);
      out += sizeof two;
    }
    if (i < scale) {
      std::memcpy(out, &two, sizeof(std::uint32_t));
      out += sizeof(std::uint32_t);
    }
  }
}

// The same for three-byte pixels, stored as SDL stores them.
void writeRow24(const std::uint8_t* source, int first, int end, int scale,
                const std::array<std::uint32_t, 16>& colors, std::uint8_t* out) {
  for (int x = first; x < end; ++x) {
    const std::uint32_t value = colors[source[x] & 0x0F];
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    const std::array<std::uint8_t, 3> bytes{static_cast<std::uint8_t>(value),
                                            static_cast<std::uint8_t>(value >> 8),
                                            static_cast<std::uint8_t>(value >> 16)};
#else
    const std::array<std::uint8_t, 3> bytes{static_cast<std::uint8_t>(value >> 16),
                                            static_cast<std::uint8_t>(value >> 8),
                                            static_cast<std::uint8_t>(value)};
#endif
    for (int i = 0; i < scale; ++i) {
      std::memcpy(out, bytes.data(), bytes.size());
      out += bytes.size();
    }
  }
}

// Whether the video driver draws into memory only, showing nobody.
bool drawsIntoMemoryOnly(std::string_view driver) {
  return driver == "dummy" || driver == "offscreen";
}

// Whether the video driver shows its windows to somebody: the drivers that
// draw into memory only count when SDL_VIDEODRIVER names them (tests, runs
// without a display).
bool showsAnything(const char* driver) {
  if (driver == nullptr) {
    return false;
  }
  const std::string_view name = driver;
  if (!drawsIntoMemoryOnly(name)) {
    return true;
  }
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked != nullptr && std::string_view(asked).find(name) != std::string_view::npos;
}

// Without XDG_RUNTIME_DIR (and no absolute WAYLAND_DISPLAY) no Wayland
// compositor can be reached, and trying only puts the Wayland library's own
// complaint on the terminal before the program can say anything. SDL then
// tries its other drivers in their usual order. A driver named by the user
// (SDL_VIDEODRIVER) decides as always.
void leaveOutUnreachableWayland() {
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr || SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) {
    return;
  }
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  const char* display = SDL_getenv("WAYLAND_DISPLAY");
  if ((runtime != nullptr && *runtime != '\0') || (display != nullptr && display[0] == '/')) {
    return;
  }
  std::string others;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (name != "wayland") {
      others += others.empty() ? "" : ",";
      others += name;
    }
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
}

// Gives the window the program's icon, the picture the desktop's menu shows.
void setIcon(SDL_Window* window) {
  // SDL copies the pixels; the surface only lends them the table.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(kWindowIcon.argb),  // NOLINT: read only
      kWindowIcon.width, kWindowIcon.height, 32, kWindowIcon.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon != nullptr) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
}

}  // namespace

std::string windowTitle(std::string_view notice) {
  std::string title(kTitle);
  title += kKeys;
  if (!notice.empty()) {
    title += kNoticeSeparator;
    title += notice;
  }
  return title;
}

int largestScale(int areaWidth, int areaHeight) {
  return std::max(1, std::min(areaWidth / kScreenWidth, areaHeight / kScreenHeight));
}

std::unique_ptr<SdlWindow> SdlWindow::open(const Framebuffer& pixels) {
  leaveOutUnreachableWayland();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return nullptr;
  }
  if (!showsAnything(SDL_GetCurrentVideoDriver())) {
    // With no display reachable SDL falls back on a driver that shows
    // nobody anything: that is no display, unless it was asked for.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  const int scale = desktopScale();
  // The picture is drawn into the window's own software surface; without
  // this SDL opens a hidden GL context to test for an acceleration that the
  // surface never uses (tens of megabytes and a thread pool with Mesa). A
  // user's SDL_FRAMEBUFFER_ACCELERATION still decides.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_Window* window =
      SDL_CreateWindow(windowTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window == nullptr || SDL_GetWindowSurface(window) == nullptr) {
    // Without a surface to draw into there is no picture to show.
    if (window != nullptr) {
      SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kScreenWidth, kScreenHeight);
  setIcon(window);
  SDL_StartTextInput();
  // Nothing is presented yet: the first present, before the first key wait
  // at the latest, draws the window whole, so a black window put on the
  // screen first would only delay the first picture.
  return std::unique_ptr<SdlWindow>(new SdlWindow(pixels, window));
}

SdlWindow::SdlWindow(const Framebuffer& pixels, SDL_Window* window)
    : pixels_(pixels),
      window_(window),
      eventDescriptor_(displayConnection(window)),
      // Nothing is shown yet; the first frame is counted from the opening, so
      // that the start of a drawing is not put on the screen on its own.
      behind_(true),
      lastPresent_(Clock::now()) {
  // The drivers that show nothing make no events of their own either; any
  // other without a descriptor is looked at now and then.
  showsNobody_ = drawsIntoMemoryOnly(SDL_GetCurrentVideoDriver());
  eventsNeedPolling_ = eventDescriptor_ < 0 && !showsNobody_;
}

void SdlWindow::showNotice(std::string_view notice, Clock::duration shownFor) {
  SDL_SetWindowTitle(window_, windowTitle(notice).c_str());
  noticeShown_ = true;
  noticeEnds_ = Clock::now() + shownFor;
}

void SdlWindow::showStandingNotice(std::string_view text) {
  standing_ = text;
  if (!noticeShown_) {
    SDL_SetWindowTitle(window_, windowTitle(standing_).c_str());
  }
}

int SdlWindow::updateNotice() {
  if (!noticeShown_) {
    return -1;
  }
  const auto left = noticeEnds_ - Clock::now();
  if (left <= Clock::duration::zero()) {
    SDL_SetWindowTitle(window_, windowTitle(standing_).c_str());
    noticeShown_ = false;
    return -1;
  }
  // Rounded up, so that the wait does not end just before the time.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

SdlWindow::~SdlWindow() {
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::frameHasPassed() const { return Clock::now() - lastPresent_ >= kFrame; }

bool SdlWindow::changed(const PixelArea& area) {
  const auto left = static_cast<std::int16_t>(std::max(area.left, 0));
  const auto right = static_cast<std::int16_t>(std::min(area.right, kScreenWidth));
  if (left < right) {
    for (int y = std::max(area.top, 0); y < std::min(area.end, kScreenHeight); ++y) {
      RowChange& row = rowChanges_[static_cast<std::size_t>(y)];
      row.begin = std::min(row.begin, left);
      row.end = std::max(row.end, right);
    }
  }
  behind_ = true;
  if (++changesUnchecked_ < kChangesPerClockCheck) {
    return false;
  }
  changesUnchecked_ = 0;
  if (!frameHasPassed()) {
    return false;
  }
  show(false);
  return true;
}

void SdlWindow::presentIfDue() {
  if (behind_ && frameHasPassed()) {
    show(false);
  }
}

void SdlWindow::presentIfBehind() {
  if (behind_) {
    show(false);
  }
}

void SdlWindow::present() { show(true); }

bool SdlWindow::takeSurface(bool& isNew) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0 ||
      surface->format->BytesPerPixel < 1 || surface->format->BytesPerPixel > 4) {
    surface_ = nullptr;
    return false;
  }
  isNew = surface != surface_ || surface->pixels != surfacePixels_ || surface->w != surfaceWidth_ ||
          surface->h != surfaceHeight_;
  if (!isNew) {
    return true;
  }
  surface_ = surface;
  surfacePixels_ = surface->pixels;
  surfaceWidth_ = surface->w;
  surfaceHeight_ = surface->h;
  scale_ = largestScale(surface->w, surface->h);
  left_ = (surface->w - kScreenWidth * scale_) / 2;
  top_ = (surface->h - kScreenHeight * scale_) / 2;
  // A surface smaller than the picture means scale 1: it shows the middle.
  firstColumn_ = std::max(0, -left_);
  endColumn_ = std::min(kScreenWidth, (surface->w - left_) / scale_);
  firstRow_ = std::max(0, -top_);
  endRow_ = std::min(kScreenHeight, (surface->h - top_) / scale_);
  for (std::size_t i = 0; i < colors_.size(); ++i) {
    const Rgb c = StandardPalette[i];
    colors_[i] = SDL_MapRGB(surface->format, c.red, c.green, c.blue);
  }
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    const std::array<std::uint32_t, 2> two{colors_[i & 0x0F], colors_[i >> 4]};
    std::memcpy(&pairs_[i], two.data(), sizeof pairs_[i]);
  }
  return true;
}

void SdlWindow::drawRow(int y, int first, int end) {
  first = std::max(first, firstColumn_);
  end = std::min(end, endColumn_);
  if (y < firstRow_ || y >= endRow_ || first >= end) {
    return;
  }
  const int bytesPerPixel = surface_->format->BytesPerPixel;
  const std::uint8_t* source = pixels_.data() + static_cast<std::size_t>(y) * kWidth;
  std::uint8_t* row = static_cast<std::uint8_t*>(surface_->pixels) +
                      static_cast<std::ptrdiff_t>(top_ + y * scale_) * surface_->pitch +
                      static_cast<std::ptrdiff_t>(left_ + first * scale_) * bytesPerPixel;
  switch (bytesPerPixel) {
    case 1:
      writeRow<std::uint8_t>(source, first, end, scale_, colors_, row);
      break;
    case 2:
      writeRow<std::uint16_t>(source, first, end, scale_, colors_, row);
      break;
    case 3:
      writeRow24(source, first, end, scale_, colors_, row);
      break;
    default:
      writeRow32(source, first, end, scale_, pairs_, row);
      break;
  }
  const auto rowBytes =
      static_cast<std::size_t>(end - first) * static_cast<std::size_t>(scale_ * bytesPerPixel);
  for (int i = 1; i < scale_; ++i) {
    std::memcpy(row + static_cast<std::ptrdiff_t>(i) * surface_->pitch, row, rowBytes);
  }
}

std::optional<SDL_Rect> SdlWindow::drawChanges(bool whole) {
  // A row of black: what a whole present's fill left in every row.
  static constexpr std::array<std::uint8_t, kWidth> kBlackRow{};
  int first = kScreenHeight;
  int last = -1;
  int firstColumn = kScreenWidth;
  int endColumn = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    RowChange& changes = rowChanges_[static_cast<std::size_t>(y)];
    int begin = changes.begin;
    int end = changes.end;
    changes = RowChange{};
    const std::uint8_t* source = pixels_.data() + static_cast<std::size_t>(y) * kWidth;
    if (whole) {
      // After the fill, only from the row's first pixel that is not black
      // to its last.
      if (std::memcmp(source, kBlackRow.data(), kWidth) == 0) {
        continue;
      }
      std::tie(begin, end) = changedColumns(source, kBlackRow.data());
    }
    if (begin >= end) {
      continue;
    }
    drawRow(y, begin, end);
    first = std::min(first, y);
    last = y;
    firstColumn = std::min(firstColumn, begin);
    endColumn = std::max(endColumn, end);
  }
  if (last < first) {
    return std::nullopt;
  }
  const int bandTop = std::max(0, top_ + first * scale_);
  const int bandEnd = std::min(surfaceHeight_, top_ + (last + 1) * scale_);
  const int bandLeft = std::max(0, left_ + firstColumn * scale_);
  const int bandRight = std::min(surfaceWidth_, left_ + endColumn * scale_);
  if (bandEnd <= bandTop || bandRight <= bandLeft) {
    return std::nullopt;  // the changes lie outside a window smaller than the picture
  }
  return SDL_Rect{bandLeft, bandTop, bandRight - bandLeft, bandEnd - bandTop};
}

bool SdlWindow::show(bool whole) {
  lastPresent_ = Clock::now();
  bool isNew = false;
  if (!takeSurface(isNew)) {
    // Nothing to draw into now: the picture stays behind, and the next
    // surface is drawn whole.
    surfaceFilled_ = false;
    return false;
  }
  whole = whole || isNew || !surfaceFilled_;
  if (whole) {
    // The whole surface black, border and picture, with one fill; then in
    // every row the stretch from its first pixel that is not black to its
    // last. Black is the palette's colour 0.
    SDL_FillRect(surface_, nullptr, colors_[0]);
  }
  const bool locked = SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) == 0;
  const std::optional<SDL_Rect> band = drawChanges(whole);
  if (locked) {
    SDL_UnlockSurface(surface_);
  }
  surfaceFilled_ = true;
  int updated = 0;
  if (whole) {
    updated = SDL_UpdateWindowSurface(window_);
  } else if (band) {
    updated = SDL_UpdateWindowSurfaceRects(window_, &*band, 1);
  }
  if (updated != 0) {
    // The screen did not take it: draw everything again next time.
    surface_ = nullptr;
    surfaceFilled_ = false;
    return false;
  }
  behind_ = false;
  return true;
}

std::uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_); }

}  // namespace vortell
