// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/drcs_pages.h"

#include <cstring>

#include "display/object_pages.h"
#include "page/packet_triplets.h"
#include "page/ttx_carousel.h"
#include "page/ttx_page.h"

namespace {

// Decodes downloaded characters into pixels and gives them their colours. A lookup goes from
// carousel to subpage to character: the page's mode packet tells how many transfer units the
// character takes, the cells of each unit are checked and stripped to six bits, and those bits are
// combined into pixel values. The colour tables come from separate packets through the same bit
// reader. Turning pixel values into palette entries is a last step that the caller asks for.
constexpr int kPtuCells = 20;
constexpr int kPatternBit = 0x40;
constexpr int kPatternBits = 0x3F;
constexpr int kPixelsPerCell = 6;
constexpr int kModesDesignation = 3;
constexpr int kColoursDesignation = 1;
constexpr int kX28 = 28;
constexpr int kM29 = 29;

// The 20 cells of PTU `ptu` (0-47); false where its packet is absent or
// shorter, or one of its cells is not a pattern cell.
bool PtuCells(const TTXPage& page, int ptu, unsigned char out[kPtuCells]) {
  // Two units share a row, starting at row 1: unit 5 is in row 3, cells 20-39, and unit 47 ends
  // row 24.
  const TTXLine* line = page.FindRow(static_cast<unsigned int>(1 + ptu / 2));
  if (line == nullptr) return false;
  const std::string_view cells = line->Cells();
  const std::size_t first = static_cast<std::size_t>(ptu % 2) * kPtuCells;
  if (cells.size() < first + kPtuCells) return false;
  for (int i = 0; i < kPtuCells; ++i) {
    const auto cell = static_cast<unsigned char>(cells[first + static_cast<std::size_t>(i)]);
    // The cells before the failing one are already in `out`, so its contents count only when the
    // result is true.
    if ((cell & kPatternBit) == 0) return false;
    out[i] = static_cast<unsigned char>(cell & kPatternBits);
  }
  return true;
}

// Pixel 0 is the leftmost and comes from bit 5, pixel 5 from bit 0.
int PixelBit(unsigned char cell, int x) { return (cell >> (kPixelsPerCell - 1 - x)) & 1; }

// The PTUs that a character of `mode` takes.
int PtusOf(DrcsMode mode) {
  switch (mode) {
    case DrcsMode::TwoBits: return 2;
    case DrcsMode::FourBits: return 4;
    default: return 1;
  }
}

// Reads the fields of a packet lowest bit first, triplet after triplet.
class TripletBits {
 public:
  TripletBits(std::string_view cells, int firstTriplet) : m_Cells(cells), m_Triplet(firstTriplet) {}
  unsigned int Take(int bits) {
    unsigned int value = 0;
    for (int i = 0; i < bits; ++i) {
      // A triplet holds 18 data bits. Testing before each bit lets a field run across two
      // triplets, as the fifth mode does: two bits from one and two from the next.
      if (m_Bit == 18) {
        m_Bit = 0;
        ++m_Triplet;
      }
      // Past the last triplet the bits read as 0.
      const unsigned int bit =
          m_Triplet < kTripletsPerPacket ? (PacketTripletBits(m_Cells, m_Triplet) >> m_Bit) & 1 : 0;
      value |= bit << i;
      ++m_Bit;
    }
    return value;
  }

 private:
  std::string_view m_Cells;
  int m_Triplet;
  int m_Bit = 0;
};

// The colour entries go most significant bit first, as libzvbi reads them.
std::uint8_t Reversed5(unsigned int value) {
  unsigned int out = 0;
  // Bit 0 changes places with bit 4 and bit 1 with bit 3, so 6 (00110) becomes 12 (01100).
  for (int i = 0; i < 5; ++i) out |= ((value >> i) & 1) << (4 - i);
  return static_cast<std::uint8_t>(out);
}

const TTXPacket* FindPacket(const std::vector<TTXPacket>& packets, int row, int designation) {
  const TTXPacket* found = nullptr;
  for (const TTXPacket& p : packets) {
    // The search runs on after a match, so the last of several matching packets wins. The pointer
    // leads into the caller's vector and lasts only as long as its elements stay put.
    if (p.row == row && p.Designation() == designation) found = &p;
  }
  return found;
}

}  // namespace

bool DrcsPixels::operator==(const DrcsPixels& other) const {
  return mode == other.mode && std::memcmp(pixels, other.pixels, sizeof pixels) == 0;
}

void DrcsModes(const TTXPage& page, DrcsMode modes[kDrcsCharacters]) {
  // Set first, so that a page without the packet keeps one-bit characters throughout.
  for (int i = 0; i < kDrcsCharacters; ++i) modes[i] = DrcsMode::OneBit;
  const TTXPacket* packet = FindPacket(page.GetPackets(), kX28, kModesDesignation);
  if (packet == nullptr) return;
  // The page function (4 bits), its coding (3) and 11 bits left unused come first.
  TripletBits bits(packet->line.Cells(), 0);
  // These 18 bits are exactly the first triplet, so the modes start with the second.
  bits.Take(4 + 3 + 11);
  for (int i = 0; i < kDrcsCharacters; ++i) modes[i] = static_cast<DrcsMode>(bits.Take(4));
}

