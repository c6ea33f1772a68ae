// SPDX-License-Identifier: GPL-3.0-or-later
// The check for broadcast of the packets of rows 25 to 29: those without
// cells or with more than a packet holds, those sent again (receivers keep
// the last of a row and designation), those of designations receivers do
// not know, and those a packet stream gave damaged.
#include <string>

#include "editor/broadcast_check_parts.h"
#include "page/page_geometry.h"
#include "page/ttx_packet.h"

namespace {

constexpr int kRowX25 = 25;
constexpr int kRowX28 = 28;

// X/25 has no designation code: one X/25 is all a page has.
int DesignationOf(const TTXPacket& packet) { return packet.row == kRowX25 ? 0 : packet.Designation(); }

std::string PacketName(const TTXPacket& packet) {
  if (packet.row == kRowX25) return "X/25";
  const std::string designation = std::to_string(packet.Designation());
  return (packet.row == kMagazinePacketRow ? "M/29/" : "X/" + std::to_string(int{packet.row}) + "/") +
         designation;
}

// Packets of X/28 beyond designation 4, and of M/29 other than 0, 1 and 4,
// are of no function that receivers know.
bool IsUnknownDesignation(const TTXPacket& packet) {
  const int designation = packet.Designation();
  if (packet.row == kRowX28) return designation > 4;
  if (packet.row == kMagazinePacketRow) return designation != 0 && designation != 1 && designation != 4;
  return false;
}

bool SentAgainLater(const std::vector<TTXPacket>& packets, std::size_t index) {
  const TTXPacket& packet = packets[index];
  for (std::size_t later = index + 1; later < packets.size(); ++later) {
    const TTXPacket& other = packets[later];
    if (other.row == packet.row && !other.line.IsBlank() && other.line.Length() > 0 &&
        DesignationOf(other) == DesignationOf(packet)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void CheckBroadcastPackets(const std::vector<TTXPacket>& packets, int subpage, BroadcastFindings& out) {
  for (std::size_t index = 0; index < packets.size(); ++index) {
    const TTXPacket& packet = packets[index];
    // A packet of 40 spaces is not sent at all.
    if (packet.line.IsBlank()) continue;
    const int row = packet.row;
    if (packet.line.Length() == 0) {
      if (row == kRowX25) continue;  // sent as a row of spaces
      AddBroadcastFinding(out, FindingSeverity::Error, subpage, row, -1, -1, "packet-empty",
                          "a packet of row " + std::to_string(row) + " without cells is sent as " +
                              (row == kMagazinePacketRow ? "M/29/0" : "X/" + std::to_string(row) + "/0") +
                              " with every bit of its data zero");
      continue;
    }
    const std::string name = PacketName(packet);
    if (packet.damaged) {
      AddBroadcastFinding(out, FindingSeverity::Warning, subpage, row, -1, -1, "packet-damaged",
                          name + " came from a packet stream with errors that could not be corrected");
    }
    if (packet.line.Length() > kColumns) {
      AddBroadcastFinding(
          out, FindingSeverity::Warning, subpage, row, -1, -1, "row-too-long",
          name + " holds " + std::to_string(packet.line.Length()) + " cells: only the first 40 are sent");
    }
    if (IsUnknownDesignation(packet)) {
      AddBroadcastFinding(
          out, FindingSeverity::Warning, subpage, row, -1, -1, "designation-unknown",
          name + " is of a designation code that receivers know no function for: they pass it by");
    }
    if (SentAgainLater(packets, index)) {
      AddBroadcastFinding(out, FindingSeverity::Warning, subpage, row, -1, -1, "packet-repeated",
                          name + " comes again later: receivers keep the last one, so this one does nothing");
    }
  }
}
