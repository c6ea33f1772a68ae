// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/t42_packet_grid.h"

#include <algorithm>
#include <array>

#include "formats/t42_code_tables.h"

namespace {

constexpr std::size_t kPacket = 42;
// Packets are handed over this many packets behind the scan, so that a
// break found later can still take back the packets read at the old offset
// after it: a run of headers and enhancement packets can look clean at the
// old offset for a while.
constexpr std::size_t kLagPackets = 64;
constexpr std::size_t kLagBytes = kLagPackets * kPacket;
// The packets after a damaged address that tell a damaged packet from a break.
constexpr std::size_t kWindowPackets = 16;
// How many more points another offset must read than the grid's to take it.
constexpr int kMoveMargin = 4;
// Offsets that read as well as the grid's, from which on the grid is no
// better than any other.
constexpr int kRivalOffsets = 20;
// Clean addresses in a row that make an offset the grid where there is none.
constexpr std::size_t kRunPackets = 3;
// What the scan needs after a packet to decide about it: the window at every
// offset.
constexpr std::size_t kLookAheadBytes = (kWindowPackets + 2) * kPacket;
// Bytes taken from new data to join it to what is held, so that the
// handing over reaches into the new data.
constexpr std::size_t kJoinBytes = 2 * (kLagBytes + kLookAheadBytes + kPacket);
// An offset that lies this many bytes or more after the old one within a
// packet is taken as the old one moved back by the rest: lost bytes.
constexpr std::size_t kHalfPacket = kPacket / 2;
// Packets 26 to 29 carry a designation code after their address, as the
// header (packet 0) carries its page number.
constexpr int kFirstStructuredRow = 26;
constexpr int kLastStructuredRow = 29;
constexpr int kLinksRow = 27;

bool AllHamming84Codes(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!IsHamming84Code(bytes[i])) return false;
  }
  return true;
}

// True when the packet read `shift` bytes late opens with a clean address
// because of what the packet is: bytes `shift` and `shift` + 1 are Hamming
// 8/4 codes in every packet of its kind. A header's are up to byte 9 (its
// page number and control bits), an enhancement packet's up to its
// designation code (byte 2), the links' up to their last nibble (byte 38).
// The packet must look its kind: its codes up to there are codes, and a
// header's page number, the links' first link, an enhancement packet's
// first triplet. (Bytes further on may be stray ones that came into it.)
bool ReadsCleanLate(const std::uint8_t* packet, std::size_t shift) {
  int magazine = 0;
  int row = 0;
  if (!DecodePacketAddress(packet, magazine, row)) return false;
  const std::size_t last = shift + 1;
  if (row == 0) return last <= 9 && AllHamming84Codes(packet + 2, std::max<std::size_t>(last, 3) - 1);
  if (row < kFirstStructuredRow || row > kLastStructuredRow || !IsHamming84Code(packet[2])) return false;
  if (row == kLinksRow && UnHamming84(packet[2]) < 4)
    return last <= 38 && AllHamming84Codes(packet + 3, std::max<std::size_t>(last, 8) - 2);
  return last <= 2 && UnHamming2418(packet + 3) >= 0;
}

bool IsClean(const std::uint8_t* address) {
  const auto& entry = t42_tables::kHamming84.entry;
  return (entry[address[0]] & entry[address[1]] & t42_tables::kExact) != 0;
}

// 2 for a clean address, 1 for one that decodes with a bit corrected, 0 else.
int AddressPoints(const std::uint8_t* address) {
  const auto& entry = t42_tables::kHamming84.entry;
  const unsigned int both = entry[address[0]] & entry[address[1]];
  if ((both & t42_tables::kExact) != 0) return 2;
  return (both & t42_tables::kDecodes) != 0 ? 1 : 0;
}

}  // namespace

T42PacketGrid::T42PacketGrid(T42PacketSink& sink) : m_Sink(sink) {}

void T42PacketGrid::Add(const std::uint8_t* data, std::size_t size) {
  while (size > 0 && !m_Stopped && !m_Finished) {
    if (m_Held.empty()) {
      const std::size_t used = Process(data, size, false);
      m_Held.assign(data + used, data + size);
      return;
    }
    const std::size_t held = m_Held.size();
    const std::size_t take = std::min(size, kJoinBytes);
    m_Held.insert(m_Held.end(), data, data + take);
    const std::size_t used = Process(m_Held.data(), m_Held.size(), false);
    if (used >= held) {
      // The handing over has reached the new bytes: go on where they lie.
      data += used - held;
      size -= used - held;
      m_Held.clear();
      continue;
    }
    m_Held.erase(m_Held.begin(), m_Held.begin() + static_cast<std::ptrdiff_t>(used));
    data += take;
    size -= take;
  }
}

