// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/picture_command.h"

#include <memory>
#include <string>

#include "display/header_fill.h"
#include "editor/picture_mosaics.h"
#include "formats/page_file_types.h"
#include "formats/page_readers.h"
#include "page/ttx_carousel.h"
#include "raster/picture_reader.h"

namespace {

// Converts a picture into mosaic cells and saves them in the first subpage of a new or a loaded
// page. ParseOptions fills a PictureCommand, and RunPicture then decodes the picture, gets the
// page, converts, writes the cells into it and saves, ending at the first step that fails. The
// page has to be there before the conversion, which is given its first subpage. The output name
// goes to no step before the save.
struct PictureCommand {
  std::string picture;
  std::string output;
  std::string into;
  PictureOptions options;
  // The end lies one past the last column and row, as in ParseArea; row 0, the header, is left
  // out.
  CellArea area{{0, 1}, {kColumns, kDisplayRows}};
};

// A whole number of at most three digits within [low, high].
bool ParseSmallNumber(const std::string& text, int low, int high, int& value) {
  // Tested before std::stoi, which throws on text without a number and accepts a sign or leading
  // spaces. Three digits cannot overflow an int.
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::stoi(text);
  return value >= low && value <= high;
}

// "COLUMN,ROW,WIDTH,HEIGHT", within rows 1-24.
bool ParseArea(const std::string& text, CellArea& area) {
  int numbers[4];
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = text.find(',', start);
    // The first three parts must be followed by a comma and the fourth must not, so "1,2,3" and
    // "1,2,3,4,5" are both refused.
    if ((i < 3) != (comma != std::string::npos)) return false;
    const std::string part = text.substr(start, i < 3 ? comma - start : std::string::npos);
    // One limit serves all four numbers here; the rows get their own limits below.
    if (!ParseSmallNumber(part, 0, kColumns, numbers[i])) return false;
    start = comma + 1;
  }
  // "4,2,10,5" runs from column 4, row 2 to the end 14, 7: columns 4 to 13 and rows 2 to 6. The
  // area is set even when the test below refuses it, so it counts only on true.
  area = {{numbers[0], numbers[1]}, {numbers[0] + numbers[2], numbers[1] + numbers[3]}};
  return numbers[1] >= 1 && numbers[2] >= 2 && numbers[3] >= 1 && area.end.x <= kColumns &&
         area.end.y <= kDisplayRows;
}

// Usage errors are told here, the command's usage line follows.
bool ParseOptions(const ToolArguments& args, PictureCommand& command, std::ostream& err) {
  int positional = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "--dither") {
      command.options.dithering = PictureDithering::ErrorDiffusion;
    } else if (arg == "--background") {
      command.options.rowBackgrounds = true;
    } else if (arg == "--separated") {
      command.options.separated = true;
    } else if (TakeOptionValue(args, i, "--threshold", value)) {
      if (!ParseSmallNumber(value, 0, 255, command.options.threshold)) {
        err << "wxmiv-tool: the threshold is a whole number from 0 to 255, not '" << value << "'\n";
        return false;
      }
      // A threshold also chooses the dithering, so of --dither and --threshold the later one wins.
      command.options.dithering = PictureDithering::Threshold;
    } else if (TakeOptionValue(args, i, "--into", value)) {
      command.into = value;
    } else if (TakeOptionValue(args, i, "--area", value)) {
      if (!ParseArea(value, command.area)) {
        err << "wxmiv-tool: the area is COLUMN,ROW,WIDTH,HEIGHT within rows 1 to 24, at least 2 columns "
               "wide, not '"
            << value << "'\n";
        return false;
      }
    } else if (arg.rfind("--", 0) == 0) {
      // Tested after the known options, which begin with "--" too. A name with a single dash, such
      // as "-x", is taken as a file.
      ReportUnknownOption(arg, err);
      return false;
    } else if (positional == 0) {
      command.picture = arg;
      ++positional;
    } else if (positional == 1) {
      command.output = arg;
      ++positional;
    } else {
      ReportExtraArgument(arg, err);
      return false;
    }
  }
  return positional == 2;
}

}  // namespace

int RunPicture(const ToolArguments& args, std::ostream& /*out*/, std::ostream& err) {
  PictureCommand command;
  if (!ParseOptions(args, command, err)) return kExitUsage;
  DecodedPicture picture;
  std::string why;
  if (!ReadPictureFile(command.picture, picture, why)) {
    err << "wxmiv-tool: " << command.picture << ": " << why << "\n";
    return kExitFailed;
  }
  std::unique_ptr<TTXCarousel> carousel;
  if (command.into.empty()) {
    // A new page, with the header row that the page readers give a page without one.
    carousel = std::make_unique<TTXCarousel>();
    carousel->First().SetRow(0, kDefaultHeaderRow);
  } else {
    carousel = LoadPage(command.into);
    if (ReportLoadProblem(*carousel, command.into, err)) return kExitFailed;
  }
  PictureCells cells;
  // Points into `picture`, which must stay unchanged until the conversion is done.
  const PicturePixels pixels{picture.pixels.data(), picture.width, picture.height};
  if (!ConvertPicture(pixels, carousel->First(), command.area, command.options, cells, why)) {
    err << "wxmiv-tool: " << why << "\n";
    return kExitUsage;
  }
  WritePictureCells(carousel->First(), cells);
  const PageFileWrite result = SavePageFile(*carousel, command.output, PageFileTypeForName(command.output));
  if (!result.written) {
    err << "wxmiv-tool: " << command.output << ": " << (result.fileError ? "could not be written: " : "")
        << result.problem << "\n";
    return kExitFailed;
  }
  // A note comes with a page that was written, so the status stays kExitOk.
  if (!result.note.empty()) err << "wxmiv-tool: " << command.output << ": " << result.note << "\n";
  return kExitOk;
}
