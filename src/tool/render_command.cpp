// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/render_command.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "display/font_location.h"
#include "formats/page_readers.h"
#include "raster/glyph_masks.h"
#include "raster/page_image.h"
#include "raster/teletext_font.h"

namespace {

enum class ImageType { Png, Gif };

struct RenderOptions {
  std::string path;
  std::string output;
  ImageType type = ImageType::Png;
  unsigned int subpage = 0;
  int scale = 1;
  bool reveal = false;
  bool levelGiven = false;
  PresentationLevel level = PresentationLevel::Level1;
};

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    const char c = text[text.size() - end.size() + i];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != end[i]) return false;
  }
  return true;
}

bool ParseScale(const std::string& text, int& scale) {
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  scale = std::stoi(text);
  return scale >= 1 && scale <= kMaxImageScale;
}

// Usage errors are told here, the command's usage line follows.
bool ParseOptions(const ToolArguments& args, RenderOptions& options, std::ostream& err) {
  int positional = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "--reveal") {
      options.reveal = true;
    } else if (TakeOptionValue(args, i, "--level", value)) {
      if (!LevelFromName(value, options.level)) {
        ReportBadLevel(value, err);
        return false;
      }
      options.levelGiven = true;
    } else if (TakeOptionValue(args, i, "--scale", value)) {
      if (!ParseScale(value, options.scale)) {
        err << "wxmiv-tool: the scale is a whole number from 1 to " << kMaxImageScale << ", not '" << value
            << "'\n";
        return false;
      }
    } else if (arg.rfind("--", 0) == 0) {
      ReportUnknownOption(arg, err);
      return false;
    } else if (positional == 0) {
      options.path = arg;
      ++positional;
    } else if (positional == 1) {
      options.output = arg;
      ++positional;
    } else if (positional == 2) {
      if (!TakeSubpageArgument(arg, options.subpage, err)) return false;
      ++positional;
    } else {
      ReportExtraArgument(arg, err);
      return false;
    }
  }
  if (positional < 2) return false;
  if (EndsWithIgnoringCase(options.output, ".png")) {
    options.type = ImageType::Png;
  } else if (EndsWithIgnoringCase(options.output, ".gif")) {
    options.type = ImageType::Gif;
  } else {
    err << "wxmiv-tool: " << options.output << ": the picture's name ends in .png or .gif\n";
    return false;
  }
  return true;
}

std::string ProgramPath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace

int RunRender(const ToolArguments& args, std::ostream& /*out*/, std::ostream& err) {
  RenderOptions options;
  if (!ParseOptions(args, options, err)) return kExitUsage;
  // Read as the editor reads the page it is started on, without the file's
  // name in an empty row 3, so that the picture is the page the window shows.
  const std::unique_ptr<TTXCarousel> root = LoadPageFile(options.path, std::string());
  if (ReportLoadProblem(*root, options.path, err)) return kExitFailed;
  if (ReportNoSuchSubpage(*root, options.path, options.subpage, err)) return kExitUsage;

  TeletextFont font;
  const std::string fontFile = FindTeletextFontFile(ProgramPath());
  if (!font.Open(fontFile)) {
    err << "wxmiv-tool: the teletext font " << (fontFile.empty() ? std::string("teletext2.ttf") : fontFile)
        << " cannot be read; it belongs beside the program\n";
    return kExitFailed;
  }
  GlyphMasks glyphs(font);
  const RenderView view = OpeningView(*root, options.levelGiven ? &options.level : nullptr, options.reveal);
  PageImageComposer composer(glyphs);
  const PageImage& image =
      composer.Compose(root->SubPage(static_cast<int>(options.subpage)), view, kFontCellWidth * options.scale,
                       kFontCellHeight * options.scale, options.type == ImageType::Gif);

  std::string why;
  const bool written =
      options.type == ImageType::Png
          ? WritePngFile(options.output, image.frames.front().pixels.data(), image.width, image.height, why)
          : WriteGifFile(options.output, image.width, image.height, image.frames, why);
  if (!written) {
    err << "wxmiv-tool: " << options.output << ": " << why << "\n";
    return kExitFailed;
  }
  return kExitOk;
}
