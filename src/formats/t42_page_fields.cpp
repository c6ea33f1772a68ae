// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/t42_page_fields.h"

#include <algorithm>

#include "formats/t42_encoding.h"

namespace {

// Bits of the header subcode: S1 four, S2 three, S3 four, S4 two; the gaps
// hold the control bits C4, C5 and C6.
constexpr unsigned int kSubcodeBits = 0x3F7F;

constexpr unsigned int kStatusC4 = 0x4000;
constexpr int kControlC4 = 4;
constexpr int kControlC5 = 5;
constexpr int kControlC14 = 14;

}  // namespace

int SubcodeFromStream(unsigned int subcode) {
  subcode &= kSubcodeBits;
  const unsigned int units = subcode & 0x0F;
  const unsigned int tens = (subcode >> 4) & 0x07;
  const unsigned int hundreds = (subcode >> 8) & 0x0F;
  const unsigned int thousands = (subcode >> 12) & 0x03;
  if (units > 9 || hundreds > 9) return static_cast<int>(subcode);
  return static_cast<int>(thousands * 1000 + hundreds * 100 + tens * 10 + units);
}

bool SubcodeForStream(int subcode, unsigned int& streamSubcode) {
  if (subcode <= 0) {
    streamSubcode = 0;
    return true;
  }
  if (subcode <= 9999) {
    const auto value = static_cast<unsigned int>(subcode);
    const unsigned int digits =
        (value / 1000) << 12 | (value / 100 % 10) << 8 | (value / 10 % 10) << 4 | value % 10;
    if ((digits & ~kSubcodeBits) == 0) {
      streamSubcode = digits;
      return true;
    }
  }
  // A subcode with a hexadecimal digit, kept as its value.
  const auto value = static_cast<unsigned int>(subcode);
  if ((value & ~kSubcodeBits) == 0 && SubcodeFromStream(value) == subcode) {
    streamSubcode = value;
    return true;
  }
  return false;
}

unsigned int PageStatusFromControl(unsigned int control) {
  unsigned int status = 0x8000;
  if (((control >> kControlC4) & 1U) != 0) status |= kStatusC4;
  for (int bit = kControlC5; bit <= kControlC14; ++bit) {
    if (((control >> bit) & 1U) != 0) status |= 1U << (bit - kControlC5);
  }
  return status;
}

unsigned int ControlFromPageStatus(unsigned int status) {
  unsigned int control = 0;
  if ((status & kStatusC4) != 0) control |= 1U << kControlC4;
  for (int bit = kControlC5; bit <= kControlC14; ++bit) {
    if (((status >> (bit - kControlC5)) & 1U) != 0) control |= 1U << bit;
  }
  return control;
}

int LinkFromNibbles(const LinkNibbles& nibbles, int magazine) {
  const int page = (nibbles[1] & 0x0F) << 4 | (nibbles[0] & 0x0F);
  if (page == 0xFF) return kNoLink;
  const int relative = ((nibbles[3] >> 3) & 1) | ((nibbles[5] >> 1) & 0x06);
  const int linked = (magazine & 7) ^ relative;
  return (linked == 0 ? 8 : linked) << 8 | page;
}

LinkNibbles NibblesForLink(int link, int magazine) {
  // Links name no subcode: 3F7F, any subpage.
  LinkNibbles nibbles{0x0F, 0x0F, 0x0F, 0x07, 0x0F, 0x03};
  if (link < 0x100 || link > 0x8FF || (link & 0xFF) == 0xFF) return nibbles;
  const int relative = ((link >> 8) & 7) ^ (magazine & 7);
  nibbles[0] = link & 0x0F;
  nibbles[1] = (link >> 4) & 0x0F;
  nibbles[3] |= (relative & 1) << 3;
  nibbles[5] |= (relative & 0x06) << 1;
  return nibbles;
}

namespace {

// The register after eight bits, highest first, for every top byte of it;
// the same after sixteen bits for the top byte (the code is linear, so the
// low byte's part is `next` of it); and the byte of every code as it is sent.
struct CheckWordTable {
  std::uint16_t next[256];
  std::uint16_t pair[256];
  std::uint8_t sent[128];
};

constexpr CheckWordTable MakeCheckWordTable() {
  constexpr std::uint16_t kPolynomial = 0x1281;  // x^12 + x^9 + x^7 + 1, x^16 implied
  CheckWordTable table{};
  for (unsigned int top = 0; top < 256; ++top) {
    auto value = static_cast<std::uint16_t>(top << 8);
    for (int bit = 0; bit < 8; ++bit) {
      const bool feedback = (value & 0x8000U) != 0;
      value = static_cast<std::uint16_t>(value << 1);
      if (feedback) value ^= kPolynomial;
    }
    table.next[top] = value;
  }
  for (unsigned int top = 0; top < 256; ++top) {
    table.pair[top] =
        static_cast<std::uint16_t>((table.next[top] & 0xFF) << 8 ^ table.next[table.next[top] >> 8]);
  }
  for (int code = 0; code < 128; ++code) {
    int bits = 0;
    for (int bit = 0; bit < 7; ++bit) bits += (code >> bit) & 1;
    table.sent[code] = static_cast<std::uint8_t>((bits & 1) != 0 ? code : code | 0x80);
  }
  return table;
}

constexpr CheckWordTable kCheckWordTable = MakeCheckWordTable();

}  // namespace

