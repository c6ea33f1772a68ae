// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/web_export.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cell_code_pages.h"
#include "diag_capture.h"
#include "display/character_sets.h"
#include "display/region_language.h"
#include "formats/hash_codec.h"
#include "formats/page_readers.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"

namespace {

// Cuts one row out of the flat cell array, where rows follow each other without a gap: with 40
// columns, row 3 begins at index 120. The string is built with an explicit length because a cell
// may hold code 0, which would end a plain C string early.
std::string CellRow(const std::array<char, kHashCells>& cells, int row) {
  return std::string(&cells[static_cast<std::size_t>(row * kColumns)], kColumns);
}

// Exports the second of two subpages, to show which parts come from the carousel and which from
// the subpage itself.
TEST(ExportCellsTest, HeaderMarkFromTheCarouselOverTheCurrentRows) {
  TTXCarousel carousel;
  carousel.SetPageNumber(0x1AB05);
  // This text must not turn up in the result: with index 1, only the second subpage's rows may be
  // exported.
  carousel.First().SetRow(0, "ROOT HEADER ROW");
  TTXPage& second = carousel.AppendSubPage();
  // Fills all 40 cells so that the extent of the mark shows: it covers the first eight cells, so
  // the digits 0 to 7 vanish and the row goes on from 8.
  second.SetRow(0, "0123456789ABCDEFGHIJ" + std::string(20, '-'));
  second.SetRow(3, "\x81short");  // bit 7 dropped; missing cells are spaces

  const std::array<char, kHashCells> cells = ExportCells(carousel, 1);
  EXPECT_EQ(CellRow(cells, 0), "P1ab    89ABCDEFGHIJ" + std::string(20, '-'));
  EXPECT_EQ(CellRow(cells, 3), "\x01short" + std::string(34, ' '));
  EXPECT_EQ(CellRow(cells, 24), std::string(40, ' '));
}

// Exporting only reads the page. Rows that were never set come out as spaces, but must not be
// created on the way, or a later save could contain rows its file never had.
TEST(ExportCellsTest, AbsentRowsAreSpacesAndStayAbsent) {
  TTXCarousel carousel;
  TTXPage& page = carousel.First();
  carousel.SetPageNumber(0x8FF00);
  page.SetRow(2, std::string(40, 'x'));
  DiagCapture diag;
  const std::array<char, kHashCells> cells = ExportCells(carousel, 0);
  EXPECT_EQ(CellRow(cells, 0), "P8ff" + std::string(36, ' '));
  EXPECT_EQ(CellRow(cells, 1), std::string(40, ' '));
  EXPECT_EQ(CellRow(cells, 2), std::string(40, 'x'));
  EXPECT_EQ(page.FindRow(0), nullptr);
  EXPECT_EQ(page.FindRow(1), nullptr);
  EXPECT_EQ(diag.Text(), "");
}

// The number has two parts: a value from 0 to 7 for the character set and 8 more when a black
// foreground code occurs in the cells. Several pairs of region and language share a number, and
// sets without one of their own, such as Polish at region 1, language 0, give 0.
TEST(HashCharacterSetNumberTest, NumberFromTheTableAndBlackForeground) {
  const struct {
    int region;
    int language;
    int number;
  } cases[] = {
      {0, 0, 0}, {2, 0, 0}, {0, 4, 1}, {4, 4, 1}, {0, 2, 2},  {1, 2, 2}, {0, 6, 3},
      {0, 1, 4}, {8, 1, 4}, {0, 7, 5}, {8, 3, 5}, {10, 5, 6}, {4, 1, 7}, {4, 5, 7},
      {1, 0, 0}, {6, 7, 0}, {8, 7, 0}, {3, 0, 0}, {5, 0, 0},  {4, 6, 0},
  };
  // Letters only, so the first check sees the number without the 8 for black foreground.
  std::array<char, kHashCells> plainCells;
  plainCells.fill('A');
  DiagCapture diag;
  for (const auto& c : cases) {
    TTXPage page;
    page.SetRegion(c.region);
    page.SetLanguage(c.language);
    EXPECT_EQ(HashCharacterSetNumber(page, plainCells), c.number)
        << "region " << c.region << " language " << c.language;
    // The last value is code 0 with bit 7 set, which has to count as black too.
    for (char black : {kAlphaBlack, kMosaicBlack, '\x80'}) {
      std::array<char, kHashCells> cells = plainCells;
      // A single code is enough wherever it stands: index 517 is row 12, column 37. The cells are
      // copied afresh for each code, so an earlier one cannot cause the result.
      cells[517] = black;
      EXPECT_EQ(HashCharacterSetNumber(page, cells), c.number + 8)
          << "region " << c.region << " language " << c.language << " code " << static_cast<int>(black);
    }
  }
}

TEST(ExportAddressTest, AddressOfTheCurrentSubpage) {
  TTXCarousel carousel;
  TTXPage& root = carousel.First();
  carousel.SetPageNumber(0x1AB05);
  root.SetRegion(0);
  root.SetLanguage(4);
  // The literal is split after the escape because a hex escape takes in as many hex digits as
  // follow, and the "b" of "black" is one.
  root.SetRow(1,
              "\x10"
              "black mosaics");
  root.SetSubCode(2);

  const std::string address = ExportAddress(carousel, 0);
  // The 9 is 1 for German plus 8 for the black mosaic code in row 1.
  const std::string prefix = std::string(ExportBaseAddress()) + "/#9:";
  ASSERT_EQ(address.substr(0, prefix.size()), prefix);
  // The status is 0x8000 with the language in the bits from 7 up: 4 << 7 is 0x200, hence 8200. The
  // page number loses its last two digits, and the subcode is written with four.
  EXPECT_NE(address.find(":PN=1ab:SC=0002:PS=8200:X270="), std::string::npos);
  EXPECT_TRUE(IsOnlineEditorAddress(address));

  // Pasting the address back gives the page with the header mark in row 0.
  TTXCarousel pastedCarousel;
  const TTXPage& pasted = pastedCarousel.First();
  DiagCapture diag;
  DecodeHashString(pastedCarousel, 0, address.c_str());
  EXPECT_EQ(std::string(pasted.FindRow(0)->Cells()), "P1ab" + std::string(36, ' '));
  EXPECT_EQ(std::string(pasted.FindRow(1)->Cells()),
            "\x10"
            "black mosaics" +
                std::string(26, ' '));
  // The 05 at the end of the source's number is not in the PN field, so the number comes back
  // ending in 00.
  EXPECT_EQ(pastedCarousel.GetPageNumber(), 0x1AB00);
  EXPECT_EQ(pasted.GetLanguage(), 4);
}

// Export and Paste of a page file's subpage give back every code in every
// cell, but for the header mark in the first eight cells of row 0.
TEST(DecodeAddressTest, EveryCodeInEveryCellComesBackFromAnExportedPage) {
  DiagCapture diag;
  TempFolder folder;
  for (const CodePattern& pattern : kCodePatterns) {
    // One shift for each of the 128 seven-bit codes.
    for (int shift = 0; shift < 128; ++shift) {
      const std::array<char, kHashCells> cells = PatternCells(pattern, shift);
      const std::string path = folder.Write("page.tti", TtiOfCells(cells, "1AB00"));
      const std::unique_ptr<TTXCarousel> page = LoadPageFile(path, "page.tti");
      // Checks the loaded file before the address is involved, so that a fault in reading is not
      // taken for one in exporting or pasting.
      ASSERT_EQ(FirstDifference(CellsOf(cells), PageCells(page->First())), "")
          << "the file, " << pattern.what;

      TTXCarousel pasted;
      ASSERT_TRUE(DecodeAddress(pasted, 0, ExportAddress(*page, 0)));
      std::string expected = CellsOf(cells);
      // The mark is "P1ab" and four spaces, exactly eight cells, so the cells after it keep their
      // places.
      expected.replace(0, 8, "P1ab    ");
      EXPECT_EQ(FirstDifference(expected, PageCells(pasted.First())), "")
          << pattern.what << ", shift " << shift;
    }
  }
}

TEST(DecodeAddressTest, TheCharacterSetComesBackFromTheNumberAfterTheHash) {
  DiagCapture diag;
  std::array<char, kHashCells> spaces;
  spaces.fill(' ');
  for (const int region : kMenuRegions) {
    for (int language = 0; language < 8; ++language) {
      const CharacterTable table = SelectCharacterTable(region, language);
      if (table == CharacterTable::Unavailable) continue;
      TTXCarousel source;
      source.SetPageNumber(0x10000);
      source.First().SetRegion(region);
      source.First().SetLanguage(language);
      source.First().SetRow(1, "text");
      const std::string address = ExportAddress(source, 0);
      TTXCarousel decodedCarousel;
      const TTXPage& decoded = decodedCarousel.First();
      ASSERT_TRUE(DecodeAddress(decodedCarousel, 0, address));
      // Masking with 7 removes the 8 for black foreground and leaves the number of the character
      // set.
      const int number = DecodeHashNumber(address.c_str()) & 7;
      const CharacterTable back = SelectCharacterTable(decoded.GetRegion(), decoded.GetLanguage());
      // English and the plain set stand for several tables; the others come back as they were.
      if (number != 0 && number != 5) {
        EXPECT_EQ(back, table) << "region " << region << " language " << language;
      } else {
        // Numbers 0 and 5 do not identify one table, so the test only asks that the decoded page
        // gives the same number again. The blank cells keep the 8 for black out of the comparison.
        EXPECT_EQ(HashCharacterSetNumber(decoded, spaces), number)
            << "region " << region << " language " << language;
      }
    }
  }
}

TEST(DecodeAddressTest, AnAddressWithoutPageStatusTakesItsCharacterSetFromTheNumber) {
  // As the online editor writes them: no PS field, so the language bits say nothing.
  std::array<char, kHashCells> cells;
  cells.fill(' ');
  const TTXCarousel blank;
  const std::string address = EncodeHashString(0, cells, "https://edit.tf", blank, 0);
  // Keeps just the cell data after the colon that follows the number, which cuts off the fields
  // behind it, the page status among them.
  const std::string data = address.substr(address.find(':', address.find('#')) + 1, kHashDataLength);
  const struct {
    const char* number;
    int startRegion;
    int startLanguage;
    int region;
    int language;
  } cases[] = {
      {"1", 0, 0, 0, 4},   // German
      {"9", 0, 0, 0, 4},   // German, with black foreground
      {"7", 0, 0, 4, 1},   // Russian
      {"6", 0, 0, 10, 5},  // Hebrew
      {"0", 0, 1, 0, 0},   // a French page becomes English
      {"1", 4, 0, 4, 4},   // a page of region 4 keeps its region: German is there too
      {"4", 8, 1, 8, 1},   // already French: unchanged
      {"x", 0, 1, 0, 1},   // no number: unchanged
  };
  for (const auto& c : cases) {
    // The page starts with a region and language of its own, since the outcome depends on them:
    // number 1 gives region 0, language 4 from an English page, but region 4, language 4 from a
    // page of region 4.
    TTXCarousel carousel;
    TTXPage& page = carousel.First();
    page.SetRegion(c.startRegion);
    page.SetLanguage(c.startLanguage);
    DiagCapture diag;
    // Decoding succeeds even for "x"; the page then keeps the language it had.
    ASSERT_TRUE(DecodeAddress(carousel, 0, "https://edit.tf/#" + std::string(c.number) + ":" + data))
        << c.number;
    EXPECT_EQ(page.GetRegion(), c.region) << c.number;
    EXPECT_EQ(page.GetLanguage(), c.language) << c.number;
  }
}

TEST(OnlineEditorAddressTest, RecognisesThePageAddressesOfBothEditors) {
  for (const char* address : {
           "https://edit.tf/#0:QIECBAg",
           "http://edit.tf/#8:QIECBAg",
           "https://zxnet.co.uk/teletext/editor/#0:QIEC",
           "http://www.zxnet.co.uk/teletext/editor/#1:QIEC",
           "see https://zxnet.co.uk/teletext/editor",
       }) {
    EXPECT_TRUE(IsOnlineEditorAddress(address)) << address;
  }
  EXPECT_STREQ(OnlineEditorFragments()[0], "https://zxnet.co.uk/teletext/editor");
  EXPECT_STREQ(OnlineEditorFragments()[3], "edit.tf");
  EXPECT_FALSE(IsOnlineEditorAddress("https://zxnet.co.uk/teletext/"));
}

TEST(OnlineEditorAddressTest, RecognisesTheEditorsWithCase) {
  // Takes the fragments from the list itself, so an entry added there is tested as well.
  for (const char* fragment : OnlineEditorFragments()) {
    EXPECT_TRUE(IsOnlineEditorAddress(std::string("see ") + fragment + "/#0:ABC")) << fragment;
  }
  // Ties the export to the recogniser: the base address must contain the last fragment of the
  // list, so reordering the list can break this check.
  EXPECT_NE(std::string(ExportBaseAddress()).find(OnlineEditorFragments().back()), std::string::npos);
  // The editor's name anywhere in a text is enough, without a scheme or a hash, but its case must
  // match.
  EXPECT_TRUE(IsOnlineEditorAddress("I made this on edit.tf yesterday"));
  EXPECT_FALSE(IsOnlineEditorAddress("I made this on EDIT.TF yesterday"));
  EXPECT_FALSE(IsOnlineEditorAddress("https://example.org/#0:QIECBAg"));
  EXPECT_FALSE(IsOnlineEditorAddress(""));
  EXPECT_STRNE(ExportEditorName(), "");
}

}  // namespace
