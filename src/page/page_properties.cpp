// SPDX-License-Identifier: GPL-3.0-or-later
#include "page/page_properties.h"

#include <climits>
#include <cstdio>

#include "page/number_text.h"

namespace {

// Moves a page's transmission settings between a carousel and the text fields and flags of a
// dialog. ReadPageProperties fills the fields, FirstRefusedField compares an edited copy with that
// first filling, and WritePageProperties stores the result. The checking and the storing share the
// same three text parsers, which assign their output only on success; the writer relies on this to
// keep old values. Status flags travel through the bit masks below, which reading and writing must
// use alike.
constexpr unsigned int kErasePage = 0x4000, kNewsflash = 0x0001, kSubtitle = 0x0002, kSuppressHeader = 0x0004,
                       kUpdate = 0x0008, kInterruptedSequence = 0x0010, kInhibitDisplay = 0x0020,
                       kMagazineSerial = 0x0040, kTransmitPage = 0x8000;
// The bits that WritePageProperties clears before setting the chosen ones. Status bits outside
// this mask survive a write: 0xC080 with every flag off becomes 0x0080. A flag missing here could
// be set but never cleared.
constexpr unsigned int kDialogStatusBits = kErasePage | kNewsflash | kSubtitle | kSuppressHeader | kUpdate |
                                           kInterruptedSequence | kInhibitDisplay | kMagazineSerial |
                                           kTransmitPage;

// Page FF of any magazine: no page, in a header or a link.
constexpr int kPageUnitsAndTens = 0xFF;
// Compares the low eight bits only, so the magazine digit does not matter: 0x1FF and 0x8FF match,
// 0x1F0 does not.
bool IsPageFF(int page) { return (page & kPageUnitsAndTens) == kPageUnitsAndTens; }

// Lower case, with no prefix or padding: 0x10100 gives "10100", which ParsePageNumberText reads
// back as the same number.
std::string Hex(long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%lx", value);
  return text;
}

// The text without the spaces around it.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text of spaces only has no first character to keep; substr would throw if given npos as its
  // start.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The value of a text of hexadecimal digits only, at most five of them.
bool HexDigitsValue(std::string_view digits, int& value) {
  // Five digits reach at most 0xFFFFF, so the sum fits an int. A bad digit later on leaves `value`
  // partly built, which is why the parsers pass a local variable and copy it only on success.
  if (digits.empty() || digits.size() > 5) return false;
  value = 0;
  for (const char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return false;
    value = value * 16 + digit;
  }
  return true;
}

}  // namespace

bool ParsePageNumberText(std::string_view text, int& number) {
  text = Trimmed(text);
  int value = 0;
  if ((text.size() != 3 && text.size() != 5) || !HexDigitsValue(text, value)) return false;
  if (text.size() == 3) value <<= 8;
  if (value < kFirstPageNumber || value > kLastPageNumber) return false;
  number = value;
  return true;
}

bool ParseCycleTimeText(std::string_view text, int& cycleTime) {
  text = Trimmed(text);
  if (text.empty()) return false;
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // Tested after each digit, so the next multiplication starts from at most INT_MAX and text of
    // any length cannot overflow the long long.
    if (value > INT_MAX) return false;
  }
  if (value < 1) return false;
  cycleTime = static_cast<int>(value);
  return true;
}

bool ParseFastextLinkText(std::string_view text, int& link) {
  text = Trimmed(text);
  if (text.empty()) {
    link = kNoLink;
    return true;
  }
  int value = 0;
  // The lower bound refuses a leading zero, as in "0ff".
  if (text.size() != 3 || !HexDigitsValue(text, value) || value < 0x100 || value > kNoLink) return false;
  link = value;
  return true;
}

std::optional<RefusedField> FirstRefusedField(const PageProperties& p, const PageProperties& filled) {
  using Field = RefusedField::Field;
  using Fault = RefusedField::Fault;
  int value = 0;
  // Checked even when unchanged, unlike the other fields; it also sets `value` for the FF test
  // that follows.
  if (!ParsePageNumberText(p.pageNumber, value)) return RefusedField{Field::PageNumber, 0, Fault::NotAValue};
  // The page number is the page's own: mpp in bits 8 to 19.
  if (p.pageNumber != filled.pageNumber && IsPageFF(value >> 8)) {
    return RefusedField{Field::PageNumber, 0, Fault::PageFF};
  }
  if (p.cycleTime != filled.cycleTime && !ParseCycleTimeText(p.cycleTime, value)) {
    return RefusedField{Field::CycleTime, 0, Fault::NotAValue};
  }
  for (std::size_t i = 0; i < p.links.size(); ++i) {
    if (p.links[i] == filled.links[i]) continue;
    if (!ParseFastextLinkText(p.links[i], value)) return RefusedField{Field::Link, i, Fault::NotAValue};
    // kNoLink ends in FF itself, so it must be let through before the FF test; otherwise an
    // emptied field would be refused.
    if (value != kNoLink && IsPageFF(value)) return RefusedField{Field::Link, i, Fault::PageFF};
  }
  return std::nullopt;
}