DrcsLookup DecodeDrcsCharacter(const TTXPage& page, int character, DrcsPixels& out) {
  if (character < 0 || character >= kDrcsCharacters) return DrcsLookup::NoCharacter;
  DrcsMode modes[kDrcsCharacters];
  DrcsModes(page, modes);
  const DrcsMode mode = modes[character];
  // One comparison turns away Subsequent, NoData and the values 4-13, which have no enumerator.
  if (mode > DrcsMode::LowResolution) return DrcsLookup::NoCharacter;
  const int ptus = PtusOf(mode);
  // A four-bit character can start at 44 at the latest; at 45 it would need unit 48, which does
  // not exist.
  if (character + ptus > kDrcsCharacters) return DrcsLookup::NoCharacter;
  unsigned char cells[4][kPtuCells];
  for (int p = 0; p < ptus; ++p) {
    if (!PtuCells(page, character + p, cells[p])) return DrcsLookup::NoCharacter;
  }
  // Written only once all the cells have been read, so a failed lookup leaves the caller's pixels
  // as they were.
  out = DrcsPixels{};
  out.mode = mode;
  if (mode == DrcsMode::LowResolution) {
    // Five rows of four cells, one for each bit of the row's six pixels.
    for (int y = 0; y < kDrcsRows / 2; ++y) {
      for (int x = 0; x < kPixelsPerCell; ++x) {
        int value = 0;
        // Cell b of the row supplies bit b of the value: a pixel set in cells 0 and 2 only has the
        // value 5.
        for (int b = 0; b < 4; ++b) value |= PixelBit(cells[0][y * 4 + b], x) << b;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx)
            out.pixels[2 * y + dy][2 * x + dx] = static_cast<std::uint8_t>(value);
        }
      }
    }
    return DrcsLookup::Found;
  }
  for (int y = 0; y < kDrcsRows; ++y) {
    for (int x = 0; x < kDrcsColumns; ++x) {
      // Two cells make a row of twelve pixels: y = 3, x = 7 is cell 7, pixel 1.
      const int cell = 2 * y + x / kPixelsPerCell;
      int value = 0;
      for (int p = 0; p < ptus; ++p) value |= PixelBit(cells[p][cell], x % kPixelsPerCell) << p;
      out.pixels[y][x] = static_cast<std::uint8_t>(value);
    }
  }
  return DrcsLookup::Found;
}

DrcsLookup FindDrcsCharacter(const TTXCarousel* drcsPage, int s1, int character, DrcsPixels& out) {
  if (drcsPage == nullptr || drcsPage->Count() == 0) return DrcsLookup::NoPage;
  const TTXPage* subpage = ObjectSubpage(*drcsPage, s1 & 0x0F);
  if (subpage == nullptr) return DrcsLookup::NoSubpage;
  return DecodeDrcsCharacter(*subpage, character, out);
}

DrcsColours DefaultDrcsColours() {
  DrcsColours colours{};
  for (int set = 0; set < 2; ++set) {
    for (int i = 0; i < 4; ++i) colours.fourColours[set][i] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 16; ++i) colours.sixteenColours[set][i] = static_cast<std::uint8_t>(i);
  }
  return colours;
}

DrcsColours ReadDrcsColours(std::string_view cells) {
  DrcsColours colours{};
  // The first triplet is kept for older decoders; the entries follow it.
  TripletBits bits(cells, 1);
  // The reader keeps one running position, so the order of these loops is the packet's layout: 40
  // bits for the four-colour sets, then 160 for the sixteen-colour ones, the global set first in
  // both.
  for (int set = 0; set < 2; ++set) {
    for (std::uint8_t& entry : colours.fourColours[set]) entry = Reversed5(bits.Take(5));
  }
  for (int set = 0; set < 2; ++set) {
    for (std::uint8_t& entry : colours.sixteenColours[set]) entry = Reversed5(bits.Take(5));
  }
  return colours;
}

DrcsColours DrcsColoursOf(const std::vector<TTXPacket>& pagePackets,
                          const std::vector<TTXPacket>* magazinePackets) {
  // The first packet found supplies the whole table; entries are not mixed between page, magazine
  // and defaults.
  if (const TTXPacket* own = FindPacket(pagePackets, kX28, kColoursDesignation)) {
    return ReadDrcsColours(own->line.Cells());
  }
  if (magazinePackets != nullptr) {
    if (const TTXPacket* magazine = FindPacket(*magazinePackets, kM29, kColoursDesignation)) {
      return ReadDrcsColours(magazine->line.Cells());
    }
  }
  return DefaultDrcsColours();
}

// Works in place and leaves the mode as it is, so nothing marks the pixels as coloured. Call it
// once for each decoded character: a second call would take palette entries for pixel values.
void ColourDrcsPixels(const DrcsColours& colours, bool normal, DrcsPixels& pixels) {
  if (pixels.TwoTone()) return;
  const int set = normal ? 1 : 0;
  for (auto& row : pixels.pixels) {
    for (std::uint8_t& pixel : row) {
      // The masks keep the index inside the table. Four-bit and low-resolution characters share
      // the sixteen-colour one.
      pixel = pixels.mode == DrcsMode::TwoBits ? colours.fourColours[set][pixel & 3]
                                               : colours.sixteenColours[set][pixel & 15];
    }
  }
}

const char* DrcsLookupName(DrcsLookup lookup) {
  switch (lookup) {
    case DrcsLookup::Found: return "found";
    case DrcsLookup::NoPage: return "no DRCS page";
    case DrcsLookup::NoSubpage: return "no such DRCS subpage";
    case DrcsLookup::NoCharacter: return "no such DRCS character";
    case DrcsLookup::Level35: return "a DRCS character of Level 3.5";
  }
  return "found";
}
