// SPDX-License-Identifier: GPL-3.0-or-later
// LoadTTI: the TTI page file format, read line by line.
//
// Each line is a two-letter command, a comma and its fields. A line that does
// not fit its command affects that line alone. "DS" and "DE" belong to the
// whole carousel, and so does the first "PN" line's number; every other command belongs to the
// subpage whose "PN" line started the section that holds it. Lines that the
// editor does not interpret are kept with that subpage (or with the file's
// head, before the first "PN" line) so that saving writes them back. Rows 25
// to 28 are the subpage's enhancement packets, every one kept in file order;
// row 29, a magazine packet, belongs to the file's head wherever it stands.
#include <ios>
#include <memory>

#include "formats/page_file_reader.h"
#include "formats/page_readers.h"
#include "page/diagnostics.h"
#include "page/number_text.h"
#include "page/ttx_carousel.h"

namespace {

// Splits `text` at its first comma: returns the part before it and leaves the
// rest after it in `text`. Without a comma the whole text is returned and
// `text` becomes empty; `hadComma` tells which.
std::string_view TakeField(std::string_view& text, bool* hadComma = nullptr) {
  const std::size_t comma = text.find(',');
  if (hadComma != nullptr) *hadComma = comma != std::string_view::npos;
  if (comma == std::string_view::npos) {
    std::string_view field = text;
    text = {};
    return field;
  }
  std::string_view field = text.substr(0, comma);
  text.remove_prefix(comma + 1);
  return field;
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The page number that a "PN" field gives: mpp in hexadecimal, optionally
// followed by the subpage ss in decimal. Returns false for a field to ignore.
// Carousels of 100 subpages and more number them with three digits
// (PN,150100 is page 150, subpage 100).
bool PageNumberFromField(std::string_view s, int firstPageNumber, int& pageNumber) {
  if (s.size() <= 2 || s[0] < '1' || s[0] > '8') return false;
  Diag() << "Line=" << std::string(s) << " line length=" << s.size() << "\n";
  const long v = ParseHexadecimal(s);
  const bool threeDigitSubpage = s.size() >= 6 && IsDecimalDigit(s[3]) && IsDecimalDigit(s[4]) &&
                                 IsDecimalDigit(s[5]) && (s.size() == 6 || !IsDecimalDigit(s[6])) &&
                                 HexDigitValue(s[1]) >= 0 && HexDigitValue(s[2]) >= 0;
  if (v <= 0x8FE && s.size() <= 4) {
    pageNumber = static_cast<int>(v * 256);
  } else if (threeDigitSubpage) {
    const std::string_view subpage = s.substr(3, 3);
    Diag() << "Subpage=" << std::string(subpage) << "\n";
    // The subpage number is held in one byte.
    pageNumber = static_cast<int>((ParseHexadecimal(s.substr(0, 3)) << 8) + (ParseDecimal(subpage) & 0xFF));
  } else {
    const std::string_view subpage = s.size() > 3 ? s.substr(3, 2) : std::string_view();
    Diag() << "Subpage=" << std::string(subpage) << "\n";
    pageNumber = static_cast<int>((v & 0xFFF00) + ParseDecimal(subpage));
  }
  Diag() << "PN enters with m_PageNumber=" << std::hex << firstPageNumber << " pageNumber=" << pageNumber
         << std::dec << "\n";
  return true;
}

// Subcodes are written in decimal ("SC,0012" is the twelfth subpage); a field
// with hexadecimal letters or a "0x" prefix is read as hexadecimal.
int ParseSubcode(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return 0;
  const std::string_view digits = text.substr(start);
  if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    return static_cast<int>(ParseHexadecimal(text));
  }
  for (char c : digits) {
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) return static_cast<int>(ParseHexadecimal(text));
    if (!(c >= '0' && c <= '9') && c != '+' && c != '-') break;
  }
  return ParseDecimal(text);
}

}  // namespace