void T42PacketGrid::Finish() {
  if (m_Finished) return;
  m_Finished = true;
  if (!m_Stopped) Process(m_Held.data(), m_Held.size(), true);
  m_Held.clear();
  m_Held.shrink_to_fit();
}

std::size_t T42PacketGrid::Process(const std::uint8_t* data, std::size_t size, bool final) {
  std::size_t commit = 0;
  std::size_t at = m_ScanAhead;
  while (!m_Stopped) {
    if (m_Searching) {
      std::size_t start = 0;
      if (FindRun(data, size, commit, start)) {
        Skip(start - commit);
        ++m_Counts.realignments;
        commit = at = start;
        m_Searching = false;
        continue;
      }
      // The last bytes may still begin a run.
      const std::size_t keep = final ? 0 : std::min(size - commit, kRunPackets * kPacket);
      Skip(size - keep - commit);
      commit = at = size - keep;
      break;
    }
    if (at + kPacket > size) {
      if (final) {
        HandOver(data, commit, at);
        m_Counts.cutBytes = size - at;
        commit = at = size;
      }
      break;
    }
    if (!final && at + kLookAheadBytes > size) break;
    if (IsClean(data + at)) {
      at += kPacket;
    } else if (m_TrustedPackets > 0) {
      // A window that just showed the grid holding: a damaged packet.
      at += kPacket;
    } else {
      Decide(data, size, commit, at);
    }
    if (m_TrustedPackets > 0) --m_TrustedPackets;
    if (at > commit + kLagBytes) HandOver(data, commit, at - kLagBytes);
  }
  m_ScanAhead = at - commit;
  return commit;
}

void T42PacketGrid::Decide(const std::uint8_t* data, std::size_t size, std::size_t& commit, std::size_t& at) {
  const std::size_t f = at;
  // The window's packets after f, as many as the data holds at every offset.
  const std::size_t n =
      size >= f + 2 * kPacket - 1 ? std::min(kWindowPackets, (size - f - (kPacket - 1)) / kPacket) : 0;
  const int slots = static_cast<int>(n);
  int current = 0;
  for (std::size_t j = 1; j <= n; ++j) current += AddressPoints(data + f + j * kPacket);
  // Clean addresses go on after it: a damaged packet. Near the end of the
  // stream nothing is left to compare, and the packet counts as damaged too.
  // The first half of a window that shows the grid holding needs no second
  // look (a noisy recording damages many addresses).
  if (current >= 2 * slots - 2) {
    at += kPacket;
    m_TrustedPackets = n / 2;
    return;
  }
  // Another offset takes the grid only where nearly all its addresses are
  // clean; the grid stays where it reads at least as corrected addresses,
  // unless many offsets read as well (a run of zero bytes reads as
  // corrected addresses at every offset).
  const int moveScore = 2 * slots - 4;
  const int relevant = std::min(current, moveScore);
  int best = -1;
  std::size_t bestOffset = 0;
  int rivals = 0;
  for (std::size_t delta = 1; delta < kPacket; ++delta) {
    int score = 0;
    std::size_t j = 0;
    for (; j < n; ++j) {
      score += AddressPoints(data + f + delta + j * kPacket);
      if (score + 2 * static_cast<int>(n - 1 - j) < relevant) break;
    }
    if (j < n) continue;
    if (score >= current) ++rivals;
    if (score > best) {
      best = score;
      bestOffset = delta;
    }
  }
  // A grid that mostly reads well is a noisy one: noise takes corrected and
  // lost addresses from the packets after a break as from any.
  if (best >= current + kMoveMargin && best >= moveScore && 2 * current < 3 * slots) {
    Move(data, size, f + bestOffset, f + (n + 1) * kPacket, commit, at);
    return;
  }
  if (current >= slots && rivals < kRivalOffsets) {
    at += kPacket;
    m_TrustedPackets = n / 2;
    return;
  }
  // Bytes that are no packets, or no longer: the last packet before them is
  // handed over marked, as they may begin inside it, and the grid is looked
  // for anew. They may have taken the place of packets.
  m_Sink.Lost();
  std::size_t last = f;
  while (last > commit && !IsClean(data + last - kPacket)) last -= kPacket;
  if (last > commit) {
    HandOver(data, commit, last - kPacket);
    Give(data + commit, PacketFit::Straddling, true);
    commit += kPacket;
  }
  Skip(f - commit);
  commit = at = f;
  m_Searching = true;
}

