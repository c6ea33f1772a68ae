// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/show_command.h"

#include <ctime>
#include <memory>
#include <string>

#include "display/character_sets.h"
#include "display/page_render_model.h"
#include "display/status_line.h"
#include "page/ttx_page.h"

namespace {

struct ShowOptions {
  std::string path;
  unsigned int subpage = 0;
  bool reveal = false;
  bool plain = false;
};

bool ParseOptions(const ToolArguments& args, ShowOptions& options) {
  int positional = 0;
  for (const std::string& arg : args) {
    if (arg == "--reveal") {
      options.reveal = true;
    } else if (arg == "--plain") {
      options.plain = true;
    } else if (arg.rfind("--", 0) == 0) {
      return false;
    } else if (positional == 0) {
      options.path = arg;
      ++positional;
    } else if (positional == 1 && ParseSubpageIndex(arg, options.subpage)) {
      ++positional;
    } else {
      return false;
    }
  }
  return positional >= 1;
}

// The sextant block has no characters for the empty, full, left-half and
// right-half patterns; those are the space and three older block elements.
char32_t SextantCharacter(std::uint8_t sextants) {
  switch (sextants) {
    case 0: return U' ';
    case 0x15: return U'\u258C';
    case 0x2A: return U'\u2590';
    case 0x3F: return U'\u2588';
    default: return 0x1FB00 + sextants - 1 - (sextants > 0x15 ? 1 : 0) - (sextants > 0x2A ? 1 : 0);
  }
}

// A terminal has no teletext font: the solid block becomes the common one,
// and control characters (an escape code drawn as text) must not reach it.
char32_t TerminalCharacter(char32_t character) {
  if (character == kBlockCharacter) return U'\u2588';
  if (character < 0x20 || (character >= 0x7F && character < 0xA0)) return U' ';
  return character;
}

char32_t CellCharacter(const DecidedCell& cell) {
  switch (cell.shape) {
    case CellShape::Text: return TerminalCharacter(cell.character);
    case CellShape::Mosaic: return SextantCharacter(cell.sextants);
    case CellShape::None: break;
  }
  return U' ';
}

void AppendColour(std::string& line, int selector, const ColourRGB& rgb) {
  line += ";" + std::to_string(selector) + ";2;" + std::to_string(rgb.red) + ";" + std::to_string(rgb.green) +
          ";" + std::to_string(rgb.blue);
}

// One terminal line of a decided row, with a colour change only where the
// colours or the blink change.
std::string AnsiLine(const DecidedPage& page, const DecidedCell* cells, const char* lineAttribute) {
  std::string line = lineAttribute;
  std::string current;
  for (int column = 0; column < kColumns; ++column) {
    const DecidedCell& cell = cells[column];
    const bool ink = cell.shape != CellShape::None;
    std::string attributes = "\x1b[0";
    AppendColour(attributes, 38, page.palette[ink ? cell.foreground : cell.background]);
    AppendColour(attributes, 48, page.palette[cell.background]);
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

std::string PlainLine(const DecidedCell* cells) {
  std::string line;
  for (int column = 0; column < kColumns; ++column) {
    const DecidedCell& cell = cells[column];
    AppendUtf8(line, cell.height == CellHeight::DoubleBottom ? U' ' : CellCharacter(cell));
  }
  return line + "\n";
}

void WritePage(const DecidedPage& decided, bool plain, std::ostream& out) {
  for (int row = 0; row < kDisplayRows; ++row) {
    const DecidedCell* cells = decided.cells[row];
    if (plain) {
      out << PlainLine(cells);
      continue;
    }
    if (decided.rows[row].kind == RowKind::UnderDouble) continue;
    if (decided.rows[row].holdsDouble) {
      // A terminal line is double height as a whole: the row is shown in its
      // top and bottom halves, and the row below it is not drawn.
      out << AnsiLine(decided, cells, "\x1b#3") << AnsiLine(decided, cells, "\x1b#4");
    } else {
      out << AnsiLine(decided, cells, "");
    }
  }
}

}  // namespace

int RunShow(const ToolArguments& args, std::ostream& out, std::ostream& err) {
  ShowOptions options;
  if (!ParseOptions(args, options)) return kExitUsage;
  const std::unique_ptr<TTXPage> root = LoadPageFile(options.path);
  if (ReportLoadProblem(*root, options.path, err)) return kExitFailed;
  // The editor numbers the subpages 0, 1, 2, ... as soon as it has loaded them.
  const int count = root->GetPageCount();
  if (options.subpage >= static_cast<unsigned int>(count)) {
    err << "wxmiv-tool: " << options.path << " has " << count << " subpage(s), numbered from 0\n";
    return kExitUsage;
  }

  RenderView view;  // the editor's view at start: header shown, cursor on row 1
  view.reveal = options.reveal;
  view.rootPageNumber = root->GetPageNumber();
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &view.localTime);

  auto decided = std::make_unique<DecidedPage>();
  DecidePage(*root->GetPage(options.subpage), view, *decided);
  WritePage(*decided, options.plain, out);
  return kExitOk;
}
