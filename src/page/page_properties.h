// SPDX-License-Identifier: GPL-3.0-or-later
// The transmission properties that the properties dialog shows, as the
// dialog's fields hold them, taken from and written back to a carousel.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "page/ttx_carousel.h"

struct PageProperties {
  std::string pageNumber;  // hexadecimal
  std::string description;
  std::string cycleTime;        // decimal
  bool cycled = false;          // "Cycled" chosen (else "Timed")
  bool erasePage = false;       // C4, status bit 0x4000
  bool newsflash = false;       // C5, 0x0001
  bool subtitle = false;        // C6, 0x0002
  bool suppressHeader = false;  // C7, 0x0004
  bool update = false;          // C8, 0x0008
  bool transmitPage = false;    // 0x8000
  // Fastext links 0, 1, 2, 3 (red, green, yellow, cyan) and 5 (index), hexadecimal.
  std::array<std::string, 5> links;
};

// Fastext link entries that the dialog's five link fields stand for.
constexpr std::array<unsigned int, 5> kDialogLinkEntries = {0, 1, 2, 3, 5};

// The properties of `carousel`: its page number and description, the status
// bits, mode and links of its first subpage, and the cycle time of
// `current`, the subpage on display.
PageProperties ReadPageProperties(const TTXCarousel& carousel, const TTXPage& current);

// Reads the page number field: three hexadecimal digits are that page with
// subpage 00 ("101" is 0x10100), five a page and its subpage ("1010a"), from
// 0x10000 to 0x8FF99; spaces around them are allowed. False for any other text.
bool ParsePageNumberText(std::string_view text, int& number);

// Reads the cycle time field: a whole number of seconds (timed mode) or of
// cycles (cycled mode), 1 or more, in decimal digits with spaces around them
// allowed. False for any other text.
bool ParseCycleTimeText(std::string_view text, int& cycleTime);

// Reads a fastext link field: the three hexadecimal digits of a page, 100 to
// 8FF ("8ff" itself is no link), or nothing at all, which is no link too;
// spaces around them are allowed. False for any other text.
bool ParseFastextLinkText(std::string_view text, int& link);

// Writes the fields back: page number and description to `carousel`, status
// bits and mode to its first subpage, the cycle time to `current`, the links
// to every subpage. A field
// that its parser above refuses keeps what the carousel held: the page
// number and the cycle time stay, and a link gets the first subpage's value,
// which the field showed. Marks the carousel changed when anything differs,
// and returns whether it did.
bool WritePageProperties(const PageProperties& properties, TTXCarousel& carousel, TTXPage& current);
