// SPDX-License-Identifier: GPL-3.0-or-later
// Lists every character that the page display can ask of the teletext font,
// one "U+XXXX where" line per character (the first place that produces it),
// for the font coverage check: the national sets of every region and language
// for every code, the characters and control-code markers of decided pages,
// the filled-in header, the "?" of an unavailable set, the supplementary sets
// and the characters with diacritical marks. Two kinds of lines follow for the
// check to look into: "U+XXXX g3 0xNN", the G3 character of every code, and
// "U+XXXX composition U+BASE MARK", every base character with every mark.
#include <ctime>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "display/character_sets.h"
#include "display/header_fill.h"
#include "display/page_render_model.h"
#include "display/supplementary_sets.h"
#include "page/diagnostics.h"
#include "page/ttx_page.h"

namespace {

using Found = std::map<char32_t, std::string>;

void Add(Found& found, char32_t character, const std::string& where) { found.emplace(character, where); }

std::string CodePoint(char32_t character) {
  std::ostringstream text;
  text << "U+" << std::uppercase << std::hex << std::setw(4) << std::setfill('0')
       << static_cast<unsigned long>(character);
  return text.str();
}

std::string Hex(int code) {
  std::ostringstream text;
  text << "0x" << std::hex << code;
  return text.str();
}

std::string Where(const char* what, int region, int language) {
  std::ostringstream text;
  text << what << " region " << region << " language " << language;
  return text.str();
}

void AddNationalSets(Found& found) {
  // Regions beyond the implemented ones report every code; that is expected here.
  for (int region = 0; region <= 10; ++region) {
    for (int language = 0; language <= 7; ++language) {
      for (int code = 0; code <= 0xFF; ++code) {
        std::ostringstream where;
        where << "MapCharacter code 0x" << std::hex << code << std::dec << " language " << language
              << " region " << region;
        Add(found, MapCharacter(code, language, region), where.str());
      }
    }
  }
}

// Every character cell of a decided page in every implemented region and
// language, with the header filled in on each weekday and in each month.
void AddDecidedPages(Found& found) {
  const int regions[] = {0, 1, 2, 3, 4, 6, 8, 10};
  auto decided = std::make_unique<DecidedPage>();
  for (int region : regions) {
    for (int language = 0; language <= 7; ++language) {
      for (int month = 0; month < 12; ++month) {
        TTXPage page;  // no row 0: the display gives it the placeholder header
        page.SetRegion(region);
        page.SetLanguage(language);
        for (int row = 1; row <= 4; ++row) {
          std::string cells;
          for (int column = 0; column < kColumns; ++column) {
            int code = 0x20 + (row - 1) * kColumns + column;
            cells += static_cast<char>(code <= 0x7F ? code : 0x20);
          }
          page.SetRow(static_cast<unsigned int>(row), cells);
        }
        RenderView view;
        view.pageNumber = 0x1AB00 + month;
        view.cursor = CellPoint{0, 5};
        view.localTime.tm_year = 124;
        view.localTime.tm_mon = month;
        view.localTime.tm_mday = 1 + month * 2;
        view.localTime.tm_wday = month % 7;
        view.localTime.tm_hour = 23;
        view.localTime.tm_min = 59;
        view.localTime.tm_sec = 58;
        DecidePage(page, view, *decided);
        for (int row = 0; row <= 4; ++row) {
          for (const DecidedCell& cell : decided->cells[row]) {
            if (cell.shape == CellShape::Text)
              Add(found, cell.character, Where("decided page", region, language));
          }
        }
      }
    }
  }
}

// The marker of every spacing attribute, with the control-code display on.
// Listed apart: several of them are letters the national sets give as well.
void AddMarkers(Found& markers) {
  auto decided = std::make_unique<DecidedPage>();
  for (int code = 0x00; code <= 0x1F; ++code) {
    TTXPage page;
    std::string cells(kColumns, ' ');
    cells[0] = static_cast<char>(code);
    page.SetRow(1, cells);
    RenderView view;
    view.showControlCodes = true;
    DecidePage(page, view, *decided);
    char16_t marker = decided->cells[1][0].marker;
    if (marker != 0) {
      std::ostringstream where;
      where << "marker of code 0x" << std::hex << code;
      Add(markers, marker, where.str());
    }
  }
}

// Every code of the four G2 sets and of G3, bit 7 and the codes below 0x20
// included.
void AddSupplementarySets(Found& found, std::vector<std::string>& notes) {
  const std::pair<G2Set, const char*> sets[] = {{G2Set::Latin, "Latin"},
                                                {G2Set::Cyrillic, "Cyrillic"},
                                                {G2Set::Greek, "Greek"},
                                                {G2Set::Arabic, "Arabic"}};
  for (int code = 0; code <= 0xFF; ++code) {
    for (const auto& [set, name] : sets)
      Add(found, G2Character(set, code), std::string("G2 ") + name + " " + Hex(code));
    const char32_t g3 = G3Character(code);
    Add(found, g3, "G3 " + Hex(code));
    if (code >= 0x20 && code <= 0x7F) notes.push_back(CodePoint(g3) + " g3 " + Hex(code));
  }
}

// Every character a national set shows, and the space, with every mark (the
// numbers outside 1-15 too).
void AddCompositions(const Found& bases, Found& found, std::vector<std::string>& notes) {
  for (const auto& [base, where] : bases) {
    for (int mark = -1; mark <= kMarkCount + 1; ++mark) {
      const char32_t composed = WithDiacritic(base, mark);
      Add(found, composed, CodePoint(base) + " with mark " + std::to_string(mark));
      notes.push_back(CodePoint(composed) + " composition " + CodePoint(base) + " " + std::to_string(mark));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: font_coverage_dump OUTPUT\n";
    return 2;
  }
  std::ostringstream diagnostics;
  SetDiagStream(&diagnostics);

  Found found;
  Found markers;
  Add(found, u'?', "replacement of an unavailable set");
  AddNationalSets(found);
  AddDecidedPages(found);
  AddMarkers(markers);
  SetDiagStream(nullptr);
  std::vector<std::string> notes;
  Found bases = found;
  bases.emplace(U' ', "space");
  AddCompositions(bases, found, notes);
  AddSupplementarySets(found, notes);

  std::ofstream out(argv[1]);
  for (const Found* list : {&found, &markers}) {
    for (const auto& [character, where] : *list) out << CodePoint(character) << ' ' << where << '\n';
  }
  for (const std::string& note : notes) out << note << '\n';
  out.close();
  if (!out) {
    std::cerr << "font_coverage_dump: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
