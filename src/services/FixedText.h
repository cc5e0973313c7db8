// A short text held in a fixed buffer, so that formatting a number needs no
// heap.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vortell {

class NumberString {
 public:
  static constexpr std::size_t kCapacity = 32;

  void push_back(char c) {
    if (size_ < kCapacity) {
      data_[size_++] = c;
    }
  }
  std::string_view view() const { return {data_.data(), size_}; }
  operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)
  std::size_t size() const { return size_; }
  friend bool operator==(const NumberString& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, kCapacity> data_{};
  std::size_t size_ = 0;
};

}  // namespace vortell
