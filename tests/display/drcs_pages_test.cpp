// SPDX-License-Identifier: GPL-3.0-or-later
// DRCS downloading pages read from page files: each mode's pixels, and the
// characters that a page does not hold.
#include "display/drcs_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "diag_capture.h"
#include "display/drcs_page_fixtures.h"
#include "formats/page_readers.h"
#include "page/ttx_carousel.h"

namespace {

// Pictures drawn as digits are the one source of truth here: the fixtures turn them into pattern
// cells inside TTI text, Load reads that text back through the page readers, and FindDrcsCharacter
// must return the same pixels or the right reason for having none. The last test skips the page
// file and hands a packet's cells straight to the colour reader, then maps a pixel value through
// the tables it gives.
const DrcsPicture kArrow = {
    "....##......", "...####.....", "..######....", ".########...", "##########..",
    "....##......", "....##......", "....##......", "....##.....#", "#...##......",
};
// Each pixel's value is split over two PTUs, bit 0 in the first and bit 1 in the second. The first
// six pixels 012301 give 010101 and 001100, so the cells 0x55 and 0x4c.
const DrcsPicture kFourColours = {
    "0123012301230", "3333333333333", "0000000000000", "1111111111111", "2222222222222",
    "012301230123",  "321032103210",  "000011112222",  "333322221111",  "123123123123",
};
const DrcsPicture kSixteenColours = {
    "0123456789ab", "cdef01234567", "89abcdef0123", "456789abcdef", "fedcba987654",
    "3210fedcba98", "76543210fedc", "ba9876543210", "0f0f0f0f0f0f", "f0f0f0f0f0f0",
};
const DrcsPicture kLowResolution = {"012345", "6789ab", "cdef01", "23cd45", "f0e1d2"};

struct CharacterCase {
  const char* name;
  int character;
  // For a lookup other than Found the picture is null, and the test then compares neither mode nor
  // pixels.
  DrcsLookup lookup;
  DrcsMode mode;
  const DrcsPicture* picture;  // the pixels expected where found
};

class DrcsPagesTest : public ::testing::Test {
 protected:
  // Every call writes the same file name, so a second Load in one test would replace the first
  // file. The caller owns the page.
  std::unique_ptr<TTXCarousel> Load(const std::string& tti) {
    const std::string path = folder.Write("drcs.tti", tti);
    return LoadPageFile(path, "drcs.tti");
  }
  TempFolder folder;
};

std::string Plane(const DrcsPicture& picture, int bit) { return DrcsPlanePtu(picture, bit); }

TEST_F(DrcsPagesTest, EachModeAndEachMissingCharacter) {
  std::map<int, std::string> ptus = {
      {0, Plane(kArrow, 0)},           {2, Plane(kFourColours, 0)},
      {3, Plane(kFourColours, 1)},     {4, Plane(kSixteenColours, 0)},
      {5, Plane(kSixteenColours, 1)},  {6, Plane(kSixteenColours, 2)},
      {7, Plane(kSixteenColours, 3)},  {8, DrcsLowResolutionPtu(kLowResolution)},
      {9, Plane(kArrow, 0)},   // marked "no data"
      {12, Plane(kArrow, 0)},  // a cell below 0x40 is put in below
      {46, Plane(kSixteenColours, 0)}, {47, Plane(kSixteenColours, 1)},
  };
  // One cell outside the pattern range is enough to lose the whole character. 0x3f is a printable
  // '?', so it needs no escape in the row text.
  ptus[12][7] = '\x3f';
  // The first PTU of a character carries its real mode and the ones that continue it carry 14. PTU
  // 20 has a mode but no cells, so its row 11 is absent from the page. PTU 46 asks for four PTUs,
  // 46 to 49, but the last is 47.
  const std::map<int, int> modes = {{0, 0}, {2, 1},  {3, 14}, {4, 2},  {5, 14}, {6, 14}, {7, 14},
                                    {8, 3}, {9, 15}, {12, 0}, {20, 0}, {46, 2}, {47, 14}};
  const auto page = Load(DrcsSubpageTti(0x1F0, 0, ptus, modes));
  ASSERT_EQ(page->Count(), 1);
  const CharacterCase cases[] = {
      {"one bit a pixel", 0, DrcsLookup::Found, DrcsMode::OneBit, &kArrow},
      {"two bits in two PTUs", 2, DrcsLookup::Found, DrcsMode::TwoBits, &kFourColours},
      {"four bits in four PTUs", 4, DrcsLookup::Found, DrcsMode::FourBits, &kSixteenColours},
      {"no data", 9, DrcsLookup::NoCharacter, DrcsMode::OneBit, nullptr},
      {"a PTU that continues character 2", 3, DrcsLookup::NoCharacter, DrcsMode::OneBit, nullptr},
      {"a cell that is no pattern cell", 12, DrcsLookup::NoCharacter, DrcsMode::OneBit, nullptr},
      {"a PTU of an absent row", 20, DrcsLookup::NoCharacter, DrcsMode::OneBit, nullptr},
      {"four PTUs from the last but one run past the end", 46, DrcsLookup::NoCharacter, DrcsMode::OneBit,
       nullptr},
      {"beyond the 48 characters", 48, DrcsLookup::NoCharacter, DrcsMode::OneBit, nullptr},
  };
  for (const CharacterCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrcsPixels pixels;
    // An assertion rather than an expectation, because the pixels mean something only when the
    // lookup came out as the case says.
    ASSERT_EQ(FindDrcsCharacter(page.get(), 0, c.character, pixels), c.lookup);
    if (c.picture == nullptr) continue;
    EXPECT_EQ(pixels.mode, c.mode);
    for (int y = 0; y < kDrcsRows; ++y) {
      for (int x = 0; x < kDrcsColumns; ++x) {
        EXPECT_EQ(pixels.pixels[y][x], DrcsPixelValue(*c.picture, x, y)) << x << "," << y;
      }
    }
  }
  // The 6 x 5 character fills the cell's 12 x 10 pixels two by two.
  DrcsPixels low;
  ASSERT_EQ(FindDrcsCharacter(page.get(), 0, 8, low), DrcsLookup::Found);
  EXPECT_EQ(low.mode, DrcsMode::LowResolution);
  for (int y = 0; y < kDrcsRows; ++y) {
    for (int x = 0; x < kDrcsColumns; ++x) {
      // Pixel (5, 3) of the cell comes from (2, 1) of the picture, the digit 8.
      EXPECT_EQ(low.pixels[y][x], DrcsPixelValue(kLowResolution, x / 2, y / 2)) << x << "," << y;
    }
  }
}

TEST_F(DrcsPagesTest, WithoutModesEveryPtuIsOneBitAndATruncatedRowLosesItsSecondHalf) {
  std::string tti = DrcsSubpageTti(0x1F0, 0, {{0, Plane(kArrow, 0)}, {1, Plane(kArrow, 0)}});
  // Row 1 cut short in the second PTU.
  const std::size_t row = tti.find("OL,1,");
  // The 5 skips "OL,1," and the 30 keeps all 20 cells of PTU 0 but only 10 of PTU 1.
  tti.erase(row + 5 + 30, 10);
  const auto page = Load(tti);
  DrcsPixels pixels;
  EXPECT_EQ(FindDrcsCharacter(page.get(), 0, 0, pixels), DrcsLookup::Found);
  EXPECT_EQ(pixels.mode, DrcsMode::OneBit);
  // The last pixel of row 8 sits in the lowest bit of cell 17, so PTU 0 was read almost to its
  // end.
  EXPECT_EQ(pixels.pixels[8][11], 1);
  EXPECT_EQ(FindDrcsCharacter(page.get(), 0, 1, pixels), DrcsLookup::NoCharacter);
}

TEST_F(DrcsPagesTest, TheSubpageIsTheOneWhoseSubcodeEndsInTheReferencesDigit) {
  const DrcsPicture blank(10, std::string(12, '.'));
  const auto page = Load(DrcsSubpageTti(0x1F0, 1, {{0, Plane(blank, 0)}}) +
                         DrcsSubpageTti(0x1F0, 2, {{0, Plane(kArrow, 0)}}));
  ASSERT_EQ(page->Count(), 2);
  DrcsPixels pixels;
  // Subpage 2 is looked up first and the same pixels are used again, so the 0 expected from
  // subpage 1 also shows that the arrow's 1 was overwritten.
  ASSERT_EQ(FindDrcsCharacter(page.get(), 2, 0, pixels), DrcsLookup::Found);
  EXPECT_EQ(pixels.pixels[0][4], 1);
  ASSERT_EQ(FindDrcsCharacter(page.get(), 1, 0, pixels), DrcsLookup::Found);
  EXPECT_EQ(pixels.pixels[0][4], 0);
  EXPECT_EQ(FindDrcsCharacter(page.get(), 3, 0, pixels), DrcsLookup::NoSubpage);
  EXPECT_EQ(FindDrcsCharacter(nullptr, 0, 0, pixels), DrcsLookup::NoPage);
}

TEST(DrcsColours, TheTableOfAnX28Packet1MostSignificantBitFirst) {
  // Triplet 1 is left alone; then 4 + 4 entries of the four-colour modes and
  // 16 + 16 of the sixteen-colour ones, five bits each.
  std::vector<int> entries;
  // Steps of 7 modulo 32 make neighbouring entries differ, so a table read one entry off would not
  // match.
  for (int i = 0; i < 40; ++i) entries.push_back((i * 7 + 3) % 32);
  std::vector<int> bits(18, 0);
  for (int entry : entries) {
    // The entry's highest bit goes first, while the packing below puts the first bit of each six
    // in the cell's lowest. Entry 0 is 3, sent as 00011, and with the leading 0 of entry 1 it
    // makes the cell 0x58.
    for (int b = 4; b >= 0; --b) bits.push_back((entry >> b) & 1);
  }
  std::string cells(1, static_cast<char>(0x41));
  for (std::size_t i = 0; i < 39 * 6; i += 6) {
    int value = 0;
    // The 218 bits do not fill the 39 cells, which hold 234; the bound leaves the rest zero.
    for (std::size_t b = 0; b < 6 && i + b < bits.size(); ++b) value |= bits[i + b] << b;
    cells += static_cast<char>(0x40 | value);
  }
  const DrcsColours colours = ReadDrcsColours(cells);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(colours.fourColours[0][i], entries[static_cast<std::size_t>(i)]);
    EXPECT_EQ(colours.fourColours[1][i], entries[static_cast<std::size_t>(4 + i)]);
  }
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(colours.sixteenColours[0][i], entries[static_cast<std::size_t>(8 + i)]);
    EXPECT_EQ(colours.sixteenColours[1][i], entries[static_cast<std::size_t>(24 + i)]);
  }
  DrcsPixels four;
  four.mode = DrcsMode::TwoBits;
  four.pixels[0][0] = 3;
  ColourDrcsPixels(colours, true, four);
  // Value 3 with the flag true takes the last entry of the second four-colour table: entries[4 +
  // 3], which is 52 % 32 = 20.
  EXPECT_EQ(four.pixels[0][0], entries[7]);
}

}  // namespace
