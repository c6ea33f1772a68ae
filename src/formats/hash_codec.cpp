// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/hash_codec.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "page/diagnostics.h"
#include "page/number_text.h"
#include "page/teletext_codes.h"
#include "page/ttx_carousel.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int kBitsPerCell = 7;
constexpr int kBitsPerCharacter = 6;
// Shorter cell data than this is not taken for a page at all.
constexpr std::size_t kShortestData = 1120;
constexpr int kLinkDigits = 3;
constexpr std::size_t kLinkFieldWidth = 7;  // three link digits, four subcode digits

int AlphabetValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// Collects 7-bit cells from the bit stream into 40-cell rows of the page.
class CellAssembler {
 public:
  explicit CellAssembler(TTXPage* page) : m_page(page) {}

  // Adds the `count` low bits of `value`, highest first.
  void AddBits(unsigned int value, int count) {
    m_pending = (m_pending << count) | (value & ((1U << count) - 1U));
    m_pendingBits += count;
    while (m_pendingBits >= kBitsPerCell) {
      m_pendingBits -= kBitsPerCell;
      AddCell((m_pending >> m_pendingBits) & 0x7FU);
    }
    m_pending &= (1U << m_pendingBits) - 1U;
  }

  void AddCell(unsigned int cell) {
    m_row[m_column++] = static_cast<char>(cell & 0x7FU);
    if (m_column == kColumns) {
      if (m_rowNumber < kDisplayRows) StoreRow(m_rowNumber++);
      m_column = 0;
    }
  }

  // Cells that the data did not reach show as spaces, to the end of row 24.
  void FillWithSpaces() {
    m_pendingBits = 0;
    while (m_rowNumber < kDisplayRows) AddCell(kSpace);
  }

 private:
  // The cells go in as they are, not as row text: row-text decoding would
  // take an ESC cell for an escape of the next one and drop an end box or
  // double height in column 39 as a line end.
  void StoreRow(unsigned int row) {
    m_page->SetRow(row, "");
    m_page->GetRow(row)->SetCells(std::string_view(m_row, kColumns));
  }

  TTXPage* m_page;
  char m_row[kColumns] = {};
  int m_column = 0;
  unsigned int m_rowNumber = 0;
  unsigned int m_pending = 0;  // bits of the cell being collected
  int m_pendingBits = 0;
};

// The page's cells as two hexadecimal digits each, rows 0 to 23: the other
// form of cell data that the online editors read.
constexpr std::size_t kHexRows = 24;
constexpr std::size_t kHexDataLength = kHexRows * kColumns * 2;  // 1920

bool IsHexCellData(std::string_view data) {
  if (data.size() < kHexDataLength || (data.size() > kHexDataLength && data[kHexDataLength] != ':')) {
    return false;
  }
  return std::all_of(data.begin(), data.begin() + kHexDataLength,
                     [](char c) { return HexDigitValue(c) >= 0; });
}

void SetPageNumberField(TTXCarousel& carousel, std::string_view value) {
  long number = ParseHexadecimal(value);
  number = std::clamp(number, static_cast<long>(INT_MIN / 256), static_cast<long>(INT_MAX / 256));
  carousel.SetPageNumber(static_cast<int>(number * 256));
}

void SetLinksField(TTXPage* page, std::string_view value) {
  for (int i = 0; i < kFastextLinkCount; ++i) {
    const std::size_t start = kLinkFieldWidth * static_cast<std::size_t>(i);
    if (start >= value.size()) return;
    int link = 0;
    int digits = 0;
    for (std::size_t at = start; digits < kLinkDigits && at < value.size(); ++at, ++digits) {
      const int digit = HexDigitValue(value[at]);
      if (digit < 0) break;
      link = link * 16 + digit;
    }
    if (digits > 0) page->SetFastextLink(static_cast<unsigned int>(i), link);
  }
}

// The enhancement packets of one row in the address: for each packet, the
// letter of its designation code and one letter for the six bits of each of
// its 39 cells after it.
constexpr int kRowX26 = 26;
constexpr int kRowX28 = 28;
constexpr std::size_t kPacketLetters = 40;
constexpr int kDesignationCodes = 16;

