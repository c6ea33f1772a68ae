// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/show_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include "display/character_sets.h"
#include "display/page_render_model.h"
#include "display/status_line.h"
#include "page/ttx_page.h"
#include "tool/json_writer.h"
#include "tool/service_page_options.h"

namespace {

struct ShowOptions {
  std::string path;
  unsigned int subpage = 0;
  bool reveal = false;
  bool plain = false;
  bool json = false;
  bool levelGiven = false;
  PresentationLevel level = PresentationLevel::Level1;
  ServicePageFiles service;
};

// Usage errors of the values are told here, the command's usage line follows.
bool ParseOptions(const ToolArguments& args, ShowOptions& options, std::ostream& err) {
  int positional = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "--reveal") {
      options.reveal = true;
    } else if (arg == "--plain") {
      options.plain = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (TakeOptionValue(args, i, "--level", value)) {
      if (!LevelFromName(value, options.level)) {
        ReportBadLevel(value, err);
        return false;
      }
      options.levelGiven = true;
    } else if (TakeServicePageOption(args, i, options.service, value)) {
      if (value.empty()) {
        err << "wxmiv-tool: " << arg << " takes the name of a page file\n";
        return false;
      }
    } else if (arg.rfind("--", 0) == 0) {
      ReportUnknownOption(arg, err);
      return false;
    } else if (positional == 0) {
      options.path = arg;
      ++positional;
    } else if (positional == 1) {
      if (!TakeSubpageArgument(arg, options.subpage, err)) return false;
      ++positional;
    } else {
      ReportExtraArgument(arg, err);
      return false;
    }
  }
  return positional >= 1;
}

// The sextant block has no characters for the empty, full, left-half and
// right-half patterns; those are the space and three older block elements.
char32_t SextantCharacter(std::uint8_t sextants) {
  // Bits 0, 2 and 4 are the left column (0x15), bits 1, 3 and 5 the right (0x2A). The value must
  // not exceed 0x3F.
  switch (sextants) {
    case 0: return U' ';
    case 0x15: return U'\u258C';
    case 0x2A: return U'\u2590';
    case 0x3F: return U'\u2588';
    // The block is consecutive with the four patterns above left out, so each one passed takes one
    // off: 0x14 gives 0x1FB13, 0x16 gives 0x1FB14 and 0x3E gives 0x1FB3B.
    default: return 0x1FB00 + sextants - 1 - (sextants > 0x15 ? 1 : 0) - (sextants > 0x2A ? 1 : 0);
  }
}

// A terminal has no teletext font: the square of code 0x7F becomes the
// common one, and control characters (an escape code drawn as text) must
// not reach it.
char32_t TerminalCharacter(char32_t character) {
  if (character == kBlockCharacter) return U'\u25A0';
  if (character < 0x20 || (character >= 0x7F && character < 0xA0)) return U' ';
  return character;
}

char32_t CellCharacter(const DecidedCell& cell) {
  // The left half of a double-width cell stands for the whole; where the
  // picture shows, nothing of the page does.
  if (cell.width == CellWidth::DoubleRight || cell.transparent) return U' ';
  switch (cell.shape) {
    case CellShape::Text: return TerminalCharacter(cell.character);
    case CellShape::Mosaic: return SextantCharacter(cell.sextants);
    case CellShape::Drcs:
      // A terminal cannot draw the DRCS character: it shows what Level 1 shows there.
      return cell.drcs.fallback == CellShape::Mosaic ? SextantCharacter(cell.sextants)
                                                     : TerminalCharacter(cell.character);
    case CellShape::None: break;
  }
  return U' ';
}

// The terminal's stand-in for the picture that shows around the boxes of
// newsflash and subtitle pages.
constexpr ColourRGB kPictureGrey = {64, 68, 80};

// Appends a direct colour to an open escape sequence; selector 38 sets the foreground and 48 the
// background. Pure red as foreground becomes ";38;2;255;0;0", its leading semicolon joining it to
// what stands before.
void AppendColour(std::string& line, int selector, const ColourRGB& rgb) {
  line += ";" + std::to_string(selector) + ";2;" + std::to_string(rgb.red) + ";" + std::to_string(rgb.green) +
          ";" + std::to_string(rgb.blue);
}

