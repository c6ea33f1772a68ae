// SPDX-License-Identifier: GPL-3.0-or-later
// The check for broadcast as a whole, the page's number and the subcodes of
// its carousel, and how findings are named.
#include "editor/broadcast_check.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <tuple>

#include "editor/broadcast_check_parts.h"
#include "formats/page_file_types.h"
#include "formats/t42_page_fields.h"
#include "page/ttx_carousel.h"

namespace {

// The low byte of a page number lies below its magazine and page digits, so the shift makes this
// comparable with what MagazinePage returns.
constexpr int kUnnumberedMagazinePage = kUnnumberedPage >> 8;

// Drops the low byte and keeps three hex digits: 0x10000 gives 0x100, shown as P100. The mask also
// bounds what FindingPageName has to print.
int MagazinePage(const TTXCarousel& carousel) { return (carousel.GetPageNumber() >> 8) & 0xFFF; }

std::string SubcodeText(int subcode) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", subcode);
  return text;
}

// Adds one finding at most. The unnumbered page is tested first because 1FF ends in FF too, and
// its message should say that the number is missing. The substr(1) takes the "P" off the name.
void CheckPageNumber(const TTXCarousel& carousel, BroadcastFindings& out) {
  const std::string name = FindingPageName(carousel).substr(1);
  if (MagazinePage(carousel) == kUnnumberedMagazinePage) {
    AddBroadcastFinding(
        out, FindingSeverity::Error, -1, -1, -1, -1, "page-unnumbered",
        "the page has no number: sent as it is, 1FF is page FF of magazine 1, which receivers take "
        "for time filling");
  } else if (!StreamSendsPageNumber(carousel.GetPageNumber())) {
    AddBroadcastFinding(out, FindingSeverity::Error, -1, -1, -1, -1, "page-ff",
                        "page " + name +
                            " cannot be sent: receivers take page FF of a magazine for time filling and "
                            "never show it");
  }
}

// The subcodes that go on the air with the carousel.
std::vector<int> SentSubcodes(const TTXCarousel& carousel, CheckedSubcodes which) {
  // Start from a number for every subpage, so that with AsRead those without a subcode of their
  // own (negative) keep this one while the others are overwritten. A subcode kept this way can
  // equal one that another subpage holds.
  std::vector<int> subcodes = NumberedSubcodes(carousel);
  if (which == CheckedSubcodes::AsRead) {
    for (int n = 0; n < carousel.Count(); ++n) {
      const int own = carousel.SubPage(n).GetSubCode();
      if (own >= 0) subcodes[static_cast<std::size_t>(n)] = own;
    }
  }
  return subcodes;
}

// Walks the subpages in carousel order, comparing each subcode with all those before it.
// Unsendable, repeated and falling exclude one another, in that order; the test for zero stands
// apart, so a second 0000 gets two findings. With 1, 5, 2, 5 the 2 falls below 5 and the last 5 is
// shared.
void CheckSubcodes(const TTXCarousel& carousel, CheckedSubcodes which, BroadcastFindings& out) {
  const int count = carousel.Count();
  // The count itself is already one too many, hence >=. The checks of the single subcodes still
  // follow.
  if (count >= kDecimalSubcodeCount) {
    AddBroadcastFinding(out, FindingSeverity::Error, -1, -1, -1, -1, "too-many-subpages",
                        "the carousel has " + std::to_string(count) +
                            " subpages: a header's subcode counts no more than " +
                            std::to_string(kDecimalSubcodeCount - 1) + " in decimal digits");
  }
  const std::vector<int> subcodes = SentSubcodes(carousel, which);
  std::set<int> earlier;
  int highest = -1;
  for (int n = 0; n < count; ++n) {
    const int subcode = subcodes[static_cast<std::size_t>(n)];
    const std::string text = SubcodeText(subcode);
    unsigned int sent = 0;
    // insert reports false in `second` when the value is already in the set. It runs before the
    // branches so that every subcode is remembered, whichever finding it gets.
    const bool repeated = !earlier.insert(subcode).second;
    if (!SubcodeForStream(subcode, sent)) {
      AddBroadcastFinding(
          out, FindingSeverity::Error, n, -1, -1, -1, "subcode-unsendable",
          "subcode " + text +
              " cannot be sent: a header holds a subcode's digits up to 3979, its tens digit up to 7");
    } else if (repeated) {
      // Only the file's own subcodes can repeat: a save numbers a repeated one anew.
      AddBroadcastFinding(
          out, FindingSeverity::Error, n, -1, -1, -1, "subcode-shared",
          "subcode " + text +
              " is an earlier subpage's as well: receivers take the two for one subpage (a save in the "
              "editor gives this one a subcode of its own)");
    } else if (subcode < highest) {
      AddBroadcastFinding(out, FindingSeverity::Warning, n, -1, -1, -1, "subcode-falls",
                          "subcode " + text + " comes after " + SubcodeText(highest) +
                              ": receivers put the subpages in the order of their subcodes");
    }
    // A page on its own may have subcode 0000, so only carousels of two or more are warned about.
    if (count > 1 && subcode == 0) {
      AddBroadcastFinding(
          out, FindingSeverity::Warning, n, -1, -1, -1, "subcode-zero-in-carousel",
          "subcode 0000 in a carousel: receivers take a page of subcode 0000 for one without subpages");
    }
    // Stays at the peak after a fall: with 1, 5, 2, 3 both 2 and 3 are reported as coming after 5.
    highest = std::max(highest, subcode);
  }
}

}  // namespace