void PageCheckWord::Add(std::string_view cells, std::size_t count) {
  const CheckWordTable& t = kCheckWordTable;
  const std::size_t given = std::min(count, cells.size());
  unsigned int value = m_Value;
  std::size_t i = 0;
  // Two bytes a step: the two lookups do not wait for each other.
  for (; i + 1 < given; i += 2) {
    const unsigned int first = t.sent[static_cast<unsigned char>(cells[i]) & 0x7F];
    const unsigned int second = t.sent[static_cast<unsigned char>(cells[i + 1]) & 0x7F];
    value = t.pair[(value >> 8) ^ first] ^ t.next[(value & 0xFF) ^ second];
  }
  for (; i < given; ++i) {
    const unsigned int byte = t.sent[static_cast<unsigned char>(cells[i]) & 0x7F];
    value = ((value << 8) & 0xFFFF) ^ t.next[(value >> 8) ^ byte];
  }
  for (std::size_t i = given; i < count; ++i)
    value = ((value << 8) & 0xFFFF) ^ t.next[(value >> 8) ^ t.sent[0x20]];
  m_Value = static_cast<std::uint16_t>(value);
}

namespace {

constexpr int kPageSettingsRow = 28;
constexpr std::size_t kFirstTripletCells = 4;  // the designation code and three cells
constexpr int kRegionShift = 10;               // in the first triplet

unsigned int CellBits(std::string_view cells, std::size_t i) {
  return static_cast<unsigned int>(cells[i]) & 0x3F;
}

unsigned int FirstTriplet(std::string_view cells) {
  return CellBits(cells, 1) | CellBits(cells, 2) << 6 | CellBits(cells, 3) << 12;
}

// The first region the editor draws in two packets of `row`, -1 when neither
// names one; `held` tells whether either holds a region at all.
int FirstDrawnRegion(int row, std::string_view first, std::string_view second, bool& held) {
  for (const std::string_view cells : {first, second}) {
    if (!HoldsRegion(row, cells)) continue;
    held = true;
    const int region = HeldRegion(cells);
    if (IsDrawnRegion(region)) return region;
  }
  return -1;
}

}  // namespace

bool IsDrawnRegion(int region) {
  switch (region) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 8:
    case 10: return true;
    default: return false;
  }
}

bool HoldsRegion(int row, std::string_view cells) {
  if (cells.size() < kFirstTripletCells) return false;
  const int designation = cells[0] & 0x0F;
  if ((row != kPageSettingsRow && row != kMagazinePacketRow) || (designation != 0 && designation != 4))
    return false;
  // A page's packet first names its function and coding: only a plain page
  // of text (both 0) has its character sets there.
  return row != kPageSettingsRow || (FirstTriplet(cells) & 0x7F) == 0;
}

int HeldRegion(std::string_view cells) {
  if (cells.size() < kFirstTripletCells) return 0;
  return static_cast<int>((FirstTriplet(cells) >> kRegionShift) & 0x0F);
}

void PutRegion(std::string& cells, int region) {
  if (cells.size() < kFirstTripletCells) return;
  const unsigned int triplet = (FirstTriplet(cells) & ~(0x0FU << kRegionShift)) |
                               (static_cast<unsigned int>(region) & 0x0F) << kRegionShift;
  for (std::size_t i = 1; i < kFirstTripletCells; ++i)
    cells[i] = static_cast<char>(0x40 | ((triplet >> (6 * (i - 1))) & 0x3F));
}

int RegionOfPage(const RegionPackets& packets) {
  bool held = false;
  const int own = FirstDrawnRegion(kPageSettingsRow, packets.x280, packets.x284, held);
  // A page's own designation stands for the page even where it names a
  // region the editor has no characters for: the magazine's is not its.
  if (held) return own;
  return FirstDrawnRegion(kMagazinePacketRow, packets.m290, packets.m294, held);
}
