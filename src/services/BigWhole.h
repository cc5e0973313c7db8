// BigWhole is a whole number of up to 384 bits for the exact conversions
// between singles and decimal text: multiplied and divided by 32-bit
// factors, its bits read one at a time. Enough for any single's exact value
// times the power of ten that makes it whole (at most 2^24 * 5^149) and for
// a 19-digit mantissa times 2^220; least significant 32-bit limb first.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>

namespace vortell {

class BigWhole {
 public:
  explicit BigWhole(std::uint64_t value) {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    size_ = limbs_[1] != 0 ? 2 : 1;
  }

  // REQUIRES: the product fits 384 bits.
  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) {
      assert(size_ < static_cast<int>(limbs_.size()));
      limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }
  }
  // Divides by divisor and returns the remainder. REQUIRES: divisor > 0.
  std::uint32_t divide(std::uint32_t divisor) {
    assert(divisor > 0);
    std::uint64_t rest = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const std::uint64_t part = (rest << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(part / divisor);
      rest = part % divisor;
    }
    while (size_ > 1 && limbs_[size_ - 1] == 0) {
      --size_;
    }
    return static_cast<std::uint32_t>(rest);
  }
  bool isZero() const { return size_ == 1 && limbs_[0] == 0; }

  int bitLength() const { return 32 * (size_ - 1) + (32 - std::countl_zero(limbs_[size_ - 1])); }
  bool bit(int position) const {
    const int limb = position / 32;
    return limb < size_ && ((limbs_[limb] >> (position % 32)) & 1) != 0;
  }
  // Whether any bit below position is set.
  bool anyBelow(int position) const {
    for (int i = 0; i < position / 32; ++i) {
      if (limbs_[i] != 0) {
        return true;
      }
    }
    const int rest = position % 32;
    return rest != 0 && (limbs_[position / 32] & ((std::uint32_t{1} << rest) - 1)) != 0;
  }

 private:
  std::array<std::uint32_t, 12> limbs_{};
  int size_ = 1;
};

}  // namespace vortell