PageProperties ReadPageProperties(const TTXCarousel& carousel, const TTXPage& current) {
  const TTXPage& root = carousel.First();
  PageProperties p;
  p.pageNumber = Hex(carousel.GetPageNumber());
  p.description = carousel.GetDescription();
  const unsigned int status = root.GetPageStatus();
  p.erasePage = (status & kErasePage) != 0;
  p.newsflash = (status & kNewsflash) != 0;
  p.subtitle = (status & kSubtitle) != 0;
  p.suppressHeader = (status & kSuppressHeader) != 0;
  p.update = (status & kUpdate) != 0;
  p.interruptedSequence = (status & kInterruptedSequence) != 0;
  p.inhibitDisplay = (status & kInhibitDisplay) != 0;
  p.magazineSerial = (status & kMagazineSerial) != 0;
  p.transmitPage = (status & kTransmitPage) != 0;
  p.cycleTime = std::to_string(current.GetCycleTime());
  // Any mode other than 'C' is shown as timed.
  p.cycled = root.GetTimedMode() == 'C';
  for (std::size_t i = 0; i < kDialogLinkEntries.size(); ++i) {
    p.links[i] = Hex(root.GetFastextLink(kDialogLinkEntries[i]));
  }
  return p;
}

bool WritePageProperties(const PageProperties& p, TTXCarousel& carousel, TTXPage& current) {
  TTXPage& root = carousel.First();
  bool changed = false;
  const int oldNumber = carousel.GetPageNumber();
  int number = oldNumber;
  if (ParsePageNumberText(p.pageNumber, number)) carousel.SetPageNumber(number);
  // Compares what the carousel holds after the call, so a refused text, which skips the call,
  // counts as no change.
  changed = changed || carousel.GetPageNumber() != oldNumber;

  unsigned int status = root.GetPageStatus() & ~kDialogStatusBits;
  if (p.erasePage) status |= kErasePage;
  if (p.newsflash) status |= kNewsflash;
  if (p.subtitle) status |= kSubtitle;
  if (p.suppressHeader) status |= kSuppressHeader;
  if (p.update) status |= kUpdate;
  if (p.interruptedSequence) status |= kInterruptedSequence;
  if (p.inhibitDisplay) status |= kInhibitDisplay;
  if (p.magazineSerial) status |= kMagazineSerial;
  if (p.transmitPage) status |= kTransmitPage;
  // Must come before SetPageStatus, since afterwards the two values could no longer show a
  // difference.
  changed = changed || status != root.GetPageStatus();
  root.SetPageStatus(status);

  changed = changed || p.description != carousel.GetDescription();
  carousel.SetDescription(p.description);

  // Starts from the present time, which stays in place when the parser refuses the text.
  int cycleTime = current.GetCycleTime();
  ParseCycleTimeText(p.cycleTime, cycleTime);
  changed = changed || cycleTime != current.GetCycleTime();
  current.SetCycleTime(cycleTime);

  const char mode = p.cycled ? 'C' : 'T';
  changed = changed || mode != root.GetTimedMode();
  root.SetTimedMode(mode);

  std::array<int, kDialogLinkEntries.size()> links{};
  for (std::size_t i = 0; i < links.size(); ++i) {
    // Gathered from the first subpage before any subpage is written, as the fallback for a refused
    // field.
    links[i] = root.GetFastextLink(kDialogLinkEntries[i]);
    ParseFastextLinkText(p.links[i], links[i]);
  }
  for (int n = 0; n < carousel.Count(); ++n) {
    TTXPage& page = carousel.SubPage(n);
    for (std::size_t i = 0; i < links.size(); ++i) {
      const unsigned int entry = kDialogLinkEntries[i];
      const int old = page.GetFastextLink(entry);
      page.SetFastextLink(entry, links[i]);
      // Subpages whose links differed from the first one's are brought into line here, so this can
      // report a change even when no field was edited.
      changed = changed || page.GetFastextLink(entry) != old;
    }
  }
  if (changed) carousel.SetModified();
  return changed;
}
