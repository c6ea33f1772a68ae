// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/t42_region_plan.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "formats/t42_page_fields.h"
#include "page/ttx_carousel.h"

namespace {

constexpr int kRowX28 = 28;

// The index of the last of `packets` of `row` and `designation` that is sent
// (a blank one is not), -1 when there is none: a receiver keeps the last copy.
int LastSent(const std::vector<TTXPacket>& packets, int row, int designation) {
  int found = -1;
  for (std::size_t i = 0; i < packets.size(); ++i) {
    const TTXPacket& packet = packets[i];
    if (packet.row == row && packet.Designation() == designation && !packet.line.IsBlank())
      found = static_cast<int>(i);
  }
  return found;
}

// The packet of `row` that a receiver looks for the region in first: the one
// of designation 0 when it holds a region, else the one of designation 4; -1
// when neither does.
int RegionPacket(const std::vector<TTXPacket>& packets, int row) {
  for (const int designation : {0, 4}) {
    const int index = LastSent(packets, row, designation);
    if (index >= 0 && HoldsRegion(row, packets[static_cast<std::size_t>(index)].line.Cells())) return index;
  }
  return -1;
}

std::string_view CellsAt(const std::vector<TTXPacket>& packets, int index) {
  return packets[static_cast<std::size_t>(index)].line.Cells();
}

// The cells of packet `index` (none for -1) as sent: with `region` when it is
// the packet `target`.
std::string SentCells(const std::vector<TTXPacket>& packets, int index, int target, int region) {
  if (index < 0) return {};
  return index == target ? CellsWithRegion(CellsAt(packets, index), region)
                         : std::string(CellsAt(packets, index));
}

std::string PacketName(int row, int designation) {
  return (row == kRowX28 ? "X/28/" : "M/29/") + std::to_string(designation);
}

// "3", "1-3 and 5", "1, 3 and 5-7".
std::string NumberList(const std::vector<int>& numbers) {
  std::vector<std::string> runs;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t last = i;
    while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
    runs.push_back(std::to_string(numbers[i]) + (last > i ? "-" + std::to_string(numbers[last]) : ""));
    i = last + 1;
  }
  std::string text;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i > 0) text += i + 1 == runs.size() ? " and " : ", ";
    text += runs[i];
  }
  return text;
}

enum class Loss {
  NoPacket,       // neither the subpage nor the file head has a packet that holds a region
  SharedPacket,   // the head's M/29 holds the region of another subpage
  NoCharacters,   // the subpage's region has no character set
  PacketChanged,  // the subpage's X/28 named another region
  HeadChanged,    // the head's M/29 named another region
};

// What the stream cannot hold, each kind with the subpages it concerns.
class LossList {
 public:
  LossList(int magazinePage, int subpages) : m_Subpages(subpages) {
    char page[16];
    std::snprintf(page, sizeof page, "page %03X", static_cast<unsigned int>(magazinePage));
    m_Page = page;
  }

  // `other`: the region read back, or the one the packet named.
  void Add(Loss loss, int region, int other, const std::string& packet, int subpage) {
    for (Entry& entry : m_Entries) {
      if (entry.loss == loss && entry.region == region && entry.other == other && entry.packet == packet) {
        entry.subpages.push_back(subpage);
        return;
      }
    }
    m_Entries.push_back({loss, region, other, packet, {subpage}});
  }

  // Each kind as a phrase, "; " between them.
  std::string Text(int headSubpage, int headRegion) const {
    std::string text;
    for (const Entry& entry : m_Entries) {
      if (!text.empty()) text += "; ";
      text += Phrase(entry, headSubpage, headRegion);
    }
    return text;
  }

 private:
  struct Entry {
    Loss loss;
    int region;
    int other;
    std::string packet;
    std::vector<int> subpages;
  };

  // "page 100", "subpage 2 of page 100", "subpages 1-3 of page 100".
  std::string Subject(const std::vector<int>& subpages) const {
    if (m_Subpages == 1) return m_Page;
    return (subpages.size() == 1 ? "subpage " : "subpages ") + NumberList(subpages) + " of " + m_Page;
  }

