// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/tool_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "display/triplet_listing.h"
#include "editor/web_export.h"
#include "formats/page_file_reader.h"
#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "page/ttx_carousel.h"
#include "tool/json_writer.h"

namespace {

// Turns page files into the tool's results: a JSON dump, a converted file or an online-editor
// address, and the way back from such an address to a file. A command that takes a page file
// checks its argument count, loads the carousel and asks ReportLoadProblem whether it can be used;
// convert and url do so before they produce output, while dump prints its JSON first. JSON is
// written piece by piece straight to the stream, with cells as pairs of hex digits and other text
// passed through JsonString. The reporting and parsing helpers keep no state between calls.
std::string HexCells(std::string_view cells) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(cells.size() * 2);
  for (char cell : cells) {
    // A char may be signed, so a cell of 0x8D could be negative and shift to a negative index into
    // kDigits. As an unsigned byte it gives 8 and then 13, written "8d".
    const auto byte = static_cast<unsigned char>(cell);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
  }
  return out;
}

// Serves both a subpage's own packets and the carousel's head packets, so the two lists have the
// same shape in the JSON. An empty list gives [].
void WritePacketsJson(const std::vector<TTXPacket>& packets, std::ostream& out) {
  out << "[";
  for (std::size_t n = 0; n < packets.size(); ++n) {
    const TTXPacket& packet = packets[n];
    out << (n > 0 ? ", " : "") << "{\"row\": " << int{packet.row}
        << ", \"designation\": " << packet.Designation() << ", \"cells\": \"" << HexCells(packet.line.Cells())
        << "\"";
    // Only packets received damaged from a packet stream carry the mark.
    if (packet.damaged) out << ", \"error\": true";
    out << "}";
  }
  out << "]";
}

// The subpage's X/26 triplets in transmission order, each with where it is
// stored, its fields and its words as the editor lists them.
void WriteTripletsJson(const TTXCarousel& carousel, const TTXPage& page, std::ostream& out) {
  const TripletListing listing = ListTriplets(page, &carousel.GetHeadPackets());
  out << "[";
  for (std::size_t n = 0; n < listing.entries.size(); ++n) {
    const TripletEntry& entry = listing.entries[n];
    out << (n > 0 ? ", " : "") << "{\"packet\": " << entry.packet << ", \"index\": " << entry.index
        << ", \"address\": " << int{entry.triplet.address} << ", \"mode\": " << int{entry.triplet.mode}
        << ", \"data\": " << int{entry.triplet.data} << ", \"words\": " << JsonString(entry.words);
    // Both marks are written only when set, so a script has to take a missing "invalid" or
    // "unused" as false. They are tested separately, and one entry can carry both.
    if (entry.invalid) out << ", \"invalid\": true";
    if (entry.unused) out << ", \"unused\": true";
    out << "}";
  }
  out << "]";
}

// A subpage with the carousel's fields: its number as the writers give it,
// and the page's description, destination and file names.
void WriteSubpageJson(const TTXCarousel& carousel, int index, int numberedSubcode, std::ostream& out) {
  const TTXPage& page = carousel.SubPage(index);
  // "page_number" is built from the subcode the caller worked out for the whole carousel, while
  // "subcode" is the one the page itself stores, so neither should be derived from the other. The
  // timed mode is a single character and becomes a one-character string for JsonString.
  out << "{\"page_number\": " << NumberedPageNumber(carousel, numberedSubcode)
      << ", \"subcode\": " << page.GetSubCode() << ", \"page_status\": " << page.GetPageStatus()
      << ", \"language\": " << page.GetLanguage() << ", \"region\": " << page.GetRegion()
      << ", \"cycle_time\": " << page.GetCycleTime()
      << ", \"timed_mode\": " << JsonString(std::string(1, page.GetTimedMode())) << ", \"fastext\": [";
  for (int link = 0; link < kFastextLinkCount; ++link) {
    out << (link > 0 ? ", " : "") << page.GetFastextLink(static_cast<unsigned int>(link));
  }
  out << "], \"description\": " << JsonString(carousel.GetDescription())
      << ", \"destination\": " << JsonString(carousel.GetDestination())
      << ", \"filename\": " << JsonString(carousel.GetFilename())
      << ", \"short_filename\": " << JsonString(carousel.GetShortFilename()) << ", \"triplets\": ";
  WriteTripletsJson(carousel, page, out);
  out << ", \"rows\": {";
  // The comma depends on what was already written, not on the row number: when rows 0 to 4 are not
  // stored, row 5 comes first and must have no comma before it.
  bool first = true;
  for (int row = 0; row < kStoredRows; ++row) {
    const TTXLine* line = page.FindRow(static_cast<unsigned int>(row));
    // A row that is not stored is left out of the object, which lets a script tell it from a
    // stored row of blanks.
    if (line == nullptr) continue;
    out << (first ? "" : ", ") << "\"" << row << "\": \"" << HexCells(line->Cells()) << "\"";
    first = false;
  }
  out << "}, \"error_rows\": [";
  first = true;
  // Row 27 stands for the links.
  for (int row = 0; row < kStoredRows; ++row) {
    // Bit n of the mask stands for row n: a mask of 0x05 lists rows 0 and 2.
    if ((page.GetRowsWithErrors() & (1U << row)) == 0) continue;
    out << (first ? "" : ", ") << row;
    first = false;
  }
  out << "], \"packets\": ";
  WritePacketsJson(page.GetPackets(), out);
  out << "}";
}