void T42PacketGrid::Move(const std::uint8_t* data, std::size_t size, std::size_t newStart, std::size_t end,
                         std::size_t& commit, std::size_t& at) {
  constexpr std::size_t kMostSlots = kLagPackets + kWindowPackets + 4;
  const std::size_t base = commit;
  const std::size_t offset = (newStart - base) % kPacket;  // 1 to 41
  const auto oldAt = [&](std::size_t i) { return base + i * kPacket; };
  const auto newAt = [&](std::size_t i) { return base + offset + i * kPacket; };
  // New packet i begins `offset` bytes into old packet i. An offset late in
  // the old packet means bytes were lost: the new packet begins inside the
  // old one that lost them (old packets 0 to i, then new ones from i on). An
  // early one means extra bytes: they came into an old packet, and the new
  // packets begin after it (old packets 0 to i, new ones from i + 1 on).
  const bool lostBytes = offset >= kHalfPacket;
  const std::size_t newShift = lostBytes ? 0 : 1;
  std::array<int, kMostSlots + 2> oldBefore{};  // addresses of old packets 0 to i - 1
  std::array<int, kMostSlots + 2> newFrom{};    // of new packets i on
  std::size_t count = 0;
  while (count < kMostSlots && newAt(count) < end && newAt(count + 1) <= size) ++count;
  for (std::size_t i = 0; i < count; ++i) oldBefore[i + 1] = oldBefore[i] + AddressPoints(data + oldAt(i));
  for (std::size_t i = count; i-- > 0;) newFrom[i] = newFrom[i + 1] + AddressPoints(data + newAt(i));
  if (count == 0) return;
  // The place where both together have the most clean addresses, among
  // those whose first two new packets open with clean addresses (if any
  // do: a corrected address there may be bytes that are no packet). Where
  // several read equally well, the packets the grid reads late are the ones
  // that only look like packets: a header or an enhancement packet read a
  // few bytes late still opens with Hamming 8/4 bytes. After lost bytes
  // those are the old packets after the break (the first place wins), after
  // extra bytes the new ones before it (the last place wins).
  const auto score = [&](std::size_t i) { return oldBefore[i + 1] + newFrom[i + newShift]; };
  const auto cleanStart = [&](std::size_t i) {
    const std::size_t start = newAt(i + newShift);
    return start + kPacket + 2 <= size && IsClean(data + start) && IsClean(data + start + kPacket);
  };
  bool anyClean = false;
  for (std::size_t i = 0; i < count && !anyClean; ++i) anyClean = cleanStart(i);
  std::size_t chosen = count;
  for (std::size_t i = 0; i < count; ++i) {
    if (anyClean && !cleanStart(i)) continue;
    if (chosen == count || score(i) > score(chosen) || (score(i) == score(chosen) && !lostBytes)) chosen = i;
  }
  std::size_t tieFirst = chosen;
  std::size_t tieLast = chosen;
  while (tieFirst > 0 && score(tieFirst - 1) == score(chosen)) --tieFirst;
  while (tieLast + 1 < count && score(tieLast + 1) == score(chosen)) ++tieLast;
  // Within a tie, each step from one place to the next trades a new packet
  // for an old one, and the one not taken opens with a clean address only
  // where it is a packet taken, read late: a header or an enhancement packet
  // by what it is, a row of characters by chance. Steps before the place
  // take the old packet, those after it the new one.
  const std::size_t late = lostBytes ? kPacket - offset : offset;
  const auto explained = [&](std::size_t notTaken, std::size_t taken, std::size_t by) {
    return AddressPoints(data + notTaken) < 2 || ReadsCleanLate(data + taken, by);
  };
  const auto oldExplained = [&](std::size_t i) {  // step i taking the old packet
    return lostBytes ? explained(newAt(i), oldAt(i), kPacket - late)
                     : explained(newAt(i + 1), oldAt(i + 1), late);
  };
  const auto newExplained = [&](std::size_t i) {  // step i taking the new packet
    if (lostBytes) return explained(oldAt(i + 1), newAt(i), late);
    return explained(oldAt(i + 1), newAt(i), kPacket - late) ||
           explained(oldAt(i + 1), oldAt(i), kPacket - late);
  };
  // The old packets explain the steps up to `upTo`, the new ones those from `from`.
  std::size_t upTo = tieFirst;
  while (upTo < tieLast && oldExplained(upTo)) ++upTo;
  std::size_t from = tieLast;
  while (from > tieFirst && newExplained(from - 1)) --from;
  const bool doubtful = from > upTo;
  if (!doubtful) chosen = lostBytes ? from : upTo;
  // Between them either reading may hold the other's bytes read under
  // another address: both are handed over marked.
  tieFirst = upTo;
  tieLast = from;
  if (doubtful) {
    HandOver(data, commit, oldAt(tieFirst));
    // The first old packet is one in either reading; the others, and the
    // new ones up to the last place, may be none.
    for (std::size_t i = tieFirst; i <= tieLast; ++i) {
      const bool whole = !lostBytes && i == tieFirst;  // the others' bytes are the new packets'
      if (IsClean(data + oldAt(i))) {
        Give(data + oldAt(i), i == tieFirst ? PacketFit::Straddling : PacketFit::Doubtful, whole);
      } else if (whole) {
        Skip(kPacket);
      }
    }
    const std::size_t resume = newAt(tieFirst + newShift);
    m_Counts.bytesSkipped += resume - oldAt(tieFirst) - (lostBytes ? 0 : kPacket);
    m_DoubtfulPackets = tieLast - tieFirst;
    ++m_Counts.realignments;
    commit = at = resume;
    return;
  }
  const std::size_t resume = newAt(chosen + newShift);
  if (lostBytes) {
    // The old packets before the one that lost the bytes are whole. Without
    // a clean address of its own it is no packet of any page that can be told.
    if (IsClean(data + oldAt(chosen))) {
      HandOver(data, commit, oldAt(chosen));
      Give(data + oldAt(chosen), PacketFit::Straddling, false);
      m_Counts.bytesSkipped += resume - oldAt(chosen);
    } else {
      // Or many bytes came into the one before: it is marked.
      if (chosen > 0) {
        HandOver(data, commit, oldAt(chosen - 1));
        Give(data + oldAt(chosen - 1), PacketFit::Straddling, true);
      }
      m_Sink.Lost();
      Skip(resume - oldAt(chosen));
    }
  } else {
    // The bytes came into the last old packet with a clean address up to
    // there; the old packets after it are skipped.
    std::size_t last = chosen + 1;
    while (last > 0 && !IsClean(data + oldAt(last - 1))) --last;
    if (last > 0) {
      HandOver(data, commit, oldAt(last - 1));
      Give(data + oldAt(last - 1), PacketFit::Straddling, true);
      commit = oldAt(last);
    }
    // Skipped bytes that could have held a packet leave its page unknown.
    if (resume >= commit + kPacket) m_Sink.Lost();
    Skip(resume - commit);
  }
  ++m_Counts.realignments;
  commit = at = resume;
}

