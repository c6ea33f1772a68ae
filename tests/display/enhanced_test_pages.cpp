// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/enhanced_test_pages.h"

#include <initializer_list>

#include "display/object_page_fixtures.h"
#include "display/packet_fixtures.h"
#include "page/teletext_codes.h"
#include "page/ttx_page.h"

namespace {

using Level = PresentationLevel;

// Builds the enhanced teletext pages of the display tests, each with a few rows of plain text and,
// on nearly all of them, enhancement triplets that act on it. EnhancedTestPages passes one
// Catalogue through RowModes, ColumnModes and Rules, and then takes the finished list out of it.
// Each block in those functions adds a page, sets its rows and then its packets. The texts and the
// triplet addresses belong together: a triplet's column is counted from the row's first cell,
// control codes included, so rewording a row moves what its triplets hit.
class Catalogue {
 public:
  // A new page, numbered 400, 401 and on in decimal digits, as broadcast.
  EnhancedTestPage& Add(const std::string& name, Level level = Level::Level25, bool zvbiAgrees = true) {
    auto page = std::make_unique<EnhancedTestPage>();
    page->name = name;
    page->level = level;
    page->zvbiAgrees = zvbiAgrees;
    // The count is taken before the new page is stored, so the first page gets 0. Each decimal
    // digit goes into its own four bits: the thirteenth page has n = 12, which gives 0x412 and,
    // shifted by 8, 0x41200. This works for up to 100 pages, as n / 10 must stay a single digit.
    const int n = static_cast<int>(m_Pages.size());
    page->carousel.SetPageNumber((0x400 | ((n / 10) << 4) | (n % 10)) << 8);
    m_Pages.push_back(std::move(page));
    // The reference is to the page on the heap, not to the vector's slot, so it stays valid when
    // later pages make the vector grow.
    return *m_Pages.back();
  }
  // Hands over ownership of the pages, so it belongs after the last Add.
  std::vector<std::unique_ptr<EnhancedTestPage>> Take() { return std::move(m_Pages); }

