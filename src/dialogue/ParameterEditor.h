// ParameterEditor walks the weaver through the keep-or-change screens of a
// freshly loaded design, one parameter per screen and always in the same
// order: width, length, picks per inch, strip width, ratio, the number of
// colour segments with their sizes and colours, and the increment. On every
// screen ENTER (or 0) keeps the value shown and any other number replaces it.
// The segment sizes are asked for again until they total exactly 100 (a
// single-precision running total in index order), so the design leaves the
// editor with that invariant. A new segment count that is not a whole number
// from 1 to 500 is refused and asked for again.
// The editor prints through console and draws the palette on screen; both
// must outlive it.
#pragma once

#include <cstdint>
#include <string_view>

#include "design/RugDesign.h"
#include "services/Console.h"
#include "services/GraphicsScreen.h"

namespace vortell {

// Which way the segment sizes are reached: by choosing to change the kept
// count's sizes, or by typing a new count. The two ways differ in the
// heading and the error text of the size entry, and in the colour screen
// that follows.
enum class SegmentPath : std::uint8_t { KeptCount, NewCount };

class ParameterEditor {
 public:
  ParameterEditor(Console& console, GraphicsScreen& screen);

  // Every screen in order; returns when the increment screen is done, with
  // the sizes totalling 100 and an increment of 99 turned into 0.
  void editDesign(RugDesign& design);

  // One keep-or-change screen; an empty unitText prints no unit. Clears the
  // screen at the end.
  void editValue(std::string_view heading, std::string_view unitText, float& field);

  // The number of colour segments, then the sizes and colours it leads to.
  void editSegments(RugDesign& design);

  // Asks for every size until they total exactly 100.
  void enterSizes(RugDesign& design, SegmentPath path);

  // The 15 colour boxes and the number row under them.
  void showPalette();

  // Asks for every colour on row 14, at the screen as it stands.
  void enterColors(RugDesign& design);

  // The increment screen with its 99 rule; leaves the screen uncleared.
  void editIncrement(RugDesign& design);

 private:
  // Rows 12 to 14 of every keep-or-change screen: the keep hint, "OR" and
  // the prompt on row 14. Returns the typed number.
  float askKeepOrChange(std::string_view prompt);
  // Screen 6 until the typed count is kept or acceptable as a new one.
  float askSegmentCount(float currentCount);
  void editKeptSizes(RugDesign& design);
  void editKeptColors(RugDesign& design);
  void enterNewColors(RugDesign& design);
  void eraseKeepLines();

  Console& console_;
  GraphicsScreen& screen_;
};

}  // namespace vortell
