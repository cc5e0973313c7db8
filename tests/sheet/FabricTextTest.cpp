// The weaver's fabrics in the sheet's words: names as the pages print them,
// the lines of fabric on hand, and the cutting list's fabric column.
#include <gtest/gtest.h>

#include <string>

#include "plan/StripPlan.h"
#include "sheet/CuttingList.h"
#include "sheet/CuttingListCsv.h"
#include "sheet/FabricText.h"
#include "support/ExampleDesign.h"

namespace vortell {
namespace {

// Checks the same fabric names on their two ways out. Text for the pages is folded to plain
// letters, with one question mark for a character that has no such form, while the CSV keeps the
// name as typed. Fabrics and stock are both looked up by colour number, and a colour without a
// named fabric falls back to its palette name.
TEST(FabricText, NamesAsThePagesPrintThem) {
  EXPECT_EQ(printableText("old jeans"), "old jeans");
  EXPECT_EQ(printableText("Blåbär ÆØ Straße"), "Blabar AEO Strasse");
  EXPECT_EQ(printableText("ÀÿÞ"), "AyTH");
  EXPECT_EQ(printableText("日本 €"), "?? ?");

  WeaversFabrics fabrics;
  fabrics[4] = WeaversFabric{"red flannel", 54, 108};
  EXPECT_EQ(colourNameOf(4, fabrics), "red flannel");
  EXPECT_EQ(colourNameOf(1, fabrics), "blue");
  EXPECT_EQ(colourTitle(4, fabrics), "4 red: red flannel");
  EXPECT_EQ(colourTitle(14, fabrics), "14 yellow");
}

TEST(FabricText, OnHandLinesSayEnoughOrWhereItRunsOut) {
  WeaversFabrics fabrics;
  fabrics[4] = WeaversFabric{"red flannel", std::nullopt, 108};
  ColoursOnHand onHand;
  // In inches: on hand, needed, the strip where it runs out, and what to buy. For yellow 180 - 36
  // = 144, printed as 4.00 yd. Metres round up: 36 in is 0.9144 m, shown as 0.92.
  onHand[4] = ColourOnHand{108, 72, 0, 0};
  onHand[14] = ColourOnHand{36, 180, 101, 144};
  const std::vector<std::string> lines = onHandLines(onHand, fabrics, LengthFormat(Units::Inches));
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0],
            "4 red: red flannel: 3.00 yd (2.75 m) on hand, 2.00 yd (1.83 m) needed: enough");
  EXPECT_EQ(lines[1],
            "14 yellow: 1.00 yd (0.92 m) on hand, 5.00 yd (4.58 m) needed: short; it runs out at "
            "strip 101 (cutting in the sheet's order); buy 4.00 yd (3.66 m) more");
  EXPECT_EQ(shortColoursLine(onHand, fabrics),
            "Short of fabric: 14 yellow (see the fabric on hand below).");
  // A colour with no stock entered is not counted as short, so the warning vanishes altogether.
  onHand[14].reset();
  EXPECT_EQ(shortColoursLine(onHand, fabrics), "");
}

TEST(FabricText, TheCuttingListNamesEachRowsFabric) {
  const RugDesign design = test::exampleDesign();
  const CuttingList list = cuttingListOf(design, *planStrips(design));
  // Without a fabric named, the table is as it always was.
  const std::string plain = cuttingListCsv(list);
  EXPECT_EQ(plain.substr(0, plain.find("\r\n")), kCuttingListCsvHeader);

  WeaversFabrics fabrics;
  fabrics[1] = WeaversFabric{"old \"Levi's\" jeans", std::nullopt, std::nullopt};
  fabrics[14] = WeaversFabric{"Blåbär linne", std::nullopt, std::nullopt};
  const std::string named = cuttingListCsv(list, fabrics);
  // One named fabric is enough to add the column, to the header and to the rows of unnamed colours
  // alike.
  EXPECT_EQ(named.substr(0, named.find("\r\n")), std::string(kCuttingListCsvHeader) + ",fabric");
  const std::size_t row1 = named.find("\r\n") + 2;
  const std::string first = named.substr(row1, named.find("\r\n", row1) - row1);
  // Blue is 20 % of 45 in, so 9 in or 22.86 cm. Quotes inside the name are doubled and the field
  // is enclosed in quotes.
  EXPECT_EQ(
      first,
      "1,45,114.3,1,20,1,blue,0,9,0,22.86,45,0,9,114.3,0.0,22.9,\"old \"\"Levi's\"\" jeans\"");
  // Red has no fabric named: its field is empty; yellow's keeps its letters.
  EXPECT_NE(named.find(",34.3,\r\n"), std::string::npos);
  EXPECT_NE(named.find(",57.2,\"Blåbär linne\"\r\n"), std::string::npos);
  // The size must count the finished bytes, doubled quotes and two-byte letters included.
  EXPECT_EQ(cuttingListCsvSize(list, fabrics), named.size());
}

}  // namespace
}  // namespace vortell
