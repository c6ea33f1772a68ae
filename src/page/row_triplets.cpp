// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/row_triplets.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "page/packet_triplets.h"
#include "page/teletext_codes.h"

namespace {

constexpr int kX26 = 26;
constexpr int kTriplets = kTripletsPerPacket;
constexpr int kDesignations = 16;
constexpr int kPacketCells = 1 + kTriplets * kCellsPerTriplet;
constexpr int kLastBodyRow = kDisplayRows - 1;

enum class Role : std::uint8_t {
  Other,      // asks nothing of a row: kept where it is
  Placement,  // a row address that moves the active position to a row
  Column,     // acts on the active row
  Anchor,     // places an object at the active position
};

struct Slot {
  std::string cells;  // as stored; fewer than three when the packet is cut short
  int address = 63;
  int mode = kReservedRowMode;  // what a triplet not held in full stands for
  int data = 0;
  Role role = Role::Other;
  int row = 0;            // the row it acts on (Placement, Column)
  bool anchored = false;  // a placement that an object invocation relies on
};

std::string Encode(int address, int mode, int data) {
  return PacketTripletCells(Triplet{static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(mode),
                                    static_cast<std::uint8_t>(data)});
}

Slot ReadSlot(std::string_view packetCells, int index) {
  Slot slot;
  const std::size_t first = 1 + static_cast<std::size_t>(index) * kCellsPerTriplet;
  if (first < packetCells.size()) slot.cells = std::string(packetCells.substr(first, kCellsPerTriplet));
  if (slot.cells.size() == kCellsPerTriplet) {
    const Triplet t = PacketTriplet(packetCells, index);
    slot.address = t.address;
    slot.mode = t.mode;
    slot.data = t.data;
  }
  return slot;
}

bool IsRowAddress(const Slot& s) { return s.address >= kFirstRowAddress; }
bool IsTermination(const Slot& s) { return IsRowAddress(s) && s.mode == kTerminationMarker; }
bool EndsPageTriplets(const Slot& s) {
  return IsTermination(s) || (IsRowAddress(s) && IsObjectDefinition(s.mode));
}

// Sorts out what each of the page's own triplets acts on.
void Classify(std::vector<Slot>& run) {
  int activeRow = 0;
  Slot* placement = nullptr;
  for (Slot& s : run) {
    if (!IsRowAddress(s)) {
      s.role = Role::Column;
      s.row = activeRow;
    } else if (s.mode == kFullRowColour || s.mode == kSetActivePosition ||
               (s.mode == kAddressDisplayRow0 && s.address == 63)) {
      s.role = Role::Placement;
      s.row = s.mode == kAddressDisplayRow0 ? 0 : RowOfAddress(s.address);
      activeRow = s.row;
      placement = &s;
    } else if (s.mode == kOriginModifier || IsObjectInvocation(s.mode)) {
      s.role = Role::Anchor;
      if (placement != nullptr) placement->anchored = true;
    }
  }
}

// The placement at `row`: a changed address, or the same bytes.
Slot Placed(const Slot& s, int row) {
  if (row == s.row) return s;
  Slot moved = s;
  moved.address = AddressOfRow(row);
  moved.row = row;
  moved.cells = Encode(moved.address, moved.mode, moved.data);
  return moved;
}

// The column triplet as it stands after the cells of its row moved: -1
// when its cell went.
int ShiftedColumn(const Slot& s, const RowMove& move) {
  if (s.row != move.shiftRow || s.address < move.shiftFrom) return s.address;
  // The deleted cell itself goes when the cells after it move left.
  if (move.shiftBy < 0 && s.address < move.shiftFrom - move.shiftBy) return -1;
  const int column = s.address + move.shiftBy;
  return column >= 0 && column < kColumns ? column : -1;
}

bool InCopy(const Slot& s, const RowMove& move) {
  return (s.role == Role::Placement || s.role == Role::Column) && s.row >= move.copyFirst &&
         s.row < move.copyFirst + move.copyCount;
}

// The copies of the copied rows' triplets, on their new rows.
void AppendCopies(const std::vector<Slot>& run, const RowMove& move, std::vector<Slot>& out) {
  for (const Slot& c : run) {
    if (!InCopy(c, move)) continue;
    const int row = c.row - move.copyFirst + move.copyTo;
    if (row > kLastBodyRow) continue;
    if (c.role == Role::Placement) {
      out.push_back(Placed(c, row));
    } else {
      Slot copy = c;
      copy.row = row;
      out.push_back(copy);
    }
  }
}

std::vector<Slot> MovedRun(const std::vector<Slot>& run, const RowMove& move) {
  // The copies go after the last triplet of the copied rows and whatever
  // follows it before the next row address, so that an object invoked there
  // keeps its place.
  std::size_t copiesAt = run.size() + 1;
  if (move.copyCount > 0) {
    for (std::size_t i = 0; i < run.size(); ++i)
      if (InCopy(run[i], move)) copiesAt = i + 1;
    while (copiesAt < run.size() && run[copiesAt].role != Role::Placement) ++copiesAt;
  }
  std::vector<Slot> out;
  out.reserve(run.size());
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (i == copiesAt) AppendCopies(run, move, out);
    const Slot& s = run[i];
    const int to = s.row == 0 ? 0 : move.to[static_cast<std::size_t>(s.row)];
    if (s.role == Role::Column) {
      const int column = ShiftedColumn(s, move);
      if (to < 0 || column < 0) continue;
      if (column == s.address) {
        out.push_back(s);
      } else {
        Slot shifted = s;
        shifted.address = column;
        shifted.cells = Encode(column, s.mode, s.data);
        out.push_back(shifted);
      }
    } else if (s.role == Role::Placement) {
      if (to >= 0) {
        out.push_back(Placed(s, to));
      } else if (s.anchored) {
        // The object after it stays where it was; a row colour goes with the row.
        Slot kept = s;
        if (kept.mode == kFullRowColour) {
          kept.mode = kSetActivePosition;
          kept.data = 0;
          kept.cells = Encode(kept.address, kept.mode, kept.data);
        }
        out.push_back(kept);
      }
    } else {
      out.push_back(s);
    }
  }
  if (copiesAt == run.size()) AppendCopies(run, move, out);
  return out;
}

}  // namespace

