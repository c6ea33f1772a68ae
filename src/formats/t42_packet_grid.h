// SPDX-License-Identifier: GPL-3.0-or-later
// Where the packets of a T42 stream lie. A stream is packet after packet of
// 42 bytes, each opening with a two-byte Hamming 8/4 address, but a recording
// can lose bytes or gain some, and from there on every 42nd byte is no
// longer an address. The grid follows the stream's packets by their
// addresses, as a recorder's decoder does: when the addresses stop decoding
// on it, and those of another offset decode, it moves to that offset, hands
// the packet that straddles the break over marked, and counts the bytes
// that were in no packet.
//
// An address that decodes without correction is clean. A damaged packet on
// the grid is only a damaged packet while the packets after it have clean
// addresses; the grid moves when another offset has clearly more of them.
// Several offsets can look clean for a while (the bytes after the address of
// a header or of an enhancement packet are Hamming 8/4 too, so the packet
// read a few bytes late also opens with a clean "address"); the grid then
// takes the one on which the packets are read earliest, and it hands packets
// over only once a run of packets after them has confirmed their offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How far a packet handed over can be trusted.
enum class PacketFit {
  Whole,       // on the grid, between packets on the grid
  Straddling,  // a packet, but the grid moved within or right after it: its bytes may be partly another's
  Doubtful,    // where the grid moved, either this or an overlapping packet is a packet: it may be none
};

class T42PacketSink {
 public:
  // A packet of 42 bytes. False stops the reading.
  virtual bool Packet(const std::uint8_t* packet, PacketFit fit) = 0;
  // `bytes` that were in no packet. False stops the reading.
  virtual bool Skipped(std::size_t bytes) = 0;
  // The bytes skipped at a break may have held a packet whose page cannot be
  // told: the pages being received may lack one, or be given another page's.
  virtual void Lost() = 0;

 protected:
  ~T42PacketSink() = default;
};

struct T42GridCounts {
  std::uint64_t packets = 0;       // whole packets handed over
  std::uint64_t realignments = 0;  // times the grid moved
  // Bytes in no whole packet: those between packets after a break, and the
  // bytes of a packet that the next one began inside.
  std::uint64_t bytesSkipped = 0;
  std::size_t cutBytes = 0;  // a last packet cut short by the end of the stream
};

class T42PacketGrid {
 public:
  explicit T42PacketGrid(T42PacketSink& sink);

  // The next bytes of the stream.
  void Add(const std::uint8_t* data, std::size_t size);
  // The end of the stream: what is still held back is handed over.
  void Finish();
  // True once the sink has stopped the reading.
  bool Stopped() const { return m_Stopped; }
  const T42GridCounts& Counts() const { return m_Counts; }

 private:
  // Hands over what `data` allows; the bytes from the returned offset on are
  // kept for later (all of them are used when `final`).
  std::size_t Process(const std::uint8_t* data, std::size_t size, bool final);
  // The scan met a slot at `at` whose address is not clean: a damaged
  // packet, a break, or bytes that are no packets at all.
  void Decide(const std::uint8_t* data, std::size_t size, std::size_t& commit, std::size_t& at);
  // Moves from the old grid, at `commit`, to the offset of `newStart`, at
  // the best place before `end`.
  void Move(const std::uint8_t* data, std::size_t size, std::size_t newStart, std::size_t end,
            std::size_t& commit, std::size_t& at);
  // Looks for a run of clean addresses from `from`; true with its start.
  static bool FindRun(const std::uint8_t* data, std::size_t size, std::size_t from, std::size_t& start);
  // Hands over the packets from `commit` up to `until`.
  void HandOver(const std::uint8_t* data, std::size_t& commit, std::size_t until);
  // `whole` when the packet's bytes are a packet's 42 of the stream.
  void Give(const std::uint8_t* packet, PacketFit fit, bool whole);
  void Skip(std::size_t bytes);

  T42PacketSink& m_Sink;
  T42GridCounts m_Counts;
  std::vector<std::uint8_t> m_Held;   // bytes from the next packet to hand over on
  std::size_t m_ScanAhead = 0;        // bytes of m_Held already found on the grid
  bool m_Searching = false;           // no grid: looking for a run of clean addresses
  std::size_t m_DoubtfulPackets = 0;  // the next packets handed over are doubtful
  std::size_t m_TrustedPackets = 0;   // the next packets scanned are on the grid, damaged or not
  bool m_Stopped = false;
  bool m_Finished = false;
};
