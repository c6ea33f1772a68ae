// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/page_file_left_out.h"

#include <cstdio>
#include <utility>

#include "formats/t42_page_fields.h"
#include "page/ttx_carousel.h"

namespace {

// The national option travels with the character set, not with the status.
constexpr unsigned int kLanguageBits = 0x0380;

// What a reader gives the fields that its format has no place for.
const TTXCarousel& FreshCarousel() {
  // Built on the first call and shared afterwards, so the defaults compared against are those the
  // constructor sets, not a second list to keep in step.
  static const TTXCarousel fresh;
  return fresh;
}
const TTXPage& FreshPage() { return FreshCarousel().First(); }

// A packet whose line is blank does not count, so a list of blank packets loses nothing.
bool HasPackets(const std::vector<TTXPacket>& packets) {
  for (const TTXPacket& packet : packets) {
    if (!packet.line.IsBlank()) return true;
  }
  return false;
}

bool HasLinks(const TTXPage& page) {
  for (unsigned int i = 0; i < kFastextLinkCount; ++i) {
    if (page.GetFastextLink(i) != kNoLink) return true;
  }
  return false;
}

// The defaults come from the fresh page, so a cycle set explicitly to the default values is not
// reported.
bool HasOwnCycle(const TTXPage& page) {
  return page.GetCycleTime() != FreshPage().GetCycleTime() ||
         page.GetTimedMode() != FreshPage().GetTimedMode();
}

bool HasOwnDescription(const TTXCarousel& carousel) {
  return carousel.GetDescription() != FreshCarousel().GetDescription() ||
         carousel.GetDestination() != FreshCarousel().GetDestination();
}

// Gathers the part flags and their phrases together, so that neither is recorded without the
// other. Take moves the result out and therefore comes last.
class LeftOutList {
 public:
  void Add(LeftOutPart part, std::string phrase) {
    m_LeftOut.parts |= part;
    m_LeftOut.phrases.push_back(std::move(phrase));
  }
  LeftOut Take() { return std::move(m_LeftOut); }

 private:
  LeftOut m_LeftOut;
};

// An EP1 file is rows 0 to 24 of one page: a reader gives every other field its default.
LeftOut Ep1LeavesOut(const TTXCarousel& carousel) {
  LeftOutList list;
  // Only the first subpage is examined field by field, since the others are lost whole and the
  // subpage phrase covers them.
  const TTXPage& page = carousel.First();
  const int count = carousel.Count();
  // At most one of these two applies: a carousel of 2 gives "subpage 2 of 2", one of 5 gives
  // "subpages 2 to 5", and a single page gives neither.
  if (count == 2) list.Add(kLeftOutSubpages, "subpage 2 of 2");
  if (count > 2) list.Add(kLeftOutSubpages, "subpages 2 to " + std::to_string(count));
  if (HasPackets(page.GetPackets()) || HasPackets(carousel.GetHeadPackets())) {
    list.Add(kLeftOutPackets, "the enhancement packets (rows 25 to 29)");
  }
  if (carousel.GetPageNumber() != kUnnumberedPage) {
    char number[32];
    // The page number sits above the low eight bits, so 0x1A500 is shown as 1A5.
    std::snprintf(number, sizeof number, "the page number %03X",
                  static_cast<unsigned int>(carousel.GetPageNumber() >> 8));
    list.Add(kLeftOutPageNumber, number);
  }
  if (HasLinks(page)) list.Add(kLeftOutLinks, "the fastext links");
  if (page.GetRegion() != FreshPage().GetRegion() || page.GetLanguage() != FreshPage().GetLanguage()) {
    list.Add(kLeftOutCharacterSet, "the region and language of the character set");
  }
  // The language bits are masked out on both sides, so a page that differs only in its language is
  // not also reported as having lost its status.
  if ((page.GetPageStatus() & ~kLanguageBits) != (FreshPage().GetPageStatus() & ~kLanguageBits)) {
    list.Add(kLeftOutPageStatus, "the page status (control bits C4 to C8 and the transmit flag)");
  }
  if (HasOwnCycle(page)) list.Add(kLeftOutCycle, "the cycle time and mode");
  if (HasOwnDescription(carousel)) list.Add(kLeftOutDescription, "the description and destination");
  if (!page.GetKeptLines().empty() || !carousel.GetKeptHeadLines().empty()) {
    list.Add(kLeftOutKeptLines, "the TTI lines kept for the inserter");
  }
  return list.Take();
}

// A packet stream carries what a receiver is sent; the inserter's fields of
// a TTI file have no place in it.
LeftOut StreamLeavesOut(const TTXCarousel& carousel) {
  LeftOutList list;
  bool statusLost = false;
  bool cycleLost = false;
  bool keptLinesLost = !carousel.GetKeptHeadLines().empty();
  // Every subpage goes into a stream, so all are examined. The flags gather the findings, and each
  // loss is listed once however many subpages share it.
  for (int n = 0; n < carousel.Count(); ++n) {
    const TTXPage& page = carousel.SubPage(n);
    const unsigned int status = page.GetPageStatus();
    // A status survives only if turning it into control bits and back gives the same value; any
    // bit lost on the way makes the two differ.
    statusLost = statusLost || PageStatusFromControl(ControlFromPageStatus(status)) != status;
    cycleLost = cycleLost || HasOwnCycle(page);
    keptLinesLost = keptLinesLost || !page.GetKeptLines().empty();
  }
  if (statusLost)
    list.Add(kLeftOutPageStatus, "the transmit flag and the page status bits that a header has no place for");
  if (cycleLost) list.Add(kLeftOutCycle, "the cycle times and modes");
  if (HasOwnDescription(carousel)) list.Add(kLeftOutDescription, "the description and destination");
  if (keptLinesLost) list.Add(kLeftOutKeptLines, "the TTI lines kept for the inserter");
  return list.Take();
}

}  // namespace

// An empty result means that the type keeps everything, which is the answer for TTI. The EP1
// answer rests on the first subpage and the count, the T42 answer on all subpages.
LeftOut WhatTypeLeavesOut(const TTXCarousel& carousel, PageFileType type) {
  switch (type) {
    case PageFileType::EP1: return Ep1LeavesOut(carousel);
    case PageFileType::T42: return StreamLeavesOut(carousel);
    case PageFileType::TTI: break;
  }
  return {};
}

std::string WhatTypeHolds(PageFileType type) {
  switch (type) {
    case PageFileType::EP1: return "an EP1 file holds rows 0 to 24 of one page, and nothing else";
    case PageFileType::T42:
      return "a packet stream holds what a receiver is sent: rows, enhancement packets, links and control "
             "bits";
    // TTI leaves the switch for the final return, which also gives any value outside the
    // enumerators a text.
    case PageFileType::TTI: break;
  }
  return "a TTI file holds the whole carousel";
}