void ReportNotRegularFile(const std::string& path, std::ostream& err) {
  err << "wxmiv-tool: " << path << ": not a regular file (a folder, a pipe or a device); it was not opened\n";
}

}  // namespace

// "pages/P100.tti" gives "P100.tti", a path without a slash comes back whole, and one that ends in
// a slash gives an empty name.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::unique_ptr<TTXCarousel> LoadPage(const std::string& path) { return LoadPageFile(path, BaseName(path)); }

// Six digits at most keep the value at 999999 or below, so the sum cannot overflow; leading zeros
// count towards the six. `index` is written as the digits are read, so after a failure such as
// "12a" it holds 12 and must not be used.
bool ParseSubpageIndex(const std::string& text, unsigned int& index) {
  if (text.empty() || text.size() > 6) return false;
  index = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    index = index * 10 + static_cast<unsigned int>(c - '0');
  }
  return true;
}

bool TakeSubpageArgument(const std::string& text, unsigned int& index, std::ostream& err) {
  if (ParseSubpageIndex(text, index)) return true;
  err << "wxmiv-tool: the subpage is a number from 0, not '" << text << "'\n";
  return false;
}

void ReportExtraArgument(const std::string& arg, std::ostream& err) {
  err << "wxmiv-tool: one argument too many: '" << arg << "'\n";
}

void ReportBadLevel(const std::string& value, std::ostream& err) {
  err << "wxmiv-tool: the level is 1, 1.5, 2.5 or 3.5, not '" << value << "'\n";
}

void ReportUnknownOption(const std::string& arg, std::ostream& err) {
  err << "wxmiv-tool: unknown option '" << arg << "'\n";
}

// The errno value comes in as an argument because the file test made first may change errno
// itself. Callers pass it on directly after the open that failed.
void ReportUnopenedFile(const std::string& path, int error, std::ostream& err) {
  if (IsNotRegularFile(path)) {
    ReportNotRegularFile(path, err);
  } else {
    err << "wxmiv-tool: " << path << ": cannot be opened: " << std::strerror(error) << "\n";
  }
}

// The order of the tests matters: a refused file is named as such before the general "not loaded"
// case, and a cut is looked at only for a carousel that did load. A cut file therefore counts as a
// problem although it has subpages, which is why dump can print them and still exit with 2.
bool ReportLoadProblem(const TTXCarousel& root, const std::string& path, std::ostream& err) {
  const PageLoadOutcome& outcome = root.GetLoadOutcome();
  if (outcome.notRegularFile) {
    ReportNotRegularFile(path, err);
  } else if (!root.IsLoaded()) {
    // A file that is not there, or not readable, says so rather than
    // being taken for a page file of no known kind.
    if (!OpenRegularFile(path)) {
      ReportUnopenedFile(path, errno, err);
    } else {
      err << "wxmiv-tool: " << path << ": not a page file that can be read\n";
    }
  } else if (outcome.cut != LoadCut::None) {
    err << "wxmiv-tool: " << path << ": cut short: " << LoadCutText(outcome.cut) << "\n";
  } else {
    return false;
  }
  return true;
}

// With 3 subpages the indexes 0 to 2 pass and 3 is refused; with none, every index is. Call it
// before `index` is used to reach a subpage.
bool ReportNoSuchSubpage(const TTXCarousel& root, const std::string& path, unsigned int index,
                         std::ostream& err) {
  const int count = root.Count();
  if (index < static_cast<unsigned int>(count)) return false;
  err << "wxmiv-tool: " << path << " has " << count << " subpage(s), numbered from 0\n";
  return true;
}