bool T42PacketGrid::FindRun(const std::uint8_t* data, std::size_t size, std::size_t from,
                            std::size_t& start) {
  for (std::size_t p = from; p + kRunPackets * kPacket <= size; ++p) {
    std::size_t n = 0;
    while (n < kRunPackets && IsClean(data + p + n * kPacket)) ++n;
    if (n == kRunPackets) {
      start = p;
      return true;
    }
  }
  return false;
}

void T42PacketGrid::HandOver(const std::uint8_t* data, std::size_t& commit, std::size_t until) {
  for (; commit < until && !m_Stopped; commit += kPacket) Give(data + commit, PacketFit::Whole, true);
}

void T42PacketGrid::Give(const std::uint8_t* packet, PacketFit fit, bool whole) {
  if (whole) ++m_Counts.packets;
  if (fit == PacketFit::Whole && m_DoubtfulPackets > 0) {
    fit = PacketFit::Doubtful;
    --m_DoubtfulPackets;
  }
  if (!m_Sink.Packet(packet, fit)) m_Stopped = true;
}

void T42PacketGrid::Skip(std::size_t bytes) {
  if (bytes == 0) return;
  m_Counts.bytesSkipped += bytes;
  if (!m_Sink.Skipped(bytes)) m_Stopped = true;
}
