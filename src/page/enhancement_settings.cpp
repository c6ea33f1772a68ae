// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/enhancement_settings.h"

#include "page/packet_triplets.h"

namespace {

// Three cells of six bits; Cells steps through a triplet six bits at a time and relies on this.
constexpr int kBitsPerTriplet = 18;
constexpr int kStreamBits = kTripletsPerPacket * kBitsPerTriplet;

// The 13 triplets of a packet as one stream of bits, the first triplet's
// lowest bit first.
class SettingsStream {
 public:
  explicit SettingsStream(std::string_view cells) {
    for (int i = 0; i < kTripletsPerPacket; ++i)
      m_Triplets[static_cast<std::size_t>(i)] = PacketTripletBits(cells, i);
  }
  SettingsStream() = default;

  // Gives the next `count` bits, the first one read lowest. A field may straddle two triplets: the
  // second G0 set starts at bit 14, so four of its bits come from triplet 0 and three from triplet
  // 1. At the end of the stream reading stops, and the bits not read stay zero.
  unsigned int Take(int count) {
    unsigned int value = 0;
    for (int i = 0; i < count && m_Position < kStreamBits; ++i, ++m_Position) {
      const std::uint32_t triplet = m_Triplets[static_cast<std::size_t>(m_Position / kBitsPerTriplet)];
      value |= ((triplet >> (m_Position % kBitsPerTriplet)) & 1U) << i;
    }
    return value;
  }
  // Only sets bits and never clears them, so it needs a stream that starts out all zero. Bits of
  // `value` above `count` are dropped: 0x25 put in 5 bits is stored as 5.
  void Put(unsigned int value, int count) {
    for (int i = 0; i < count && m_Position < kStreamBits; ++i, ++m_Position) {
      std::uint32_t& triplet = m_Triplets[static_cast<std::size_t>(m_Position / kBitsPerTriplet)];
      triplet |= ((value >> i) & 1U) << (m_Position % kBitsPerTriplet);
    }
  }
  // One designation cell and 13 times three data cells make the 40 of a row. Only the low four
  // bits of `designation` are kept.
  std::string Cells(int designation) const {
    std::string cells(1, static_cast<char>(0x40 | (designation & 0x0F)));
    for (const std::uint32_t triplet : m_Triplets) {
      for (int shift = 0; shift < kBitsPerTriplet; shift += 6)
        cells += static_cast<char>(0x40 | ((triplet >> shift) & 0x3F));
    }
    return cells;
  }

 private:
  std::array<std::uint32_t, kTripletsPerPacket> m_Triplets{};
  // Shared by Take and Put, so one stream is either read through or written through, from its
  // first bit.
  int m_Position = 0;
};

// One colour: four bits each of red, green and blue, red first.
constexpr int kComponentBits = 4;

// The three bits of a national option in the order a designation holds them.
int ReversedOption(int option) { return ((option & 1) << 2) | (option & 2) | ((option >> 2) & 1); }

}  // namespace

// A field added to the struct must be compared here too, or settings that differ only in it count
// as equal.
bool EnhancementSettings::operator==(const EnhancementSettings& other) const {
  return pageFunction == other.pageFunction && pageCoding == other.pageCoding &&
         defaultG0G2 == other.defaultG0G2 && secondG0 == other.secondG0 && leftPanel == other.leftPanel &&
         rightPanel == other.rightPanel && sidePanelsAtLevel25 == other.sidePanelsAtLevel25 &&
         leftPanelColumns == other.leftPanelColumns && colours == other.colours &&
         screenColour == other.screenColour && rowColour == other.rowColour &&
         blackBackgroundSubstitution == other.blackBackgroundSubstitution && remapping == other.remapping;
}

// The order and widths of these calls are the packet layout: 28 bits before the colours, 192 of
// colours and 14 after them, 234 in all.
EnhancementSettings ReadEnhancementSettings(std::string_view cells) {
  SettingsStream stream(cells);
  EnhancementSettings s;
  s.pageFunction = static_cast<std::uint8_t>(stream.Take(4));
  s.pageCoding = static_cast<std::uint8_t>(stream.Take(3));
  s.defaultG0G2 = static_cast<std::uint8_t>(stream.Take(7));
  s.secondG0 = static_cast<std::uint8_t>(stream.Take(7));
  s.leftPanel = stream.Take(1) != 0;
  s.rightPanel = stream.Take(1) != 0;
  s.sidePanelsAtLevel25 = stream.Take(1) != 0;
  s.leftPanelColumns = static_cast<std::uint8_t>(stream.Take(4));
  for (std::uint16_t& colour : s.colours) {
    const unsigned int red = stream.Take(kComponentBits);
    const unsigned int green = stream.Take(kComponentBits);
    const unsigned int blue = stream.Take(kComponentBits);
    // Red 15, green 8 and blue 0 give 0xF80.
    colour = static_cast<std::uint16_t>((red << 8) | (green << 4) | blue);
  }
  s.screenColour = static_cast<std::uint8_t>(stream.Take(5));
  s.rowColour = static_cast<std::uint8_t>(stream.Take(5));
  s.blackBackgroundSubstitution = stream.Take(1) != 0;
  s.remapping = static_cast<std::uint8_t>(stream.Take(3));
  return s;
}

// Must put the same fields in the same order and widths as ReadEnhancementSettings takes them, or
// everything after the first difference shifts.
std::string EnhancementSettingsCells(int designation, const EnhancementSettings& s) {
  SettingsStream stream;
  stream.Put(s.pageFunction, 4);
  stream.Put(s.pageCoding, 3);
  stream.Put(s.defaultG0G2, 7);
  stream.Put(s.secondG0, 7);
  stream.Put(s.leftPanel ? 1 : 0, 1);
  stream.Put(s.rightPanel ? 1 : 0, 1);
  stream.Put(s.sidePanelsAtLevel25 ? 1 : 0, 1);
  stream.Put(s.leftPanelColumns, 4);
  for (const std::uint16_t colour : s.colours) {
    stream.Put((colour >> 8) & 0xF, kComponentBits);
    stream.Put((colour >> 4) & 0xF, kComponentBits);
    stream.Put(colour & 0xF, kComponentBits);
  }
  stream.Put(s.screenColour, 5);
  stream.Put(s.rowColour, 5);
  stream.Put(s.blackBackgroundSubstitution ? 1 : 0, 1);
  stream.Put(s.remapping, 3);
  return stream.Cells(designation);
}

// Region 2 with language 1 gives 0x14: the region shifted to 0x10, and option 001 reversed to 100.
int DesignationOf(int region, int language) { return ((region & 0x0F) << 3) | ReversedOption(language & 7); }

int RegionOfDesignation(int designation) { return (designation >> 3) & 0x0F; }

// Reversing three bits twice restores them, so the same helper serves both ways: 0x14 gives back
// 1.
int LanguageOfDesignation(int designation) { return ReversedOption(designation & 7); }