// One terminal line of a decided row, its side panels beside it, with a
// colour change only where the colours or the blink change.
std::string AnsiLine(const DecidedPage& page, int row, const char* lineAttribute) {
  std::string line = lineAttribute;
  std::string current;
  for (int column = 0; column < page.panels.ShownColumns(); ++column) {
    const DecidedCell& cell = page.ShownCell(row, column);
    const bool ink = cell.shape != CellShape::None && !cell.transparent;
    std::string attributes = "\x1b[0";
    const ColourRGB& background = cell.transparent ? kPictureGrey : page.palette[cell.background];
    AppendColour(attributes, 38, ink ? page.palette[cell.foreground] : background);
    AppendColour(attributes, 48, background);
    if (ink && cell.flash != FlashMode::Steady) attributes += ";5";
    attributes += "m";
    if (attributes != current) {
      line += attributes;
      current = attributes;
    }
    AppendUtf8(line, CellCharacter(cell));
  }
  return line + "\x1b[0m\n";
}

std::string PlainLine(const DecidedPage& page, int row) {
  std::string line;
  for (int column = 0; column < page.panels.ShownColumns(); ++column) {
    const DecidedCell& cell = page.ShownCell(row, column);
    AppendUtf8(line, cell.height == CellHeight::DoubleBottom ? U' ' : CellCharacter(cell));
  }
  return line + "\n";
}

void WritePage(const DecidedPage& decided, bool plain, std::ostream& out) {
  for (int row = 0; row < kDisplayRows; ++row) {
    if (plain) {
      out << PlainLine(decided, row);
      continue;
    }
    if (decided.rows[row].kind == RowKind::UnderDouble) continue;
    if (decided.rows[row].holdsDouble) {
      // A terminal line is double height as a whole: the row is shown in its
      // top and bottom halves, and the row below it is not drawn.
      out << AnsiLine(decided, row, "\x1b#3") << AnsiLine(decided, row, "\x1b#4");
    } else {
      out << AnsiLine(decided, row, "");
    }
  }
}

// Names the size of the whole character, so its top and bottom or left and right cells give the
// same answer; PartName tells them apart.
const char* SizeName(const DecidedCell& cell) {
  const bool tall = cell.height != CellHeight::Normal;
  const bool wide = cell.width != CellWidth::Normal;
  return tall && wide ? "double size" : tall ? "double height" : wide ? "double width" : "normal";
}

// Which part of a double-size, -height or -width character the cell shows.
const char* PartName(const DecidedCell& cell) {
  // Indexed by the enumerators' values, so CellHeight must run normal, top, bottom and CellWidth
  // normal, left, right: height 1 with width 2 gives "top right".
  static const char* const kParts[3][3] = {{"whole", "left", "right"},
                                           {"top", "top left", "top right"},
                                           {"bottom", "bottom left", "bottom right"}};
  return kParts[static_cast<int>(cell.height)][static_cast<int>(cell.width)];
}

const char* FlashName(FlashMode flash) {
  switch (flash) {
    case FlashMode::Steady: return "steady";
    case FlashMode::Normal: return "normal";
    case FlashMode::InvertedPhase: return "inverted";
    case FlashMode::AdjacentClut: return "adjacent clut";
  }
  // Without a default in the switch a compiler can warn of an enumerator left out; this line
  // answers for a value outside the enumeration.
  return "steady";
}

const char* FlashRateName(FlashRate rate) {
  switch (rate) {
    case FlashRate::Slow: return "slow";
    case FlashRate::FastPhase1: return "fast 1";
    case FlashRate::FastPhase2: return "fast 2";
    case FlashRate::FastPhase3: return "fast 3";
  }
  return "slow";
}

// A DRCS character as JSON: whose set, its subpage and its place; null for
// the other cells.
std::string DrcsJson(const DecidedCell& cell) {
  if (cell.shape != CellShape::Drcs) return "null";
  return std::string("{\"set\": \"") + (cell.drcs.normal ? "normal" : "global") +
         "\", \"subpage\": " + std::to_string(cell.drcs.subpage) +
         ", \"character\": " + std::to_string(cell.drcs.character) + "}";
}

// Whether the DRCS pages gave the character's pixels: "found", or why not
// ("no DRCS page", ...), in which case the cell shows its fallback.
std::string DrcsFoundJson(const DecidedCell& cell) {
  if (cell.shape != CellShape::Drcs) return "null";
  return JsonString(DrcsLookupName(cell.drcs.lookup));
}