void AppendPacketsField(std::string& out, const char* key, const TTXPage& page, int row) {
  std::string letters;
  for (int designation = 0; designation < kDesignationCodes; ++designation) {
    // The copy that a receiver keeps: the last one.
    const TTXPacket* kept = nullptr;
    for (const TTXPacket& packet : page.GetPackets()) {
      if (packet.row == row && packet.Designation() == designation) kept = &packet;
    }
    if (kept == nullptr) continue;
    const std::string_view cells = kept->line.Cells();
    letters += kAlphabet[designation];
    for (std::size_t i = 1; i < kPacketLetters; ++i) {
      letters += kAlphabet[i < cells.size() ? static_cast<unsigned char>(cells[i]) & 0x3FU : 0U];
    }
  }
  if (letters.empty()) return;
  out += ':';
  out += key;
  out += '=';
  out += letters;
}

// The packets of `row` in a field's value, or false for a value that holds
// none in full or a letter outside the alphabet.
bool ReadPacketsField(std::string_view value, int row, std::vector<TTXPacket>& packets) {
  for (std::size_t start = 0; start + kPacketLetters <= value.size(); start += kPacketLetters) {
    const int designation = AlphabetValue(value[start]);
    if (designation < 0 || designation >= kDesignationCodes) return false;
    std::string cells(1, static_cast<char>(0x40 | designation));
    for (std::size_t i = 1; i < kPacketLetters; ++i) {
      const int bits = AlphabetValue(value[start + i]);
      if (bits < 0) return false;
      cells += static_cast<char>(0x40 | bits);
    }
    TTXPacket& packet = packets.emplace_back();
    packet.row = static_cast<std::uint8_t>(row);
    packet.line.SetCells(cells);
  }
  return !packets.empty();
}

// The page's packets with those of `row` replaced by `replacements`, where
// the first of them stood; packets of page settings come before the
// page's X/26 triplets when the page had none.
void ReplacePacketsOfRow(TTXPage& page, int row, std::vector<TTXPacket> replacements) {
  std::vector<TTXPacket> packets;
  bool placed = false;
  for (const TTXPacket& packet : page.GetPackets()) {
    const bool before = !placed && (packet.row == row || (row == kRowX28 && packet.row == kRowX26));
    if (before) {
      packets.insert(packets.end(), replacements.begin(), replacements.end());
      placed = true;
    }
    if (packet.row != row) packets.push_back(packet);
  }
  if (!placed) packets.insert(packets.end(), replacements.begin(), replacements.end());
  page.ReplacePackets(std::move(packets));
}

void ReadMetadata(TTXCarousel& carousel, TTXPage* page, std::string_view rest) {
  std::size_t start = 0;
  while (start < rest.size()) {
    std::size_t end = rest.find(':', start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view piece = rest.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    const std::size_t equals = piece.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view key = piece.substr(0, equals);
    const std::string_view value = piece.substr(equals + 1);
    if (key == "PN") {
      SetPageNumberField(carousel, value);
    } else if (key == "SC") {
      // Eight digits carry a negative subcode in two's complement.
      page->SetSubCode(static_cast<int>(static_cast<std::uint32_t>(ParseHexadecimal(value))));
    } else if (key == "PS") {
      const auto status = static_cast<unsigned int>(static_cast<std::uint32_t>(ParseHexadecimal(value)));
      if (status != page->GetPageStatus()) {
        page->SetPageStatus(status);
        carousel.SetModified();
      }
    } else if (key == "X270") {
      SetLinksField(page, value);
    } else if (key == "X26" || key == "X28") {
      const int row = key == "X26" ? kRowX26 : kRowX28;
      std::vector<TTXPacket> packets;
      if (ReadPacketsField(value, row, packets)) ReplacePacketsOfRow(*page, row, std::move(packets));
    }
  }
}

}  // namespace

