// SPDX-License-Identifier: GPL-3.0-or-later
// The transmission properties that the properties dialog shows, as the
// dialog's fields hold them, taken from and written back to a carousel.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "page/ttx_carousel.h"

struct PageProperties {
  std::string pageNumber;  // hexadecimal
  std::string description;
  std::string cycleTime;             // decimal
  bool cycled = false;               // "Cycled" chosen (else "Timed")
  bool erasePage = false;            // C4, status bit 0x4000
  bool newsflash = false;            // C5, 0x0001
  bool subtitle = false;             // C6, 0x0002
  bool suppressHeader = false;       // C7, 0x0004
  bool update = false;               // C8, 0x0008
  bool interruptedSequence = false;  // C9, 0x0010
  bool inhibitDisplay = false;       // C10, 0x0020
  bool magazineSerial = false;       // C11, 0x0040
  bool transmitPage = false;         // 0x8000
  // Fastext links, hexadecimal: 0, 1, 2, 3 (the red, green, yellow and cyan
  // keys), 5 (the index key) and 4, the link that no key shows.
  std::array<std::string, 6> links;
};

// Fastext link entries that the dialog's link fields stand for, in the order
// of PageProperties::links: the index link keeps the place it always had.
constexpr std::array<unsigned int, 6> kDialogLinkEntries = {0, 1, 2, 3, 5, 4};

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

// A field of the dialog whose value a receiver could not use, and why.
struct RefusedField {
  enum class Field { PageNumber, CycleTime, Link };
  enum class Fault {
    NotAValue,  // the text is not what the field stands for (see the parsers above)
    PageFF,     // page FF, which receivers never show: it marks a page header without a page
  };
  Field field = Field::PageNumber;
  std::size_t link = 0;  // a link's place in PageProperties::links
  Fault fault = Fault::NotAValue;
};

// The first field of `properties`, in the dialog's order (page number,
// cycle time, links), that a receiver could not use. A field still as
// `filled` gave it passes, so that the dialog never refuses what a page file
// brought in; only a page number must always read. A link's 8FF means no link.
std::optional<RefusedField> FirstRefusedField(const PageProperties& properties, const PageProperties& filled);

// Writes the fields back: page number and description to `carousel`, status
// bits and mode to its first subpage, the cycle time to `current`, the links
// to every subpage. A field
// that its parser above refuses keeps what the carousel held: the page
// number and the cycle time stay, and a link gets the first subpage's value,
// which the field showed. Marks the carousel changed when anything differs,
// and returns whether it did.
bool WritePageProperties(const PageProperties& properties, TTXCarousel& carousel, TTXPage& current);
