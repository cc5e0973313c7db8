/*
 * Plays a scripted keyboard into the program and records what it writes, draws and asks for. Keys
 * and pauses sit in one queue: push, type, press and pause fill its back, and waitKey takes from
 * its front. Before it takes a key, waitKey copies the columns named through areaChanged from the
 * live framebuffer to a private copy and compares the two. openDisplay must come before
 * areaChanged, as it sizes the table of named columns.
 */
#include "support/FakePlatform.h"

#include <algorithm>

namespace vortell::test {

void FakePlatform::push(Key key) { script_.push_back({false, key}); }

void FakePlatform::type(std::string_view text) {
  for (char c : text) push(Key::character(static_cast<std::uint8_t>(c)));
}

void FakePlatform::press(SpecialKey key) { push(Key::of(key)); }

void FakePlatform::pause() { script_.push_back({true, Key{}}); }

std::size_t FakePlatform::keysLeft() const {
  return static_cast<std::size_t>(
      std::count_if(script_.begin(), script_.end(), [](const Entry& e) { return !e.isPause; }));
}

std::vector<std::string> FakePlatform::textScreenLines() const {
  std::vector<std::string> lines;
  std::string_view rest = textScreen_;
  // Text that ends in "\r\n" gives a last empty line, and an empty screen gives one empty line, so
  // the result always has an element.
  for (;;) {
    const auto end = rest.find("\r\n");
    if (end == std::string_view::npos) {
      lines.emplace_back(rest);
      return lines;
    }
    lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + 2);
  }
}

void FakePlatform::textClear() {
  textScreen_.clear();
  ++textClears_;
}

void FakePlatform::textWrite(std::string_view cp437) { textScreen_.append(cp437); }

void FakePlatform::writeStandardOutput(std::string_view bytes) { standardOutput_.append(bytes); }

bool FakePlatform::openDisplay(const Framebuffer& pixels) {
  if (!displayAvailable_) return false;
  display_ = &pixels;
  shown_.reset();  // drawn whole at the first key wait
  // Each row starts as the empty span from kScreenWidth to 0, so that min and max in areaChanged
  // take the first area's columns unchanged.
  named_.assign(kScreenHeight, {kScreenWidth, 0});
  displayOpen_ = true;
  ++displayOpens_;
  return true;
}

void FakePlatform::closeDisplay() {
  displayOpen_ = false;
  ++displayCloses_;
}

void FakePlatform::lineInputBegins() {
  ++lineInputs_;
  if (!recordPromptScreens_) return;
  PromptScreen shot;
  shot.graphics = displayOpen_;
  if (displayOpen_) {
    shot.pixels = std::make_unique<Framebuffer>(*display_);
  } else {
    shot.text = textScreen_;
  }
  promptScreens_.push_back(std::move(shot));
}

Interruption FakePlatform::interruption() {
  ++interruptionChecks_;
  // A call number of 0 means no interruption; with 3, the first two checks return None and the
  // third and later ones interruption_.
  return interruptAt_ > 0 && interruptionChecks_ >= interruptAt_ ? interruption_
                                                                 : Interruption::None;
}

void FakePlatform::displayChanged() { areaChanged({0, 0, kScreenWidth, kScreenHeight}); }

void FakePlatform::areaChanged(const PixelArea& area) {
  ++displayChanges_;
  // An empty area still counts as a change but names no columns.
  if (area.empty()) return;
  for (int y = std::max(area.top, 0); y < std::min(area.end, kScreenHeight); ++y) {
    // A row keeps one span: after columns 10 to 20 and 50 to 60 it is 10 to 60, and the columns
    // between count as named.
    auto& [first, end] = named_[static_cast<std::size_t>(y)];
    first = std::min(first, std::max(area.left, 0));
    end = std::max(end, std::min(area.right, kScreenWidth));
  }
}

void FakePlatform::showNamedRows() {
  if (!displayOpen_ || display_ == nullptr) return;
  if (shown_ == nullptr) {
    shown_ = std::make_unique<Framebuffer>(*display_);
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    const auto at = static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    auto& [first, end] = named_[static_cast<std::size_t>(y)];
    if (first < end) {
      std::copy(display_->begin() + at + first, display_->begin() + at + end,
                shown_->begin() + at + first);
    }
    first = kScreenWidth;
    end = 0;
    // The whole row is compared, not just its span. A stale row stays stale in shown_, so it
    // counts again at each wait until its columns are named.
    if (!std::equal(display_->begin() + at, display_->begin() + at + kScreenWidth,
                    shown_->begin() + at)) {
      ++staleRowsShown_;
    }
  }
}

Key FakePlatform::waitKey() {
  ++keyWaits_;
  showNamedRows();
  // The hook runs before the key is taken, so keysLeft() still includes that key.
  if (waitKeyHook_) waitKeyHook_(*this);
  while (!script_.empty() && script_.front().isPause) script_.pop_front();
  if (script_.empty()) return Key::endOfInput();
  const Key key = script_.front().key;
  script_.pop_front();
  return key;
}

// The pause itself stays in the queue until waitKey skips it, so a second call before then drops
// nothing more.
void FakePlatform::discardTypeAhead() {
  ++typeAheadDiscards_;
  while (!script_.empty() && !script_.front().isPause) script_.pop_front();
}

}  // namespace vortell::test
