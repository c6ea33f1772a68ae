// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/web_export.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "display/character_sets.h"
#include "display/region_language.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"

namespace {

constexpr const char* kExportBaseAddress = "https://edit.tf";
constexpr const char* kExportEditorName = "edit.tf";

// Only two public editors keep the page in this form: ZXNet's teletext
// editor and edit.tf. The middle entries are other forms of their editor
// pages' addresses (any scheme, "www." in front).
const std::array<const char*, kOnlineEditorFragmentCount> kOnlineEditorFragments = {
    "https://zxnet.co.uk/teletext/editor",  // ZXNet's teletext editor
    "zxnet.co.uk/teletext/editor",          // the same page under another scheme or host prefix
    "edit.tf/#",                            // edit.tf's editor page with a page in its address
    "edit.tf",                              // the editor that Export opens, by its host alone
};

constexpr int kBlackForegroundFlag = 8;

// The online editor's number of the table of `language` in `region`.
int TableNumber(int region, int language) {
  switch (SelectCharacterTable(region, language)) {
    case CharacterTable::German: return 1;
    case CharacterTable::SwedishFinnishHungarian: return 2;
    case CharacterTable::Italian: return 3;
    case CharacterTable::French: return 4;
    case CharacterTable::Plain: return 5;
    case CharacterTable::Hebrew: return 6;
    case CharacterTable::RussianBulgarian:
    case CharacterTable::Ukrainian: return 7;
    default: return 0;
  }
}

}  // namespace

const char* ExportBaseAddress() { return kExportBaseAddress; }

const char* ExportEditorName() { return kExportEditorName; }

const std::array<const char*, kOnlineEditorFragmentCount>& OnlineEditorFragments() {
  return kOnlineEditorFragments;
}

bool IsOnlineEditorAddress(const std::string& text) {
  return std::any_of(kOnlineEditorFragments.begin(), kOnlineEditorFragments.end(),
                     [&text](const char* fragment) { return text.find(fragment) != std::string::npos; });
}

std::array<char, kHashCells> ExportCells(const TTXCarousel& carousel, int subpage) {
  const TTXPage& current = carousel.SubPage(subpage);
  std::array<char, kHashCells> cells;
  cells.fill(kSpace);
  for (int row = 0; row < kDisplayRows; ++row) {
    // Read without creating absent rows: the export must not change the page.
    const TTXLine* line = current.FindRow(static_cast<unsigned int>(row));
    if (line == nullptr) continue;
    const std::string_view stored = line->Cells();
    const std::size_t count = std::min<std::size_t>(stored.size(), kColumns);
    for (std::size_t column = 0; column < count; ++column) {
      cells[static_cast<std::size_t>(row * kColumns) + column] = static_cast<char>(stored[column] & 0x7F);
    }
  }
  // The online editor takes the page number from the header row.
  char mark[16];
  std::snprintf(mark, sizeof mark, "P%03x    ",
                (static_cast<unsigned int>(carousel.GetPageNumber()) >> 8) & 0xFFFU);
  std::copy(mark, mark + 8, cells.begin());
  return cells;
}

int HashCharacterSetNumber(const TTXPage& page, const std::array<char, kHashCells>& cells) {
  const int number = TableNumber(page.GetRegion(), page.GetLanguage());
  const bool blackForeground = std::any_of(cells.begin(), cells.end(), [](char cell) {
    const int code = cell & 0x7F;
    return code == kAlphaBlack || code == kMosaicBlack;
  });
  return blackForeground ? number + kBlackForegroundFlag : number;
}

void ApplyHashCharacterSet(TTXPage& page, int number) {
  number &= 7;  // 8 marks black foreground, not a character set
  const int region = page.GetRegion();
  const int language = page.GetLanguage();
  // A language that a region has no table for shows only "?": never a match.
  auto standsFor = [number](int r, int l) {
    const CharacterTable table = SelectCharacterTable(r, l);
    return table != CharacterTable::Unavailable && table != CharacterTable::NotImplemented &&
           TableNumber(r, l) == number;
  };
  if (standsFor(region, language)) return;
  struct Choice {
    int region;
    int language;
  };
  std::vector<Choice> choices;  // in the order of preference
  for (int l = 0; l < kMenuItemCount; ++l) choices.push_back({region, l});
  for (const int r : kMenuRegions) choices.push_back({r, language});
  for (const int r : kMenuRegions) {
    for (int l = 0; l < kMenuItemCount; ++l) choices.push_back({r, l});
  }
  for (const Choice& choice : choices) {
    if (!standsFor(choice.region, choice.language)) continue;
    page.SetRegion(choice.region);
    page.SetLanguage(choice.language);
    return;
  }
}

bool DecodeAddress(TTXCarousel& carousel, int subpage, const std::string& text) {
  if (!DecodeHashString(carousel, subpage, text.c_str())) return false;
  const int number = DecodeHashNumber(text.c_str());
  if (number >= 0) ApplyHashCharacterSet(carousel.SubPage(subpage), number);
  return true;
}

std::string ExportAddress(const TTXCarousel& carousel, int subpage) {
  const std::array<char, kHashCells> cells = ExportCells(carousel, subpage);
  return EncodeHashString(HashCharacterSetNumber(carousel.SubPage(subpage), cells), cells, kExportBaseAddress,
                          carousel, subpage);
}