  std::string Phrase(const Entry& e, int headSubpage, int headRegion) const {
    const std::string region = "region " + std::to_string(e.region);
    const std::string other = "region " + std::to_string(e.other);
    const std::string subject = Subject(e.subpages);
    switch (e.loss) {
      case Loss::NoPacket:
        return region + " of " + subject +
               " cannot be held in a packet stream without an X/28 or M/29 packet; it reads back as " + other;
      case Loss::SharedPacket:
        return region + " of " + subject + " cannot be held beside region " + std::to_string(headRegion) +
               " of subpage " + std::to_string(headSubpage) +
               " in the magazine's one M/29 packet; it reads back as " + other;
      case Loss::NoCharacters:
        return region + " of " + subject +
               " has no character set, so no packet stream names it; it reads back as " + other;
      case Loss::PacketChanged: {
        const bool several = e.subpages.size() > 1;
        const std::string owner = m_Subpages == 1 ? "the page's"
                                  : several       ? "the subpages'"
                                                  : "the subpage's";
        return "the " + e.packet + (several ? " packets of " : " packet of ") + subject + " named " + other +
               (several ? "; they were" : "; it was") + " sent with " + owner + " " + region;
      }
      case Loss::HeadChanged:
        return "the " + e.packet + " packet named " + other + "; it was sent with " + region + " of " +
               subject;
    }
    return {};
  }

  std::string m_Page;
  int m_Subpages;
  std::vector<Entry> m_Entries;
};

}  // namespace

std::string CellsWithRegion(std::string_view cells, int region) {
  std::string sent(cells);
  PutRegion(sent, region);
  return sent;
}

RegionPlan PlanRegions(const TTXCarousel& carousel, int magazinePage, std::string& note) {
  RegionPlan plan;
  const std::vector<TTXPacket>& head = carousel.GetHeadPackets();
  const int headHolder = RegionPacket(head, kMagazinePacketRow);
  int headSubpage = 0;
  int subpages = 0;
  for (int index = 0; index < carousel.Count(); ++index) {
    const TTXPage* page = &carousel.SubPage(index);
    ++subpages;
    const int region = page->GetRegion();
    // A region without characters is not sent: a receiver would not take it.
    const bool drawn = IsDrawnRegion(region);
    const int holder = RegionPacket(page->GetPackets(), kRowX28);
    plan.ownPackets.push_back(drawn ? holder : -1);
    // The first subpage that takes its region from the magazine gives it.
    if (holder < 0 && drawn && headHolder >= 0 && plan.headPacket < 0) {
      plan.headPacket = headHolder;
      plan.headRegion = region;
      headSubpage = subpages;
    }
  }

  LossList losses(magazinePage, subpages);
  if (plan.headPacket >= 0 && HeldRegion(CellsAt(head, plan.headPacket)) != plan.headRegion) {
    losses.Add(Loss::HeadChanged, plan.headRegion, HeldRegion(CellsAt(head, plan.headPacket)),
               PacketName(kMagazinePacketRow, head[static_cast<std::size_t>(plan.headPacket)].Designation()),
               headSubpage);
  }
  const std::string m290 =
      SentCells(head, LastSent(head, kMagazinePacketRow, 0), plan.headPacket, plan.headRegion);
  const std::string m294 =
      SentCells(head, LastSent(head, kMagazinePacketRow, 4), plan.headPacket, plan.headRegion);
  for (int n = 0; n < carousel.Count(); ++n) {
    const TTXPage* page = &carousel.SubPage(n);
    const std::vector<TTXPacket>& packets = page->GetPackets();
    const int region = page->GetRegion();
    const int own = plan.ownPackets[static_cast<std::size_t>(n)];
    if (own >= 0 && HeldRegion(CellsAt(packets, own)) != region) {
      losses.Add(Loss::PacketChanged, region, HeldRegion(CellsAt(packets, own)),
                 PacketName(kRowX28, packets[static_cast<std::size_t>(own)].Designation()), n + 1);
    }
    // The region the stream reads back as, from the packets as they are sent.
    const std::string x280 = SentCells(packets, LastSent(packets, kRowX28, 0), own, region);
    const std::string x284 = SentCells(packets, LastSent(packets, kRowX28, 4), own, region);
    const int back = std::max(RegionOfPage({x280, x284, m290, m294}), 0);
    if (back == region) continue;
    Loss loss = Loss::NoPacket;
    if (!IsDrawnRegion(region)) {
      loss = Loss::NoCharacters;
    } else if (RegionPacket(packets, kRowX28) < 0 && plan.headPacket >= 0) {
      loss = Loss::SharedPacket;
    }
    losses.Add(loss, region, back, std::string(), n + 1);
  }
  note = losses.Text(headSubpage, plan.headRegion);
  return plan;
}