std::string EncodeHashString(int number, const std::array<char, kHashCells>& cells,
                             const std::string& baseAddress, const TTXCarousel& carousel, int subpage) {
  const TTXPage& page = carousel.SubPage(subpage);
  std::string out;
  out.reserve(baseAddress.size() + 8 + kHashDataLength + 160);
  char field[192];
  // The online editors read the number as hexadecimal.
  std::snprintf(field, sizeof field, "/#%x:", static_cast<unsigned int>(number) & 0xFFU);
  out += baseAddress;
  out += field;

  char data[kHashDataLength];
  int length = 0;
  unsigned int pending = 0;  // bits not yet written, the oldest highest
  int pendingBits = 0;
  for (const char cell : cells) {
    pending = (pending << kBitsPerCell) | (static_cast<unsigned int>(cell) & 0x7FU);
    pendingBits += kBitsPerCell;
    while (pendingBits >= kBitsPerCharacter) {
      pendingBits -= kBitsPerCharacter;
      data[length++] = kAlphabet[(pending >> pendingBits) & 0x3FU];
    }
    pending &= (1U << pendingBits) - 1U;
  }
  // The last character carries the final bits, padded with zero bits.
  if (pendingBits > 0) data[length++] = kAlphabet[(pending << (kBitsPerCharacter - pendingBits)) & 0x3FU];
  out.append(data, static_cast<std::size_t>(length));

  unsigned int links[kFastextLinkCount];
  for (int i = 0; i < kFastextLinkCount; ++i) {
    links[i] = static_cast<unsigned int>(page.GetFastextLink(static_cast<unsigned int>(i)));
  }
  std::snprintf(field, sizeof field,
                ":PN=%03x:SC=%04x:PS=%04X:X270=%03X%04X%03X%04X%03X%04X%03X%04X%03X%04X%03X%04X",
                static_cast<unsigned int>(carousel.GetPageNumber()) >> 8,
                static_cast<unsigned int>(NumberedSubcodes(carousel)[static_cast<std::size_t>(subpage)]),
                page.GetPageStatus(), links[0], 0U, links[1], 0U, links[2], 0U, links[3], 0U, links[4], 0U,
                links[5], 0U);
  out += field;
  AppendPacketsField(out, "X26", page, kRowX26);
  AppendPacketsField(out, "X28", page, kRowX28);
  return out;
}

namespace {

// The cell data: everything after the ":" that follows the first "#".
bool FindCellData(std::string_view all, std::string_view& data, std::string_view& number) {
  const std::size_t hash = all.find('#');
  if (hash == std::string_view::npos) return false;
  const std::size_t colon = all.find(':', hash + 1);
  if (colon == std::string_view::npos) return false;
  number = all.substr(hash + 1, colon - hash - 1);
  data = all.substr(colon + 1);
  return true;
}

}  // namespace

void TakeAddressPackets(const TTXPage& decoded, TTXPage& page) {
  for (const int row : {kRowX26, kRowX28}) {
    std::vector<TTXPacket> carried;
    for (const TTXPacket& packet : decoded.GetPackets()) {
      if (packet.row == row) carried.push_back(packet);
    }
    if (!carried.empty()) ReplacePacketsOfRow(page, row, std::move(carried));
  }
}

int DecodeHashNumber(const char* text) {
  if (text == nullptr) return -1;
  std::string_view data;
  std::string_view number;
  if (!FindCellData(text, data, number) || number.empty() || number.size() > 2) return -1;
  int value = 0;
  for (const char c : number) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

bool DecodeHashString(TTXCarousel& carousel, int subpage, const char* text) {
  if (text == nullptr) return false;
  TTXPage* page = &carousel.SubPage(subpage);
  std::string_view data;
  std::string_view number;
  if (!FindCellData(text, data, number)) return false;

  CellAssembler assembler(page);
  std::size_t used = 0;
  if (IsHexCellData(data)) {
    for (std::size_t i = 0; i < kHexDataLength; i += 2) {
      assembler.AddCell(static_cast<unsigned int>(HexDigitValue(data[i]) * 16 + HexDigitValue(data[i + 1])));
    }
    used = kHexDataLength;
  } else {
    // The cell data ends where the metadata begins: ":" is not in the alphabet.
    // Data a little short of the full length (1120 characters are 24 rows)
    // leaves the rows it does not reach blank.
    const std::size_t run = std::min(data.find(':'), data.size());
    if (run < kShortestData) return false;
    used = std::min<std::size_t>(run, kHashDataLength);
    for (std::size_t i = 0; i < used; ++i) {
      int value = AlphabetValue(data[i]);
      if (value < 0) {
        Diag() << "can not find character " << data[i] << "\n";
        value = 0;
      }
      assembler.AddBits(static_cast<unsigned int>(value), kBitsPerCharacter);
    }
  }
  assembler.FillWithSpaces();
  carousel.SetModified();

  const std::string_view rest = data.substr(used);
  Diag() << "hashstring=" << rest << "\n";
  ReadMetadata(carousel, page, rest);
  return true;
}