RowMove RowMove::Identity() {
  RowMove move;
  for (int row = 0; row < kDisplayRows; ++row) move.to[static_cast<std::size_t>(row)] = row;
  return move;
}

TripletMove MoveRowTriplets(std::vector<TTXPacket>& packets, const RowMove& move) {
  // The packet a receiver keeps for each designation code, in the order it reads them.
  std::vector<std::size_t> kept;
  for (int d = 0; d < kDesignations; ++d) {
    std::size_t found = packets.size();
    for (std::size_t i = 0; i < packets.size(); ++i)
      if (packets[i].row == kX26 && packets[i].Designation() == d) found = i;
    if (found != packets.size()) kept.push_back(found);
  }
  if (kept.empty()) return TripletMove::Unchanged;

  std::vector<Slot> slots;
  for (const std::size_t index : kept) {
    for (int t = 0; t < kTriplets; ++t) slots.push_back(ReadSlot(packets[index].line.Cells(), t));
  }
  std::size_t end = 0;  // the first triplet that is not the page's own
  while (end < slots.size() && !(slots[end].cells.size() == kCellsPerTriplet && EndsPageTriplets(slots[end])))
    ++end;
  std::vector<Slot> run(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(end));
  Classify(run);
  const std::vector<Slot> moved = MovedRun(run, move);

  // Termination markers after the page's own triplets: room for copies, as
  // long as one stays before an object definition that follows.
  std::size_t terminations = 0;
  while (end + terminations < slots.size() && IsTermination(slots[end + terminations])) ++terminations;
  const bool onlyTerminationsFollow = end + terminations == slots.size();
  const int lastDesignation = packets[kept.back()].Designation();
  std::size_t room = end + (terminations > 0 ? terminations - 1 : 0);
  if (onlyTerminationsFollow)
    room = slots.size() + static_cast<std::size_t>(kDesignations - 1 - lastDesignation) * kTriplets;
  if (moved.size() > room) return TripletMove::NoRoom;

  std::string filler = Encode(63, kTerminationMarker, 0);
  if (end < slots.size() && IsTermination(slots[end])) filler = slots[end].cells;
  // The triplets as they are to be stored, up to the last one that changes.
  std::vector<std::string> wanted;
  const std::size_t last = onlyTerminationsFollow ? std::max(moved.size(), slots.size()) : end + terminations;
  for (std::size_t i = 0; i < last; ++i) wanted.push_back(i < moved.size() ? moved[i].cells : filler);

  std::vector<TTXPacket> result = packets;
  bool changed = false;
  std::size_t insertAt = kept.back() + 1;
  int nextDesignation = lastDesignation + 1;
  for (std::size_t i = 0; i < wanted.size(); i += kTriplets) {
    const std::size_t packetOrdinal = i / kTriplets;
    TTXPacket* packet = nullptr;
    if (packetOrdinal < kept.size()) {
      packet = &result[kept[packetOrdinal]];
    } else {
      TTXPacket added;
      added.row = kX26;
      std::string cells(1, static_cast<char>(0x40 | nextDesignation++));
      for (int t = 0; t < kTriplets; ++t) cells += filler;
      added.line.SetCells(cells);
      packet = &*result.insert(result.begin() + static_cast<std::ptrdiff_t>(insertAt++), std::move(added));
      changed = true;
    }
    std::string cells(packet->line.Cells());
    bool wrote = false;
    for (std::size_t t = 0; t < kTriplets && i + t < wanted.size(); ++t) {
      const std::string& now = wanted[i + t];
      if (i + t < slots.size() && slots[i + t].cells == now) continue;
      // Zero bits in the cells of a packet cut short, as a receiver reads them.
      if (cells.size() < kPacketCells) cells.resize(kPacketCells, 0x40);
      cells.replace(1 + t * kCellsPerTriplet, kCellsPerTriplet, now);
      wrote = true;
    }
    if (wrote) {
      packet->line.SetCells(cells);
      changed = true;
    }
  }
  if (!changed) return TripletMove::Unchanged;
  packets = std::move(result);
  return TripletMove::Changed;
}
