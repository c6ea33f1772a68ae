// SPDX-License-Identifier: GPL-3.0-or-later
// The check for broadcast: the problems that a receiver or an inserter would
// have with a carousel, each at its subpage, row and columns. Only what the
// rules of teletext and of the inserters make plain: what cannot be sent,
// what receivers show otherwise than the editor does, and what is sent for
// nothing (text that is never shown, triplets that do nothing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TTXCarousel;

enum class FindingSeverity : std::uint8_t {
  Error,    // cannot be sent, or receivers show something else than was made
  Warning,  // sent, but for nothing, or likely to go wrong
};

struct BroadcastFinding {
  FindingSeverity severity = FindingSeverity::Error;
  int subpage = -1;  // from 0; -1 for the whole page
  // 0-24 a display row, 25-28 the subpage's packets of that row, 29 the
  // magazine packets of the file's head; -1 for none.
  int row = -1;
  // The cells, both included; -1 for the whole row or none.
  int firstColumn = -1;
  int lastColumn = -1;
  // A short name that stays the same from version to version, for scripts.
  std::string code;
  // What is wrong and why, in one line.
  std::string words;
};

// The subcodes that the carousel is checked with: those it holds, as the
// file it came from gives them (subpages without one take the writers'
// numbers), or those that a save writes (NumberedSubcodes), which never
// repeat.
enum class CheckedSubcodes : std::uint8_t { AsRead, AsWritten };

// The findings, by subpage (the whole page first), row and column.
std::vector<BroadcastFinding> CheckForBroadcast(const TTXCarousel& carousel, CheckedSubcodes subcodes);

// The page number as findings name it: "P100".
std::string FindingPageName(const TTXCarousel& carousel);
// Where a finding is, with subpages numbered from `firstSubpage` (0 as the
// tool numbers them, 1 as the window's title counts them): "subpage 2, row
// 23, columns 0-39"; empty for the whole page.
std::string FindingPlace(const BroadcastFinding& finding, int firstSubpage = 0);
// "error" or "warning".
const char* SeverityName(FindingSeverity severity);
// The finding as one line: "P100 subpage 2, row 23, columns 0-39: error:
// double height on row 23: ... [double-height-ignored]".
std::string FindingLine(const TTXCarousel& carousel, const BroadcastFinding& finding, int firstSubpage = 0);
