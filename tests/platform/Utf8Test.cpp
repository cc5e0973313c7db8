// The one UTF-8 rule the program reads the terminal's and the window's text
// with: whole characters, their lengths, and what is no character.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "platform/Cp437.h"

namespace vortell {
namespace {

// Each case makes one decodeUtf8 call at the start of its bytes and expects a whole character, a
// cut-short one, or a malformed byte.
TEST(Utf8, OneCharacterAtATime) {
  struct Case {
    const char* name;
    std::string_view bytes;
    std::optional<char32_t> codePoint;
    // Malformed input counts one byte, however long the sequence claims to be: E0 80 AF gives 1,
    // not 3. Cut-short input counts 0, since E2 95 could still become U+2554 with 94.
    std::size_t length;
    bool cutShort;
  };
  for (const Case& c : {
           // A hex escape takes in all hex digits after it, so "\x80" and "a" stay separate
           // literals; z is none and may follow \xA9 directly.
           Case{"ASCII, the rest left", "ab", U'a', 1, false},
           Case{"two bytes", "\xC3\xA9z", U'\u00E9', 2, false},
           Case{"three bytes", "\xE2\x95\x94", U'\u2554', 3, false},
           Case{"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4, false},
           Case{"cut short", "\xE2\x95", std::nullopt, 0, true},
           Case{"a stray continuation byte",
                "\x80"
                "a",
                std::nullopt, 1, false},
           Case{"a lead byte followed by no continuation",
                "\xC3"
                "a",
                std::nullopt, 1, false},
           Case{"overlong", "\xC0\xAF", std::nullopt, 1, false},
           Case{"overlong in three", "\xE0\x80\xAF", std::nullopt, 1, false},
           Case{"a surrogate", "\xED\xA0\x80", std::nullopt, 1, false},
           Case{"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt, 1, false},
           Case{"no lead byte at all", "\xFF", std::nullopt, 1, false},
       }) {
    SCOPED_TRACE(c.name);
    const Utf8Character got = decodeUtf8(c.bytes);
    EXPECT_EQ(got.codePoint, c.codePoint);
    EXPECT_EQ(got.length, c.length);
    EXPECT_EQ(got.cutShort, c.cutShort);
  }
}

}  // namespace
}  // namespace vortell
