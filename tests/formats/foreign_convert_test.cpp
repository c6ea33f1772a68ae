// SPDX-License-Identifier: GPL-3.0-or-later
// wxmiv-tool convert on every foreign format: the TTI file it writes reads
// back to the rows of the original.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "foreign_page_fixtures.h"
#include "formats/page_readers.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

// The 40 cells a row shows; an absent row shows blanks, as the writer
// leaves out blank rows.
std::string ShownCells(const TTXPage& page, unsigned int row) {
  const TTXLine* line = page.FindRow(row);
  std::string cells = line != nullptr ? std::string(line->Cells()) : std::string();
  cells.resize(40, ' ');
  return cells;
}

std::vector<std::string> WithControlCodes(std::vector<std::string> rows) {
  // Control codes and bytes with bit 7 set must survive the escaping of TTI.
  rows[1] = std::string("\x01\x9D\x07") + "double" + '\x0D' + "\xE1\xE2";
  return rows;
}

TEST(ForeignConvertTest, AFolderOfForeignPagesConvertsToTtiInOneShellLoop) {
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"P101.vtx", foreign::VtxFile(WithControlCodes(foreign::RowTexts("vtx", 1, 24)))},
      {"P1A5.vtp", foreign::VtpFile(0xA5, 1, 2,
                                    {{WithControlCodes(foreign::RowTexts("one", 0, 23)), 1},
                                     {foreign::RowTexts("two", 0, 23), 2}})},
      {"P200.ep1", foreign::Ep1File(WithControlCodes(foreign::RowTexts("ep1", 0, 23)))},
      {"P300.ttx", foreign::CebraFile(WithControlCodes(foreign::RowTexts("cebra", 1, 24)))},
      {"exact.raw", foreign::RawDump(WithControlCodes(foreign::RowTexts("raw", 0, 24)), 1000)},
      {"P4C2.raw", foreign::RawDump({"P4C2 header"}, 1100)},
  };
  TempFolder folder;
  std::filesystem::create_directory(folder.Path("in"));
  std::filesystem::create_directory(folder.Path("out"));
  for (const auto& file : files) folder.Write("in/" + std::string(file.name), file.bytes);

  const std::string loop = "for f in '" + folder.Path("in") +
                           "'/*; do '" WXMIV_TOOL_PATH "' convert \"$f\" '" + folder.Path("out") +
                           "'/\"$(basename \"$f\")\".tti 2>/dev/null || exit 1; done";
  ASSERT_EQ(std::system(loop.c_str()), 0) << loop;

  for (const auto& file : files) {
    DiagCapture diag;
    const std::unique_ptr<TTXCarousel> original =
        LoadPageFile(folder.Path("in/" + std::string(file.name)), file.name);
    ASSERT_TRUE(original->IsLoaded()) << file.name;
    TTXCarousel converted;
    ASSERT_TRUE(LoadTTI(converted, folder.Path("out/" + std::string(file.name) + ".tti"))) << file.name;

    ASSERT_EQ(converted.Count(), original->Count()) << file.name << ": subpages missing or added";
    const std::vector<int> subcodes = NumberedSubcodes(converted);
    for (int n = 0; n < converted.Count(); ++n) {
      // The writer numbers the subpages of a carousel after the first one's page.
      EXPECT_EQ(original->GetPageNumber() & 0xFFF00,
                NumberedPageNumber(converted, subcodes[static_cast<std::size_t>(n)]) & 0xFFF00)
          << file.name;
      for (unsigned int row = 0; row < 28; ++row) {
        EXPECT_EQ(ShownCells(original->SubPage(n), row), ShownCells(converted.SubPage(n), row))
            << file.name << " row " << row;
      }
    }
  }
}

}  // namespace
