// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/page_triplets.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "page/teletext_codes.h"

namespace {

constexpr int kX26 = 26;
constexpr Triplet kTermination{63, kTerminationMarker, 0};
// What a triplet stands for that a packet cut short does not hold in full.
constexpr Triplet kAbsentTriplet{63, kReservedRowMode, 0};

bool IsTermination(const Triplet& t) { return t.address >= kFirstRowAddress && t.mode == kTerminationMarker; }

// The indices in `packets` of the X/26 packets a receiver keeps (the last of
// each designation code), in the order of their designation codes.
std::vector<std::size_t> KeptPackets(const std::vector<TTXPacket>& packets) {
  std::vector<std::size_t> kept;
  for (int d = 0; d < kX26Designations; ++d) {
    std::size_t found = packets.size();
    for (std::size_t i = 0; i < packets.size(); ++i) {
      if (packets[i].row == kX26 && packets[i].Designation() == d) found = i;
    }
    if (found != packets.size()) kept.push_back(found);
  }
  return kept;
}

struct ReadTriplets {
  std::vector<StoredTriplet> list;
  // The termination marker that filled the end, as the packets held it.
  Triplet filler = kTermination;
};

ReadTriplets Read(const std::vector<TTXPacket>& packets) {
  ReadTriplets read;
  for (const std::size_t index : KeptPackets(packets)) {
    const std::string_view cells = packets[index].line.Cells();
    for (int i = 0; i < kTripletsPerPacket; ++i) {
      StoredTriplet stored;
      stored.packet = static_cast<std::uint8_t>(packets[index].Designation());
      stored.index = static_cast<std::uint8_t>(i);
      stored.whole = cells.size() >= 1 + kCellsPerTriplet * static_cast<std::size_t>(i + 1);
      stored.triplet = stored.whole ? PacketTriplet(cells, i) : kAbsentTriplet;
      read.list.push_back(stored);
    }
  }
  // The markers (and the triplets of a packet cut short) after the last
  // triplet are the packets' filling, not triplets of their own.
  std::size_t end = read.list.size();
  while (end > 0 && (!read.list[end - 1].whole || IsTermination(read.list[end - 1].triplet))) --end;
  if (end < read.list.size() && read.list[end].whole) read.filler = read.list[end].triplet;
  read.list.resize(end);
  return read;
}

}  // namespace

std::vector<StoredTriplet> ReadPageTriplets(const std::vector<TTXPacket>& packets) {
  return Read(packets).list;
}

std::vector<int> PlanTripletPackets(const std::vector<TTXPacket>& packets, int count) {
  if (count <= 0 || count > kMaxPageTriplets) return {};
  // Room for the triplets and one termination marker.
  const std::size_t needed = static_cast<std::size_t>((count + kTripletsPerPacket) / kTripletsPerPacket);
  std::vector<int> plan;
  for (const std::size_t index : KeptPackets(packets)) plan.push_back(packets[index].Designation());
  if (plan.size() >= needed) {
    plan.resize(needed);
    return plan;
  }
  for (int next = plan.empty() ? 0 : plan.back() + 1; plan.size() < needed && next < kX26Designations;
       ++next) {
    plan.push_back(next);
  }
  if (plan.size() < needed) {
    plan.clear();
    for (std::size_t d = 0; d < needed; ++d) plan.push_back(static_cast<int>(d));
  }
  return plan;
}

bool WritePageTriplets(std::vector<TTXPacket>& packets, const std::vector<Triplet>& triplets) {
  const int count = static_cast<int>(triplets.size());
  if (count > kMaxPageTriplets) return false;
  const std::vector<int> plan = PlanTripletPackets(packets, count);
  const std::string filler = PacketTripletCells(Read(packets).filler);
  const auto cellsOf = [&](std::size_t slot) {
    std::string cells(1, static_cast<char>(0x40 | plan[slot]));
    for (std::size_t t = 0; t < static_cast<std::size_t>(kTripletsPerPacket); ++t) {
      const std::size_t at = slot * kTripletsPerPacket + t;
      cells += at < triplets.size() ? PacketTripletCells(triplets[at]) : filler;
    }
    return cells;
  };

  // The kept packets take the planned designation codes in their order;
  // the others go.
  const std::vector<std::size_t> kept = KeptPackets(packets);
  std::vector<int> slotOf(packets.size(), -1);
  for (std::size_t k = 0; k < kept.size() && k < plan.size(); ++k) slotOf[kept[k]] = static_cast<int>(k);
  std::vector<TTXPacket> out;
  out.reserve(packets.size() + plan.size());
  std::size_t insertAt = 0;
  bool anyX26 = false;
  for (std::size_t i = 0; i < packets.size(); ++i) {
    if (packets[i].row != kX26) {
      out.push_back(packets[i]);
      continue;
    }
    if (slotOf[i] < 0) continue;
    TTXPacket packet = packets[i];
    const std::string cells = cellsOf(static_cast<std::size_t>(slotOf[i]));
    if (packet.line.Cells() != cells) {
      packet.line.SetCells(cells);
      packet.damaged = false;
    }
    out.push_back(std::move(packet));
    insertAt = out.size();
    anyX26 = true;
  }
  if (!anyX26) insertAt = out.size();
  for (std::size_t slot = std::min(kept.size(), plan.size()); slot < plan.size(); ++slot) {
    TTXPacket added;
    added.row = kX26;
    added.line.SetCells(cellsOf(slot));
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(insertAt++), std::move(added));
  }
  packets = std::move(out);
  return true;
}
