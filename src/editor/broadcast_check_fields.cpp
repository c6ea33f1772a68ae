// SPDX-License-Identifier: GPL-3.0-or-later
// The check for broadcast of a subpage's transmission fields: its cycle
// time, its fastext links, a newsflash or subtitle without boxed text, and
// what a packet stream gave it damaged.
#include <cstdio>
#include <string>

#include "editor/broadcast_check_parts.h"
#include "page/teletext_codes.h"
#include "page/ttx_page.h"

namespace {

// Page status bits C5 and C6: receivers show only the boxed text of such a
// page, inside the television picture.
constexpr unsigned int kNewsflashStatus = 0x0001;
constexpr unsigned int kSubtitleStatus = 0x0002;
// Bit 27 of the rows with errors stands for the links (X/27/0).
constexpr int kLinksErrorBit = 27;

const char* const kLinkNames[kFastextLinkCount] = {"red", "green", "yellow", "cyan", "fifth", "index"};

std::string PageText(int magazinePage) {
  char text[8];
  std::snprintf(text, sizeof text, "%03X", static_cast<unsigned int>(magazinePage));
  return text;
}

void CheckCycleTime(const TTXPage& page, int subpage, BroadcastFindings& out) {
  if (page.GetCycleTime() > 0) return;
  const char* unit = page.GetTimedMode() == 'T' ? "seconds" : "cycles of the magazine";
  AddBroadcastFinding(out, FindingSeverity::Error, subpage, -1, -1, -1, "cycle-time-zero",
                      "a cycle time of " + std::to_string(page.GetCycleTime()) + " " + unit +
                          " gives the subpage no time on the air");
}

void CheckLinks(const TTXPage& page, int subpage, BroadcastFindings& out) {
  for (unsigned int i = 0; i < kFastextLinkCount; ++i) {
    const int link = page.GetFastextLink(i);
    if (link == kNoLink) continue;
    const std::string name = std::string("the ") + kLinkNames[i] + " link leads to page " + PageText(link);
    if (link < kFirstPageNumber >> 8) {
      AddBroadcastFinding(out, FindingSeverity::Warning, subpage, -1, -1, -1, "link-nowhere",
                          name + ", which no magazine holds: it is sent as no link");
    } else if ((link & 0xFF) == 0xFF) {
      AddBroadcastFinding(out, FindingSeverity::Warning, subpage, -1, -1, -1, "link-to-page-ff",
                          name + ": receivers take a link to page FF for no link");
    }
  }
}

bool HasBoxedText(const TTXPage& page) {
  for (unsigned int row = 1; row < kDisplayRows; ++row) {
    const TTXLine* line = page.FindRow(row);
    if (line != nullptr && line->Cells().find(kStartBox) != std::string_view::npos) return true;
  }
  return false;
}

void CheckBoxedText(const TTXPage& page, int subpage, BroadcastFindings& out) {
  const unsigned int status = page.GetPageStatus();
  if ((status & (kNewsflashStatus | kSubtitleStatus)) == 0 || HasBoxedText(page)) return;
  AddBroadcastFinding(
      out, FindingSeverity::Warning, subpage, -1, -1, -1, "newsflash-without-box",
      std::string((status & kNewsflashStatus) != 0 ? "a newsflash" : "a subtitle") +
          " shows only its boxed text, and no row of the subpage starts a box: receivers show nothing");
}

void CheckDamage(const TTXPage& page, int subpage, BroadcastFindings& out) {
  const std::uint32_t rows = page.GetRowsWithErrors();
  for (int row = 0; row < kDisplayRows; ++row) {
    if (((rows >> row) & 1U) == 0) continue;
    AddBroadcastFinding(
        out, FindingSeverity::Warning, subpage, row, -1, -1, "row-damaged",
        "the row came from a packet stream with errors that could not be corrected, and goes out as "
        "it came");
  }
  if (((rows >> kLinksErrorBit) & 1U) != 0) {
    AddBroadcastFinding(
        out, FindingSeverity::Warning, subpage, -1, -1, -1, "links-damaged",
        "the fastext links came from a packet stream with errors that could not be corrected");
  }
}

}  // namespace

void CheckBroadcastFields(const TTXPage& page, int subpage, bool inCarousel, BroadcastFindings& out) {
  // A single page is sent again and again whatever its cycle time.
  if (inCarousel) CheckCycleTime(page, subpage, out);
  CheckLinks(page, subpage, out);
  CheckBoxedText(page, subpage, out);
  CheckDamage(page, subpage, out);
}