 private:
  std::vector<std::unique_ptr<EnhancedTestPage>> m_Pages;
};

TTXPage& Page(EnhancedTestPage& page) { return page.carousel.First(); }

// Rows of ordinary text for the triplets to act on.
void FillRows(TTXPage& page, std::initializer_list<int> rows) {
  for (const int row : rows) {
    page.SetRow(static_cast<unsigned int>(row), "\x07Row " + std::to_string(row) + " of ordinary text here");
  }
}

// One call makes one packet. The designation numbers the packets of a page, and local objects are
// found by it, so it must match the invocation data.
void X26(TTXPage& page, int designation, std::initializer_list<TestTriplet> triplets) {
  page.AddPacket(26, PacketCells(designation, triplets));
}

void RowModes(Catalogue& pages) {
  {
    TTXPage& p = Page(pages.Add("full screen colour (row mode 0x00)"));
    FillRows(p, {2, 3});
    X26(p, 0, {{RowAddress(1), kFullScreenColour, 20}, kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("full row colours without black background substitution (0x01)"));
    // The codes make blue the background and then white the text colour. Code 0x1C in column 10
    // goes back to a black background, which must stay black here and let the row colour through
    // on the next page.
    p.SetRow(3, "\x04\x1d\x07on blue\x1c on black again");
    FillRows(p, {4, 9});
    // The data for row 3 has the two bits above the colour set and the data for row 9 does not, so
    // both forms of the mode occur. Row 4 has text but no triplet of its own.
    X26(p, 0, {{RowAddress(3), kFullRowColour, 0x60 | 12}, {RowAddress(9), kFullRowColour, 5}, kTermination});
  }
  {
    // libzvbi substitutes no black backgrounds.
    EnhancedTestPage& page =
        pages.Add("full row colours with black background substitution (0x01)", Level::Level25, false);
    TTXPage& p = Page(page);
    TestSettings settings;
    // This setting, sent in packet 28, is what sets this page apart from the one before: the
    // triplets are the same, so a difference in the picture comes from the substitution.
    settings.blackBackgroundSubstitution = true;
    p.AddPacket(28, SettingsCells(0, settings));
    p.SetRow(3, "\x04\x1d\x07on blue\x1c on the row colour");
    FillRows(p, {4, 9});
    X26(p, 0, {{RowAddress(3), kFullRowColour, 0x60 | 12}, {RowAddress(9), kFullRowColour, 5}, kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("set active position (0x04)"));
    FillRows(p, {1, 7, 24});
    // A position triplet sets the row for the column triplets after it. The characters land in
    // column 8 of row 1, over the "f" of "of", in the last column of row 7, beyond the text, and
    // in row 24.
    X26(p, 0,
        {{RowAddress(1), kSetActivePosition, 5},
         {8, kG2Character, 0x23},
         {RowAddress(7), kSetActivePosition, 39},
         {39, kG2Character, 0x24},
         {RowAddress(24), kSetActivePosition, 0},
         {2, kG2Character, 0x25},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("address display row 0 (0x07)"));
    FillRows(p, {2});
    // Row 0 is reached through address 63 and this mode, not through a row address. The character
    // after it lands in column 10 of the header, and the next position triplet leaves that row
    // again.
    X26(p, 0,
        {{63, kAddressDisplayRow0, 3},
         {10, kG2Character, 0x23},
         {RowAddress(2), kSetActivePosition, 0},
         {4, kG2Character, 0x24},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("programme delivery data (0x08, 0x09, 0x0C, 0x0D), which nothing shows"));
    FillRows(p, {2, 3});
    // The character in row 3 proves that decoding goes on after the four data triplets, which must
    // leave row 2 as it is.
    X26(p, 0,
        {{RowAddress(2), 0x08, 0x11},
         {RowAddress(2), 0x09, 0x21},
         {RowAddress(2), 0x0C, 0x02},
         {RowAddress(2), 0x0D, 0x05},
         {RowAddress(3), kSetActivePosition, 0},
         {6, kG2Character, 0x23},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("origin modifier (0x10) and an active local object (0x11)"));
    FillRows(p, {3, 4, 5, 6});
    // The origin is the active position plus the modifier: row 3 + 1 and column 4 + 6, so the
    // object starts at row 4, column 10. Invocation data 0x10 points to packet 1, triplet 0, where
    // the definition stands.
    X26(p, 0,
        {{RowAddress(3), kSetActivePosition, 4},
         {RowAddress(1), kOriginModifier, 6},  // one row down, six columns on
         {40, kActiveObjectInvocation, 0x10},
         kTermination});
    // Addresses in an object count from its origin. The "A" (0x41) comes to row 4, column 10.
    // Address 41 goes one row down, so the background and the G2 character start at row 5, column
    // 11.
    X26(p, 1,
        {{40, kActiveObjectDefinition, 0x10},
         {0, kForegroundColour, 2},
         {0, kG0WithoutDiacritic, 0x41},
         {41, kSetActivePosition, 0},
         {1, kBackgroundColour, 4},
         {1, kG2Character, 0x24},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("an adaptive local object (0x12)"));
    FillRows(p, {5, 6});
    X26(p, 0, {{RowAddress(5), kSetActivePosition, 10}, {40, kAdaptiveObjectInvocation, 0x13}, kTermination});
    // The three termination markers only push the definition to triplet 3, so that the low digit
    // of 0x13 is not zero. With its origin at row 5, column 10, the object puts "X" in column 10
    // and "Y" in column 14, and its second row starts in column 12 of row 6. Adding or removing a
    // marker breaks the link to the invocation.
    X26(p, 1,
        {kTermination,
         kTermination,
         kTermination,
         {40, kAdaptiveObjectDefinition, 0x13},  // triplet 3
         {0, kForegroundColour, 1},
         {0, kG0WithoutDiacritic, 0x58},
         {4, kG0WithoutDiacritic, 0x59},
         {41, kSetActivePosition, 0},
         {2, kBackgroundColour, 6},
         {3, kG2Character, 0x25},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("a passive local object (0x13)"));
    p.SetRow(8, "\x03yellow text under a passive object");
    FillRows(p, {9});
    X26(p, 0, {{RowAddress(8), kSetActivePosition, 2}, {40, kPassiveObjectInvocation, 0x10}, kTermination});
    // From row 8, column 2, this gives "+" in column 2 and "-" on a new background in column 3,
    // then an inverted "I" in row 9, column 2.
    X26(p, 1,
        {{40, kPassiveObjectDefinition, 0x10},
         {0, kG0WithoutDiacritic, 0x2B},
         {1, kBackgroundColour, 1},
         {1, kG0WithoutDiacritic, 0x2D},
         {41, kSetActivePosition, 0},
         {0, kDisplayAttributes, kInvertBit},
         {0, kG0WithoutDiacritic, 0x49},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("an object definition ends the page's own triplets (0x15-0x17)"));
    FillRows(p, {2, 3});
    // The character in row 2 is the page's own. The one in row 3 comes after the definition and so
    // belongs to the object, which nothing invokes: it must not appear.
    X26(p, 0,
        {{RowAddress(2), kSetActivePosition, 0},
         {3, kG2Character, 0x23},
         {40, kActiveObjectDefinition, 0x00},
         {RowAddress(3), kSetActivePosition, 0},
         {4, kG2Character, 0x24},
         kTermination});
  }
  {
    // libzvbi draws no DRCS character without its DRCS page.
    TTXPage& p = Page(pages.Add("DRCS mode (0x18) and DRCS characters", Level::Level35, false));
    FillRows(p, {4});
    // Each mode triplet stands before the character that goes with it. The first character has the
    // normal bit set, the second has it clear.
    X26(p, 0,
        {{RowAddress(4), kSetActivePosition, 0},
         {RowAddress(4), kDrcsMode, 0x40 | 3},
         {2, kDrcsCharacter, kNormalDrcsBit | 1},
         {RowAddress(4), kDrcsMode, 5},
         {3, kDrcsCharacter, 2},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("termination marker (0x1F)"));
    FillRows(p, {2});
    // Only the character in column 3 may show. The one in column 4 comes after the first marker,
    // where decoding has to stop.
    X26(p, 0,
        {{RowAddress(2), kSetActivePosition, 0},
         {3, kG2Character, 0x23},
         kTermination,
         {4, kG2Character, 0x24},
         kTermination});
  }
}

void ColumnModes(Catalogue& pages) {
  {
    TTXPage& p = Page(pages.Add("foreground colours (column mode 0x00)"));
    p.SetRow(2, "ABCDEFGH\x01IJKLMNOP\x12\x7fQRST");
    // The spacing colour codes are in columns 8 and 17, between the triplets at 2, 12 and 20, so
    // codes and triplets take over from each other along the row.
    X26(p, 0,
        {{RowAddress(2), kSetActivePosition, 0},
         {2, kForegroundColour, 20},
         {12, kForegroundColour, 9},
         {20, kForegroundColour, 31},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("G1 mosaics (0x01)"));
    p.SetRow(3, "text \x12\x7f\x7f\x7f\x1a\x7f\x7f text");
    // Columns 1 and 2 are in text, column 6 is among contiguous mosaics and column 11 among
    // separated ones, after code 0x1A in column 9. Code 0x41 is in the range 0x40 to 0x5F, which
    // shows capital letters in mosaics mode.
    X26(p, 0,
        {{RowAddress(3), kSetActivePosition, 0},
         {1, kG1Character, 0x23},
         {2, kG1Character, 0x6A},
         {6, kG1Character, 0x35},
         {11, kG1Character, 0x41},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("G3 characters at Level 1.5 (0x02)", Level::Level15));
    FillRows(p, {4});
    X26(p, 0,
        {{RowAddress(4), kSetActivePosition, 0},
         {1, kG3CharacterLevel15, 0x20},
         {2, kG3CharacterLevel15, 0x2F},
         {3, kG3CharacterLevel15, 0x50},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("background colours (0x03)"));
    p.SetRow(5, "ABCDEFGH\x1d\x04IJKLMNOP\x1cQRST");
    // Column 3 comes before the new background code in column 8. Column 14 is between that code
    // and the black background code in column 18, so both have to give way to each other.
    X26(p, 0,
        {{RowAddress(5), kSetActivePosition, 0},
         {3, kBackgroundColour, 17},
         {14, kBackgroundColour, 26},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("additional flash functions (0x07)"));
    p.SetRow(6, "flash modes \x08steady\x09 rates and phases");
    // The first three triplets act before the flash code in column 12, the last three after the
    // steady code in column 19. The shift binds tighter than the bitwise or, so 0x01 | 2 << 2 is
    // 9: mode 1 in the low two bits and 2 in the bits above.
    X26(p, 0,
        {{RowAddress(6), kSetActivePosition, 0},
         {0, kAdditionalFlashFunctions, 0x01},
         {3, kAdditionalFlashFunctions, 0x02},
         {6, kAdditionalFlashFunctions, 0x03},
         {20, kAdditionalFlashFunctions, 0x01 | 2 << 2},
         {26, kAdditionalFlashFunctions, 0x01 | 4 << 2},
         {32, kAdditionalFlashFunctions, 0x00},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("modified G0 and G2 character sets (0x08)"));
    p.SetRow(8, "\x03Greek letters: ....");
    // The change of sets comes first in column 16, so it already holds for the character in the
    // same column. The four characters replace the four dots in columns 16 to 19.
    X26(p, 0,
        {{RowAddress(8), kSetActivePosition, 0},
         {16, kModifiedCharacterSets, 0x37},
         {16, kG0Character, 0x41},
         {17, kG0Character, 0x42},
         {18, kG2Character, 0x41},
         {19, kG1Character, 0x47},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("G0 characters without the national option (0x09)"));
    p.SetRow(3, "Pound: #, hash: #");
    // The "#" in column 7 is sent in the row and goes through the national option. The one in
    // column 16 is replaced by the same code, 0x23, from a triplet, which must skip that option.
    X26(p, 0,
        {{RowAddress(3), kSetActivePosition, 0},
         {16, kG0Character, 0x23},
         {20, kG0Character, 0x5F},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("G3 characters at Level 2.5 (0x0B)"));
    FillRows(p, {4});
    X26(p, 0,
        {{RowAddress(4), kSetActivePosition, 0},
         {1, kG3CharacterLevel25, 0x21},
         {2, kG3CharacterLevel25, 0x2E},
         {3, kG3CharacterLevel25, 0x70},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("display attributes (0x0C)"));
    p.SetRow(2, "underline, invert, conceal and sizes: ab");
    FillRows(p, {3});
    // Each attribute triplet states the whole set, so inverting from column 11 also ends the
    // underline. The wide "W" takes columns 27 and 28 and the large "S" columns 30 and 31, which
    // is why the resets are in 29 and 32. Row 3 has text because the lower half of the "S" falls
    // on it.
    X26(p, 0,
        {{RowAddress(2), kSetActivePosition, 0},
         {0, kDisplayAttributes, kUnderlineBit},
         {11, kDisplayAttributes, kInvertBit},
         {19, kDisplayAttributes, kConcealBit},
         {27, kDisplayAttributes, kDoubleWidthBit},
         {27, kG0WithoutDiacritic, 0x57},
         {29, kDisplayAttributes, 0},
         {30, kDisplayAttributes, kDoubleWidthBit | kDoubleHeightBit},
         {30, kG0WithoutDiacritic, 0x53},
         {32, kDisplayAttributes, 0},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("font styles (0x0E)", Level::Level35));
    for (int row = 2; row < 6; ++row)
      p.SetRow(static_cast<unsigned int>(row), "\x06styled text, row after row");
    // The 1 above the style bits extends the bold style to one more row, so it covers rows 2 and
    // 3. The second style then starts within row 3, and rows 4 and 5 stay plain for comparison.
    X26(p, 0,
        {{RowAddress(2), kSetActivePosition, 0},
         {4, kFontStyle, kBoldBit | 1 << 4},
         {RowAddress(3), kSetActivePosition, 0},
         {20, kFontStyle, kItalicBit | kProportionalBit},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("G2 characters (0x0F)", Level::Level15));
    FillRows(p, {5});
    X26(p, 0,
        {{RowAddress(5), kSetActivePosition, 0},
         {1, kG2Character, 0x23},
         {2, kG2Character, 0x24},
         {3, kG2Character, 0x5C},
         {4, kG2Character, 0x7E},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("G0 characters with diacritical marks (0x10-0x1F)", Level::Level15));
    p.SetRow(6, "Cafe, Munchen, Sao Paulo, senor, at: *");
    // Columns 3, 7, 16 and 28 hold the plain letters of the words, and each triplet repeats its
    // letter with a mark: the "e" of "Cafe" gets mark 2, the acute. Code 0x2A without a mark shows
    // "@", not an asterisk.
    X26(p, 0,
        {{RowAddress(6), kSetActivePosition, 0},
         {3, G0WithDiacritic(2), 0x65},
         {7, G0WithDiacritic(8), 0x75},
         {16, G0WithDiacritic(4), 0x61},
         {28, G0WithDiacritic(4), 0x6E},
         {36, kG0WithoutDiacritic, 0x2A},
         {37, G0WithDiacritic(11), 0x63},
         {38, G0WithDiacritic(15), 0x73},
         kTermination});
  }
}

void Rules(Catalogue& pages) {
  {
    TTXPage& p = Page(pages.Add("a newsflash page: the picture around its boxes", Level::Level15));
    p.SetPageStatus(0x8000 | kNewsflashBit);
    // A box needs two start codes in a row. The double height code fills row 21 with lower halves,
    // so the next text is in row 22. The literal is split because a hex escape takes in every hex
    // digit after it: \x07 followed by "B" would be read as 0x7B. The split texts further down
    // have the same reason.
    p.SetRow(20,
             "\x0d\x0b\x0b\x07"
             "Boxed news\x0a\x0a then the picture");
    p.SetRow(22, "\x0b\x0b\x03subtitle\x0a\x0a  \x0bone start box is no box");
  }
  {
    TTXPage& p = Page(pages.Add("a subtitle page with a box from a triplet"));
    p.SetPageStatus(kSubtitleBit);
    FillRows(p, {2});
    // The box covers columns 3 to 8, as the triplet in column 9 clears the attribute again. No
    // start box codes are in the row.
    X26(p, 0,
        {{RowAddress(2), kSetActivePosition, 0},
         {3, kDisplayAttributes, kBoxingBit},
         {9, kDisplayAttributes, 0},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("double height from a triplet covers only the cells below"));
    p.SetRow(5, "\x03tall letters in yellow");
    p.SetRow(6, "\x06the row below goes on in cyan");
    // The four capitals replace "tall" in columns 1 to 4 and cover only those columns of row 6,
    // whose remaining text must still show. A double height code in the row would hide all of row
    // 6.
    X26(p, 0,
        {{RowAddress(5), kSetActivePosition, 0},
         {1, kDisplayAttributes, kDoubleHeightBit},
         {1, kG0WithoutDiacritic, 0x54},
         {2, kG0WithoutDiacritic, 0x41},
         {3, kG0WithoutDiacritic, 0x4C},
         {4, kG0WithoutDiacritic, 0x4C},
         {5, kDisplayAttributes, 0},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("the page's X/28/0 names a Cyrillic set, at Level 1.5", Level::Level15));
    TestSettings settings;
    settings.defaultG0G2 = 0x20;
    p.AddPacket(28, SettingsCells(0, settings));
    p.SetLanguage(1);
    // The row holds codes of Latin letters; the set that packet 28 names decides which letters
    // they show.
    p.SetRow(2, "\x07Novosti dnq");
    X26(p, 0, {{RowAddress(2), kSetActivePosition, 0}, {14, kG2Character, 0x23}, kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("the page's X/28/0 names the Arabic set, at Level 1.5", Level::Level15));
    TestSettings settings;
    settings.defaultG0G2 = 0x40;
    p.AddPacket(28, SettingsCells(0, settings));
    p.SetLanguage(7);
    p.SetRow(3,
             "\x07"
             "ABCDEFGH abcdefgh 0123");
  }
  {
    TTXPage& p = Page(pages.Add("code 0x7F in text and in mosaics"));
    // Code 0x13 switches to mosaics, so the small letters after it show as mosaics too, and the
    // same code 0x7F is drawn once in each mode.
    p.SetRow(2, "\x03square: \x7f\x7f, \x13mosaic: \x7f\x7f");
  }
  {
    EnhancedTestPage& page = pages.Add("objects of the public and global object pages");
    const TestObject adaptive{kAdaptiveObjectDefinition,
                              0,
                              0,
                              {{0, kForegroundColour, 1},
                               {0, kG0WithoutDiacritic, 0x50},
                               {1, kG0WithoutDiacritic, 0x4F},
                               {3, kG0WithoutDiacritic, 0x50}}};
    const TestObject passive{kPassiveObjectDefinition,
                             1,
                             1,
                             {{0, kBackgroundColour, 4},
                              {0, kG0WithoutDiacritic, 0x47},
                              {41, kSetActivePosition, 0},
                              {1, kG2Character, 0x23}}};
    const TestObject active{
        kActiveObjectDefinition, 0, 0, {{0, kBackgroundColour, 2}, {3, kG0WithoutDiacritic, 0x21}}};
    // No other page here has object pages; on those pages both pointers stay null and Objects()
    // returns them as null.
    page.publicObjects = std::make_unique<TTXCarousel>();
    FillObjectPage(page.publicObjects->First(), {adaptive, passive});
    page.globalObjects = std::make_unique<TTXCarousel>();
    FillObjectPage(page.globalObjects->First(), {active});
    TTXPage& p = Page(page);
    p.SetRow(4,
             "\x06"
             "adaptive here: abc and more");
    p.SetRow(8, "\x03passive here: xyz");
    p.SetRow(12, "\x07global: 123456");
    // Address 48 calls the objects of the public page and 56 that of the global page. The data
    // comes from the same TestObject that fills the page, so the two cannot drift apart. The
    // adaptive object starts on "abc" in column 16: "P" and "O" replace "a" and "b", "c" keeps its
    // letter, and the last "P" is in column 19. The active one starts in column 9, so its "!"
    // replaces the "4" in column 12.
    X26(p, 0,
        {{RowAddress(4), kSetActivePosition, 16},
         {48, kAdaptiveObjectInvocation, adaptive.InvocationData()},
         {RowAddress(8), kSetActivePosition, 15},
         {48, kPassiveObjectInvocation, passive.InvocationData()},
         {RowAddress(12), kSetActivePosition, 9},
         {56, kActiveObjectInvocation, active.InvocationData()},
         kTermination});
  }
  {
    TTXPage& p = Page(pages.Add("Level 3.5 colour tables (X/28/4)", Level::Level35));
    TestSettings basic;
    basic.colours = {0x123, 0x456, 0x789};
    basic.remapping = 3;
    TestSettings clut01;
    clut01.colours = {0xFFF, 0xF80, 0x8F0, 0x08F, 0x80F, 0xF08, 0x0F8, 0x888,
                      0x000, 0x400, 0x040, 0x004, 0x440, 0x404, 0x044, 0x444};
    p.AddPacket(28, SettingsCells(0, basic));
    p.AddPacket(28, SettingsCells(4, clut01));
    // Neither row has triplets: the colours come from spacing codes alone, so only the two packets
    // can change what they look like.
    p.SetRow(3,
             "\x01red \x02green \x1d\x06"
             "cyan on green");
    p.SetRow(5, "\x15\x7f\x7f\x1d\x07white on magenta");
  }
}

}  // namespace

std::vector<std::unique_ptr<EnhancedTestPage>> EnhancedTestPages() {
  // The order of these calls and of the blocks in them sets the page numbers: 400 to 411, 412 to
  // 423 and 424 to 431. A page added in the middle renumbers the ones after it.
  Catalogue pages;
  RowModes(pages);
  ColumnModes(pages);
  Rules(pages);
  return pages.Take();
}