std::string Rgb(const ColourRGB& rgb) {
  // Seven characters, as in "#ff8000", and the terminating null fill the buffer exactly.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

// Every cell as decided: the same decisions the editor's window paints. A
// row's cells come from left to right, side panels included, each with the
// column that triplets address it by: 0-39 on the page, the right panel's
// from 40 on, the left panel's up to 71 (68-71 for a panel of 4).
void WriteJson(const DecidedPage& decided, const TTXCarousel& carousel, unsigned int subpage,
               std::ostream& out) {
  const int numbered = NumberedSubcodes(carousel)[subpage];
  out << "{\"page_number\": " << NumberedPageNumber(carousel, numbered) << ", \"subpage\": " << subpage
      << ", \"level\": \"" << LevelName(decided.level) << "\", \"screen\": \""
      << Rgb(decided.palette[decided.screenColour])
      << "\", \"side_panels\": {\"left\": " << decided.panels.left << ", \"right\": " << decided.panels.right
      << "}, \"rows\": [";
  for (int row = 0; row < kDisplayRows; ++row) {
    out << (row > 0 ? ",\n  [" : "\n  [");
    for (int column = 0; column < decided.panels.ShownColumns(); ++column) {
      const DecidedCell& cell = decided.ShownCell(row, column);
      const CellShape form = cell.shape == CellShape::Drcs ? cell.drcs.fallback : cell.shape;
      const char32_t shown = form == CellShape::Mosaic ? SextantCharacter(cell.sextants)
                             : form == CellShape::Text ? cell.character
                                                       : U' ';
      std::string character;
      AppendUtf8(character, shown);
      const bool ink = cell.shape != CellShape::None;
      out << (column > 0 ? ", " : "") << "{\"column\": " << decided.panels.AddressedColumn(column)
          << ", \"char\": " << JsonString(character)
          << ", \"code_point\": " << static_cast<unsigned long>(shown) << ", \"fg\": \""
          << Rgb(decided.palette[ink ? cell.foreground : cell.background]) << "\", \"bg\": \""
          << Rgb(decided.palette[cell.background]) << "\", \"size\": \"" << SizeName(cell)
          << "\", \"part\": \"" << PartName(cell) << "\", \"flash\": \"" << FlashName(cell.flash)
          << "\", \"flash_rate\": \"" << FlashRateName(cell.flashRate)
          << "\", \"conceal\": " << (cell.concealed ? "true" : "false")
          << ", \"mosaic\": " << (cell.shape == CellShape::Mosaic ? "true" : "false")
          << ", \"separated\": " << (cell.shape == CellShape::Mosaic && cell.separated ? "true" : "false")
          << ", \"underline\": " << (cell.underline ? "true" : "false")
          << ", \"transparent\": " << (cell.transparent ? "true" : "false")
          << ", \"bold\": " << (cell.bold ? "true" : "false")
          << ", \"italic\": " << (cell.italic ? "true" : "false")
          << ", \"proportional\": " << (cell.proportional ? "true" : "false")
          << ", \"drcs\": " << DrcsJson(cell) << ", \"drcs_found\": " << DrcsFoundJson(cell) << "}";
    }
    out << "]";
  }
  out << "]}\n";
}

}  // namespace

int RunShow(const ToolArguments& args, std::ostream& out, std::ostream& err) {
  ShowOptions options;
  if (!ParseOptions(args, options, err)) return kExitUsage;
  const std::unique_ptr<TTXCarousel> root = LoadPage(options.path);
  if (ReportLoadProblem(*root, options.path, err)) return kExitFailed;
  if (ReportNoSuchSubpage(*root, options.path, options.subpage, err)) return kExitUsage;
  ServicePageSet service;
  if (!service.Load(options.service, *root, options.path, err)) return kExitFailed;
  RenderView view = OpeningView(*root, options.levelGiven ? &options.level : nullptr, options.reveal);
  view.service = service.Pages();

  auto decided = std::make_unique<DecidedPage>();
  const TTXPage& page = root->SubPage(static_cast<int>(options.subpage));
  DecidePage(page, view, *decided);
  if (options.json) {
    WriteJson(*decided, *root, options.subpage, out);
  } else {
    WritePage(*decided, options.plain, out);
  }
  return kExitOk;
}