bool LoadTTI(TTXCarousel& carousel, const std::string& filename) {
  PageFileLines lines(filename);
  TTXPage* current = &carousel.First();
  int subpages = 1;
  int storedRows = 0;
  bool firstLine = true;
  bool inSection = false;  // a "PN" line has started the first section
  std::string_view line;
  while (lines.Next(line)) {
    if (firstLine) {
      firstLine = false;
      if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // UTF-8 byte-order mark
    }
    const std::string_view wholeLine = line;
    // Only lines kept whole lose anything when cut; a row uses its first 80 bytes.
    const bool lineCut = lines.LineCut();
    bool hadComma = false;
    const std::string_view command = TakeField(line, &hadComma);
    if (!hadComma) continue;
    std::string_view rest = line;

    if (command == "DS") {
      carousel.SetDestination(std::string(rest));
      if (lineCut) carousel.NoteLoadCut(LoadCut::LineLength);
    } else if (command == "DE") {
      carousel.SetDescription(std::string(rest));
      if (lineCut) carousel.NoteLoadCut(LoadCut::LineLength);
    } else if (command == "CT") {
      bool hasMode = false;
      current->SetCycleTime(ParseDecimal(TakeField(rest, &hasMode)));
      if (hasMode) current->SetTimedMode((!rest.empty() && rest[0] == 'T') ? 'T' : 'C');
    } else if (command == "PN") {
      int pageNumber = 0;
      if (!PageNumberFromField(rest, carousel.GetPageNumber(), pageNumber)) continue;
      if (inSection) {
        if (subpages >= kMaxCarouselSubpages) {
          // The rest of the file is not merged into the last subpage read:
          // it is left out, and the page says that it was cut.
          Diag() << "[TTXPage::LoadTTI] more than " << kMaxCarouselSubpages
                 << " subpages, the rest is not read\n";
          carousel.NoteLoadCut(LoadCut::Subpages);
          break;
        }
        current = &carousel.AppendSubPage();
        ++subpages;
        Diag() << "Created a new subpage\n";
      } else {
        // The first section's number is the page's.
        carousel.SetPageNumber(pageNumber);
      }
      inSection = true;
    } else if (command == "SC") {
      current->SetSubCode(ParseSubcode(rest));
    } else if (command == "PS") {
      current->SetPageStatus(static_cast<unsigned int>(ParseHexadecimal(rest)));
    } else if (command == "RE") {
      current->SetRegion(static_cast<int>(ParseHexadecimal(rest)));
    } else if (command == "OL") {
      bool hasText = false;
      const int row = ParseDecimal(TakeField(rest, &hasText));
      if (!hasText || row < 0 || row > kMagazinePacketRow) continue;
      if (row < kDisplayRows) {
        current->SetRow(static_cast<unsigned int>(row), rest);
      } else if (row == kMagazinePacketRow) {
        carousel.AddHeadPacket(rest);  // a magazine packet belongs to the whole file
      } else {
        current->AddPacket(static_cast<unsigned int>(row), rest);
      }
      ++storedRows;
    } else if (command == "FL") {
      for (int link = 0; link < kFastextLinkCount; ++link) {
        bool more = false;
        const long value = ParseHexadecimal(TakeField(rest, &more));
        current->SetFastextLink(static_cast<unsigned int>(link),
                                value > kNoLink ? kNoLink : static_cast<int>(value));
        if (!more) break;
      }
    } else if (command != "SP") {
      // "SP" gives way to the path the file is saved under.
      if (lineCut) carousel.NoteLoadCut(LoadCut::LineLength);
      if (inSection) {
        current->KeepLine(wholeLine);
      } else {
        carousel.KeepHeadLine(wholeLine);
      }
    }
  }
  if (lines.Truncated()) {
    Diag() << "[TTXPage::LoadTTI] file too large, read only its first " << kMaxPageFileBytes << " bytes\n";
    carousel.NoteLoadCut(LoadCut::FileSize);
  }
  carousel.CompactPackets();
  Diag() << "Finished reading TTI page. Line count=" << storedRows << "\n";
  carousel.ClearModified();
  return storedRows > 0;
}
