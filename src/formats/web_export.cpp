/*
 * Turns a subpage into a web address that an online teletext editor can open, and recognises text
 * that contains such an address. ExportAddress drives the export: ExportCells flattens the rows
 * into one array of 7-bit cells, HashCharacterSetNumber derives a number from the region, the
 * language and those same cells, and EncodeHashString joins both to the base address. The page
 * number is taken from the root page, the rows, region and language from the subpage being
 * exported.
 */
#include "formats/web_export.h"

#include <algorithm>
#include <cstdio>

#include "display/character_sets.h"
#include "page/ttx_page.h"

namespace {

constexpr const char* kExportBaseAddress = "https://edit.tf";
constexpr const char* kExportEditorName = "edit.tf";

const std::array<const char*, kOnlineEditorFragmentCount> kOnlineEditorFragments = {
    "https://zxnet.co.uk/teletext/editor",  // ZXNet's teletext editor
    "zxnet.co.uk/teletext/editor",          // the same, without or with another scheme
    "zxnet.co.uk/teletext/viewer",          // ZXNet's page viewer
    "edit.tf",                              // the editor that Export opens
};

constexpr int kBlackForegroundFlag = 8;

}  // namespace

const char* ExportBaseAddress() { return kExportBaseAddress; }

const char* ExportEditorName() { return kExportEditorName; }

const std::array<const char*, kOnlineEditorFragmentCount>& OnlineEditorFragments() {
  return kOnlineEditorFragments;
}

// Matches a fragment anywhere in the text, so a scheme in front or a path and hash behind it do
// not matter.
bool IsOnlineEditorAddress(const std::string& text) {
  return std::any_of(kOnlineEditorFragments.begin(), kOnlineEditorFragments.end(),
                     [&text](const char* fragment) { return text.find(fragment) != std::string::npos; });
}

std::array<char, kHashCells> ExportCells(const TTXPage& root, const TTXPage& current) {
  std::array<char, kHashCells> cells;
  // Absent rows and the ends of short rows keep these spaces.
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
  // The shift drops the two lowest hex digits: 0x10000 gives 100, so cells 0 to 7 become "P100"
  // and four spaces.
  std::snprintf(mark, sizeof mark, "P%03x    ",
                (static_cast<unsigned int>(root.GetPageNumber()) >> 8) & 0xFFFU);
  std::copy(mark, mark + 8, cells.begin());
  return cells;
}

int HashCharacterSetNumber(const TTXPage& page, const std::array<char, kHashCells>& cells) {
  int number = 0;
  switch (SelectCharacterTable(page.GetRegion(), page.GetLanguage())) {
    case CharacterTable::German: number = 1; break;
    case CharacterTable::SwedishFinnishHungarian: number = 2; break;
    case CharacterTable::Italian: number = 3; break;
    case CharacterTable::French: number = 4; break;
    case CharacterTable::Plain: number = 5; break;
    case CharacterTable::Hebrew: number = 6; break;
    case CharacterTable::RussianBulgarian:
    case CharacterTable::Ukrainian: number = 7; break;
    default: number = 0; break;
  }
  const bool blackForeground = std::any_of(cells.begin(), cells.end(), [](char cell) {
    const int code = cell & 0x7F;
    return code == 0x00 || code == 0x10;
  });
  // The flag is added to the set number: German with a black foreground code gives 1 + 8 = 9.
  return blackForeground ? number + kBlackForegroundFlag : number;
}

std::string ExportAddress(const TTXPage& root, const TTXPage& current) {
  const std::array<char, kHashCells> cells = ExportCells(root, current);
  return EncodeHashString(HashCharacterSetNumber(current, cells), cells, kExportBaseAddress, current);
}