// Appends in call order, which the sort in CheckForBroadcast keeps for findings at the same place.
// `code` must not be null, as it is copied into a string.
void AddBroadcastFinding(BroadcastFindings& out, FindingSeverity severity, int subpage, int row,
                         int firstColumn, int lastColumn, const char* code, std::string words) {
  BroadcastFinding finding;
  finding.severity = severity;
  finding.subpage = subpage;
  finding.row = row;
  finding.firstColumn = firstColumn;
  finding.lastColumn = lastColumn;
  finding.code = code;
  finding.words = std::move(words);
  out.push_back(std::move(finding));
}

std::vector<BroadcastFinding> CheckForBroadcast(const TTXCarousel& carousel, CheckedSubcodes subcodes) {
  BroadcastFindings out;
  CheckPageNumber(carousel, out);
  CheckSubcodes(carousel, subcodes, out);
  // The head's packets belong to no subpage, hence -1.
  CheckBroadcastPackets(carousel.GetHeadPackets(), -1, out);
  const bool inCarousel = carousel.Count() > 1;
  for (int n = 0; n < carousel.Count(); ++n) {
    const TTXPage& page = carousel.SubPage(n);
    CheckBroadcastFields(page, n, inCarousel, out);
    CheckBroadcastRows(page, n, out);
    CheckBroadcastPackets(page.GetPackets(), n, out);
    CheckBroadcastTriplets(page, n, out);
  }
  // The -1 of an unset field sorts before 0, so findings on the whole page come first, then each
  // subpage's own before those of its rows. The sort must be stable to keep the order of the
  // checks where all three fields are equal.
  std::stable_sort(out.begin(), out.end(), [](const BroadcastFinding& a, const BroadcastFinding& b) {
    return std::tie(a.subpage, a.row, a.firstColumn) < std::tie(b.subpage, b.row, b.firstColumn);
  });
  return out;
}

std::string FindingPageName(const TTXCarousel& carousel) {
  char name[8];
  std::snprintf(name, sizeof name, "P%03X", static_cast<unsigned int>(MagazinePage(carousel)));
  return name;
}

// Leaves out each part that is negative. Subpage 1, row 5, columns 3 to 7 with firstSubpage 1
// gives "subpage 2, row 5, columns 3-7".
std::string FindingPlace(const BroadcastFinding& finding, int firstSubpage) {
  std::string place;
  if (finding.subpage >= 0) place = "subpage " + std::to_string(finding.subpage + firstSubpage);
  // A finding in the head's packets has a row without a subpage, so the row may open the text and
  // then takes no comma.
  if (finding.row >= 0) place += (place.empty() ? "row " : ", row ") + std::to_string(finding.row);
  if (finding.firstColumn >= 0) {
    // A last column that is unset or equal to the first gives the single form, "column 3".
    place += finding.lastColumn > finding.firstColumn ? ", columns " + std::to_string(finding.firstColumn) +
                                                            "-" + std::to_string(finding.lastColumn)
                                                      : ", column " + std::to_string(finding.firstColumn);
  }
  return place;
}

const char* SeverityName(FindingSeverity severity) {
  return severity == FindingSeverity::Error ? "error" : "warning";
}

// Without a place the space before it goes too, as in "P1FF: error: ... [page-unnumbered]".
std::string FindingLine(const TTXCarousel& carousel, const BroadcastFinding& finding, int firstSubpage) {
  const std::string place = FindingPlace(finding, firstSubpage);
  return FindingPageName(carousel) + (place.empty() ? "" : " " + place) + ": " +
         SeverityName(finding.severity) + ": " + finding.words + " [" + finding.code + "]";
}