// For the name "--level", the words "--level" "2.5" move `i` on by one, while "--level=2.5" leaves
// it alone. "--levels" is no match, because the character after the name has to be '='. When the
// option is the last word, `i` ends equal to args.size(), so args[i] must not be read again before
// the caller's loop test.
bool TakeOptionValue(const ToolArguments& args, std::size_t& i, std::string_view name, std::string& value) {
  const std::string& arg = args[i];
  if (arg == name) {
    value = ++i < args.size() ? args[i] : std::string();
    return true;
  }
  if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

RenderView OpeningView(const TTXCarousel& root, const PresentationLevel* level, bool reveal) {
  RenderView view;  // the editor's view at start: header shown, cursor on row 1
  view.reveal = reveal;
  view.pageNumber = root.GetPageNumber();
  view.level = level != nullptr ? *level : CarouselLevel(root);
  // The view only points at the head packets, so `root` has to outlive it.
  view.magazinePackets = &root.GetHeadPackets();
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &view.localTime);
  return view;
}

int RunDump(const ToolArguments& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return kExitUsage;
  const std::unique_ptr<TTXCarousel> root = LoadPage(args[0]);
  const PageLoadOutcome& outcome = root->GetLoadOutcome();
  out << "{\"loaded\": " << (root->IsLoaded() ? "true" : "false")
      << ", \"format\": " << JsonString(PageFileFormatName(outcome.format)) << ", \"cut\": "
      << (outcome.cut == LoadCut::None ? std::string("null") : JsonString(LoadCutName(outcome.cut)))
      << ", \"subpages\": [";
  // Worked out once for the whole carousel and then read by subpage index, so it must hold one
  // subcode for each subpage.
  const std::vector<int> subcodes = NumberedSubcodes(*root);
  for (int n = 0; n < root->Count(); ++n) {
    if (n > 0) out << ", ";
    WriteSubpageJson(*root, n, subcodes[static_cast<std::size_t>(n)], out);
  }
  out << "], \"packets\": ";
  WritePacketsJson(root->GetHeadPackets(), out);
  out << "}\n";
  // The problem is reported after the JSON is complete, so standard output holds a whole document
  // even when the status is 2.
  return ReportLoadProblem(*root, args[0], err) ? kExitFailed : kExitOk;
}

int RunConvert(const ToolArguments& args, std::ostream& /*out*/, std::ostream& err) {
  if (args.size() != 2) return kExitUsage;
  const std::unique_ptr<TTXCarousel> root = LoadPage(args[0]);
  // A cut carousel is not written: the TTI file would lack pages without a word.
  if (ReportLoadProblem(*root, args[0], err)) return kExitFailed;
  if (root->GetLoadOutcome().format == PageFileFormat::RawDump) {
    // Any file of 1000 bytes or more reads as a raw dump: say that nothing
    // recognised it, so that a folder of mixed files does not convert unseen.
    err << "wxmiv-tool: " << args[0]
        << ": no page format recognised; its first 1000 bytes were read as a raw page dump\n";
  }
  // The output's extension chooses its type: TTI, a packet stream or EP1.
  const PageFileWrite result = SavePageFile(*root, args[1], PageFileTypeForName(args[1]));
  if (!result.written) {
    // `problem` gives the reason in both cases; the words before it are added only when the file
    // itself failed, not when the page could not be put into that format.
    err << "wxmiv-tool: " << args[1] << ": " << (result.fileError ? "could not be written: " : "")
        << result.problem << "\n";
    return kExitFailed;
  }
  // A note does not make the command fail: the file is written and the status stays 0.
  if (!result.note.empty()) err << "wxmiv-tool: " << args[1] << ": " << result.note << "\n";
  return kExitOk;
}

int RunUrl(const ToolArguments& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return kExitUsage;
  if (args.size() > 2) {
    ReportExtraArgument(args[2], err);
    return kExitUsage;
  }
  unsigned int index = 0;
  // The subpage text is checked before the file is loaded, so a mistyped number is reported
  // without any file access.
  if (args.size() == 2 && !TakeSubpageArgument(args[1], index, err)) return kExitUsage;
  const std::unique_ptr<TTXCarousel> root = LoadPage(args[0]);
  if (ReportLoadProblem(*root, args[0], err)) return kExitFailed;
  // An index past the end counts as a usage error, so the caller adds the usage line after this
  // message.
  if (ReportNoSuchSubpage(*root, args[0], index, err)) return kExitUsage;
  out << ExportAddress(*root, static_cast<int>(index)) << "\n";
  return kExitOk;
}

int RunDecode(const ToolArguments& args, std::ostream& /*out*/, std::ostream& err) {
  if (args.size() != 2) return kExitUsage;
  TTXCarousel page;
  // The output file is not touched until the address has been decoded, so a bad address leaves an
  // existing OUT as it was.
  if (!DecodeAddress(page, 0, args[0])) {
    err << "wxmiv-tool: the text holds no page address that can be decoded\n";
    return kExitFailed;
  }
  std::string why;
  if (!SavePage(page, args[1], &why)) {
    err << "wxmiv-tool: " << args[1] << ": could not be written: " << why << "\n";
    return kExitFailed;
  }
  return kExitOk;
}
