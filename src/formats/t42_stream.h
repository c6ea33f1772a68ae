// SPDX-License-Identifier: GPL-3.0-or-later
// A stream of teletext packets (a T42 file: 42 bytes a packet, as recorded
// from a broadcast or sent by an inserter) turned into the pages it carries.
//
// Rows 1 to 28 belong to the page whose header came last in their magazine.
// A page ends at the next header of its magazine, or of any magazine when its
// own header said serial transmission (C11). Subpages of one page number form
// a carousel in subcode order. A subpage sent again replaces each of its rows
// where the new copy decoded without errors and keeps the old row where it
// did not (cell by cell when both copies are damaged). Packets whose address
// cannot be decoded are skipped and counted. Where bytes were lost or came
// in, the packets are found again where they now lie (t42_packet_grid.h):
// what the packet that straddles the break gives is marked as damaged (its
// row, its packet, or the page's links, marked as row 27), and where a
// packet may have been lost whose page cannot be told, what the pages being
// received get until their next header is marked too. Magazine packets
// (M/29) are kept for their magazine; M/30 (broadcast service data) and M/31
// (data lines) belong to no page and are counted as outside the pages. A
// page's character-set region is the one its own X/28 names, or its
// magazine's M/29 when it has no X/28 that names one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TTXCarousel;

// Recognition: the start of a file that holds whole packets whose addresses
// decode. This many bytes of the file are enough to tell.
constexpr std::size_t kT42RecognitionBytes = 64 * 42;
bool LooksLikeT42(std::string_view prefix);

// The most subpages kept, which bounds the memory any stream takes (about
// 1.3 KB a subpage): several times a whole service. A subcode has 13 bits,
// so no page can have more subpages than a TTI file holds.
constexpr int kMaxStreamSubpages = 20000;

// The reading stops after this many packets in a row (84 MB) that go to no
// page: a stream that holds no teletext, or no more, such as a huge file of
// zero bytes, is not read to its end. Bytes in no packet count by 42.
constexpr std::uint64_t kMaxStreamPacketsWithoutPage = std::uint64_t{1} << 21;
// What the user is told of that stop.
std::string StreamStopText();

// Complete once the stream is finished. Every byte is in a whole packet
// read, among the bytes skipped, or in a last packet cut short.
struct T42StreamCounts {
  std::uint64_t packetsRead = 0;      // whole packets
  std::uint64_t packetsSkipped = 0;   // address, page number or designation undecodable
  std::uint64_t realignments = 0;     // times the packets were found again on another offset
  std::uint64_t bytesSkipped = 0;     // in no whole packet: where packets were found again
  std::uint64_t packetsOutside = 0;   // rows with no page to belong to (before any header,
                                      // after a time-filling header), M/30, M/31
  std::uint64_t subpagesDropped = 0;  // new subpages beyond the limits
  std::size_t cutBytes = 0;           // bytes of a last packet cut short
  // Rows and packets of the pages kept with cells that did not decode.
  std::uint64_t rowsWithErrors = 0;
  // Subpages kept for which neither their own packets nor their magazine's
  // name a region the editor draws: they have the default region, 0.
  std::uint64_t subpagesWithoutRegion = 0;
  // The reading stopped at kMaxStreamPacketsWithoutPage: the rest of the
  // stream was not read.
  bool stoppedWithoutPages = false;
};

// One page number of the stream.
struct T42PageSummary {
  int magazinePage = 0;  // mpp, 0x100 to 0x8FE
  int subpages = 0;
  std::string header;  // columns 8 to 39 of the first subpage's header row, cell codes
};

class T42Stream {
 public:
  T42Stream();
  ~T42Stream();
  T42Stream(const T42Stream&) = delete;
  T42Stream& operator=(const T42Stream&) = delete;

  // Reads the whole file at `path` in pieces and finishes the stream; false
  // when it cannot be opened or is not a regular file (a pipe, a folder or a
  // device is refused without waiting on it).
  bool ReadFile(const std::string& path);
  // The next bytes of a stream: a packet may be split between two calls.
  // Once the reading has stopped at its limit, more bytes change nothing.
  void Add(const std::uint8_t* data, std::size_t size);
  // The end of the stream: pages still coming in are complete.
  void Finish();

  const T42StreamCounts& Counts() const;
  // Every page number, in order.
  std::vector<T42PageSummary> Pages() const;
  // Makes `carousel` (a fresh one) the carousel of page `magazinePage`,
  // with the magazine's packets as its file head. False when the stream holds
  // no such page.
  bool FillCarousel(int magazinePage, TTXCarousel& carousel) const;

 private:
  struct State;
  std::unique_ptr<State> m_State;
};
