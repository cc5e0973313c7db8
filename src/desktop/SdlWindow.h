// SdlWindow shows the 640 by 480 picture in a window of its own, titled
// "Vortell" with the keys that take the plan out of it: opened at the
// largest whole-number scale that fits the desktop, resizable, the picture
// always in square pixels at a whole-number scale, centred with a black
// border, in the colours of StandardPalette.
//
// Drawing tells the window after every operation; presenting each time would
// cost a screen refresh per box, so the window presents at most once per
// display frame (1/60 s) and otherwise remembers that the picture is behind.
// Even reading the clock costs as much as drawing a small box, so the clock
// is read only every few changes. The owner presents whatever is behind
// before it waits for a key and before the window closes.
//
// The picture is drawn straight into the window's surface, scaled; the
// window makes nothing at its own size beyond what SDL holds. Opening it
// draws nothing: the first present draws the surface whole, as does a
// present after the surface was replaced or the window uncovered: all of
// it black with one fill, then in each row the pixels from its first that
// is not black to its last (an editing screen is mostly black). Any other
// present writes and puts on the screen only the rows that changed since
// the last one, as
// the drawing names them (changed with rows): a typical present touches a
// small part of the window, and the window keeps no copy of the picture.
//
// A notice (a file saved, say) can stand in the title for a while after the
// program's name; the picture itself never shows it. The owner asks how long
// the notice has left, so that its wait ends when the title is due back.
// A standing notice (the plain words for a report) stays in the title until
// the window goes; a passing notice stands in its place while it lasts.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Platform.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace vortell {

// The largest whole-number scale at which the picture fits an area of the
// given size; at least 1.
int largestScale(int areaWidth, int areaHeight);

// The window's title: the program's name and the keys that take the plan
// out of the window, and a notice after them if any.
std::string windowTitle(std::string_view notice = {});

// The connection to the display that window lives on, for waiting on its
// events (see SdlWindow::eventDescriptor); -1 when SDL does not say.
int displayConnection(SDL_Window* window);

class SdlWindow {
 public:
  // Opens the window showing pixels, which must outlive it; nothing when
  // SDL cannot provide a display.
  static std::unique_ptr<SdlWindow> open(const Framebuffer& pixels);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The pixels in area have changed (all of them where no area is given):
  // presents when a frame has passed since the last present; returns
  // whether it presented.
  bool changed(const PixelArea& area = {0, 0, kScreenWidth, kScreenHeight});
  // Presents when the picture is behind and a frame has passed.
  void presentIfDue();
  // Presents when the picture is behind.
  void presentIfBehind();
  // Redraws the whole window now (it was uncovered or resized).
  void present();

  std::uint32_t id() const;
  // The descriptor of the connection to the display, readable when events
  // are waiting; -1 when there is none to wait on (see eventsNeedPolling).
  int eventDescriptor() const { return eventDescriptor_; }
  // True when the display's events can only be looked for now and then:
  // it has no descriptor of its own but does make events.
  bool eventsNeedPolling() const { return eventsNeedPolling_; }
  // True when the window lives in memory only (SDL's dummy and offscreen
  // drivers, named in SDL_VIDEODRIVER): nobody sees it or types into it.
  bool showsNobody() const { return showsNobody_; }

  using Clock = std::chrono::steady_clock;
  // Shows the notice after the title's keys for the given time.
  void showNotice(std::string_view notice, Clock::duration shownFor);
  // Puts the plain title back once the notice's time is over; returns the
  // milliseconds it has left, or -1 when no notice stands.
  int updateNotice();
  // Shows text after the title's keys from now on.
  void showStandingNotice(std::string_view text);

 private:
  SdlWindow(const Framebuffer& pixels, SDL_Window* window);
  bool frameHasPassed() const;
  // Brings the window up to date: the changed rows, or with whole everything
  // including the border. Returns false when the window has no surface.
  bool show(bool whole);
  // Takes the window's current surface, which SDL replaces when the window
  // changes size; returns false when there is none. A new surface is cleared
  // and must be drawn whole.
  bool takeSurface(bool& isNew);
  // Writes columns [first, end) of picture row y into the surface, scaled.
  void drawRow(int y, int first, int end);
  // Writes the rows that changed since they were last drawn (whole: every
  // row, over a black surface) and returns the part of the surface that
  // holds them; nothing when none is visible.
  std::optional<SDL_Rect> drawChanges(bool whole);

  const Framebuffer& pixels_;
  SDL_Window* window_;
  int eventDescriptor_ = -1;
  bool eventsNeedPolling_ = false;
  bool showsNobody_ = false;
  bool noticeShown_ = false;
  std::string standing_;
  Clock::time_point noticeEnds_{};
  // The surface drawn into and where the picture sits in it; the surface is
  // only compared with SDL's current one, never used before that.
  SDL_Surface* surface_ = nullptr;
  void* surfacePixels_ = nullptr;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  int scale_ = 1;
  int left_ = 0;
  int top_ = 0;
  // The visible part of the picture: all of it unless the window is smaller.
  int firstColumn_ = 0;
  int endColumn_ = kScreenWidth;
  int firstRow_ = 0;
  int endRow_ = kScreenHeight;
  // The palette in the surface's pixel format.
  std::array<std::uint32_t, 16> colors_{};
  // Every two colours side by side, for four-byte pixels: the first in the
  // low four bits of the index.
  std::array<std::uint64_t, 256> pairs_{};
  // The pixels the surface shows, so that a present redraws only the rows
  // that changed; meaningless while surfaceFilled_ is false.
  // In each row of the picture, the columns [begin, end) changed since the
  // row was last drawn into the surface; none where begin >= end.
  struct RowChange {
    std::int16_t begin = kScreenWidth;
    std::int16_t end = 0;
  };
  std::array<RowChange, kScreenHeight> rowChanges_{};
  bool surfaceFilled_ = false;
  bool behind_ = false;
  int changesUnchecked_ = 0;
  Clock::time_point lastPresent_{};
};

}  // namespace vortell
