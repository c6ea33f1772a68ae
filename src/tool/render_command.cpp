// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/render_command.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "display/font_location.h"
#include "formats/page_readers.h"
#include "raster/animation_files.h"
#include "raster/carousel_animation.h"
#include "raster/glyph_masks.h"
#include "raster/page_image.h"
#include "raster/teletext_font.h"
#include "tool/picture_names.h"
#include "tool/service_page_options.h"

namespace {

// Draws subpages of a page file into picture or animation files. ParseOptions settles what the
// command line alone can decide: the type of picture, and whether one subpage, every subpage or
// the whole carousel is drawn. RunRender then loads the page, the font and the service pages, and
// builds one view and one set of glyph masks for whichever way was chosen. Separate pictures go
// through WriteSubpagePicture and a shared PageImageComposer; a carousel goes from CarouselFrames
// straight to WriteAnimationFile.
enum class ImageType { Png, Gif, Apng };

// After ParseOptions succeeds, at most one of subpageGiven, `every` and `carousel` holds, except
// that none of them is needed: then subpage 0 is drawn.
struct RenderOptions {
  std::string path;
  std::string output;
  ImageType type = ImageType::Png;
  unsigned int subpage = 0;
  // Tells a SUBPAGE of 0 from none given, as `subpage` is 0 in both cases.
  bool subpageGiven = false;
  int scale = 1;
  bool reveal = false;
  // While this is false, `level` is not used: OpeningView gets a null pointer instead.
  bool levelGiven = false;
  PresentationLevel level = PresentationLevel::Level1;
  // Every subpage as a picture of its own (--all, or a %d in the name).
  bool every = false;
  // The whole carousel as one animation (--carousel).
  bool carousel = false;
  PictureNames names;
  ServicePageFiles service;
};

// Just the letters A to Z of `text` are folded, so `end` must be given in lower case: "PAGE.PNG"
// ends in ".png", but nothing would match ".PNG". The locale plays no part.
bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    const char c = text[text.size() - end.size() + i];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != end[i]) return false;
  }
  return true;
}

bool ParseScale(const std::string& text, int& scale) {
  // Keeps std::stoi from throwing and refuses signs and spaces. "0" passes here and fails the
  // range below.
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  scale = std::stoi(text);
  return scale >= 1 && scale <= kMaxImageScale;
}

// The type of picture that the name's extension asks for.
bool TakeImageType(RenderOptions& options, std::ostream& err) {
  // Needs `carousel` settled, so ParseOptions calls this last. The order of the tests does not
  // matter: the last four characters of "page.apng" are "apng", not ".png".
  if (EndsWithIgnoringCase(options.output, ".png")) {
    // A carousel's animation named .png is an APNG, as browsers name them too.
    options.type = options.carousel ? ImageType::Apng : ImageType::Png;
  } else if (EndsWithIgnoringCase(options.output, ".gif")) {
    options.type = ImageType::Gif;
  } else if (EndsWithIgnoringCase(options.output, ".apng")) {
    options.type = ImageType::Apng;
  } else {
    err << "wxmiv-tool: " << options.output
        << ": the picture's name ends in .png or .gif, or .apng for an animated PNG\n";
    return false;
  }
  return true;
}

// Usage errors are told here, the command's usage line follows.
bool ParseOptions(const ToolArguments& args, RenderOptions& options, std::ostream& err) {
  int positional = 0;
  bool all = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "--reveal") {
      options.reveal = true;
    } else if (arg == "--all") {
      all = true;
    } else if (arg == "--carousel") {
      options.carousel = true;
    } else if (TakeOptionValue(args, i, "--level", value)) {
      if (!LevelFromName(value, options.level)) {
        ReportBadLevel(value, err);
        return false;
      }
      options.levelGiven = true;
    } else if (TakeServicePageOption(args, i, options.service, value)) {
      if (value.empty()) {
        // `arg` stays bound to the argument that the option began with, even when `i` has moved on
        // to its value.
        err << "wxmiv-tool: " << arg << " takes the name of a page file\n";
        return false;
      }
    } else if (TakeOptionValue(args, i, "--scale", value)) {
      if (!ParseScale(value, options.scale)) {
        err << "wxmiv-tool: the scale is a whole number from 1 to " << kMaxImageScale << ", not '" << value
            << "'\n";
        return false;
      }
    } else if (arg.rfind("--", 0) == 0) {
      // Has to follow the known options, which begin with "--" as well. An argument with a single
      // dash falls through to the names below.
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
      options.subpageGiven = true;
      ++positional;
    } else {
      ReportExtraArgument(arg, err);
      return false;
    }
  }
  // A missing name gets no message of its own.
  if (positional < 2) return false;
  std::string why;
  // Parsed even when one picture is wanted, because a %d in the name is itself a request for every
  // subpage.
  if (!options.names.Parse(options.output, why)) {
    err << "wxmiv-tool: " << options.output << ": " << why << "\n";
    return false;
  }
  options.every = all || options.names.IsPattern();
  // The conflicts are tested after the loop, since the options and names may come in any order.
  if (options.every && options.carousel) {
    err << "wxmiv-tool: --carousel writes one animation of every subpage, not a picture of each: no --all "
           "and no %d in the name\n";
    return false;
  }
  if (options.subpageGiven && (options.every || options.carousel)) {
    err << "wxmiv-tool: " << (options.carousel ? "--carousel animates" : "--all (or a %d in the name) writes")
        << " every subpage; leave out SUBPAGE " << options.subpage << "\n";
    return false;
  }
  return TakeImageType(options, err);
}

std::string ProgramPath() {
  std::error_code error;
  // Linux keeps a link to the running program here. With the error code given, a link that cannot
  // be read gives an empty path instead of an exception.
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

// The frames of one subpage's picture, for an APNG.
class PageImageFrames : public AnimationSource {
 public:
  explicit PageImageFrames(const PageImage& image) : m_Image(image) {}
  void Rewind() override { m_Next = 0; }
  bool Next(const Pixel*& pixels, int& centiseconds) override {
    // At the end `pixels` and `centiseconds` keep their old values, and further calls return false
    // until Rewind.
    if (m_Next >= m_Image.frames.size()) return false;
    pixels = m_Image.frames[m_Next].pixels.data();
    centiseconds = m_Image.frames[m_Next].delayCentiseconds;
    ++m_Next;
    return true;
  }

 private:
  // A reference, not a copy: the image must outlive this object, and the pointers that Next gives
  // out lead into its frames.
  const PageImage& m_Image;
  std::size_t m_Next = 0;
};

// Writes subpage `index` of `root` as `file`; false, with `why`, when it cannot.
bool WriteSubpagePicture(PageImageComposer& composer, const TTXCarousel& root, int index,
                         const RenderView& view, const RenderOptions& options, const std::string& file,
                         std::string& why) {
  // The last argument is true for GIF and APNG, whose writers get the whole list of frames. A PNG
  // takes the first frame, so there must be at least one. With cells of 12 x 20 pixels, scale 3
  // gives 36 x 60.
  const PageImage& image = composer.Compose(root.SubPage(index), view, kFontCellWidth * options.scale,
                                            kFontCellHeight * options.scale, options.type != ImageType::Png);
  switch (options.type) {
    case ImageType::Png:
      return WritePngFile(file, image.frames.front().pixels.data(), image.width, image.height, why);
    case ImageType::Gif: return WriteGifFile(file, image.width, image.height, image.frames, why);
    case ImageType::Apng: {
      PageImageFrames frames(image);
      return WriteAnimationFile(file, AnimationType::Apng, image.width, image.height, frames, why);
    }
  }
  return false;
}

}  // namespace

int RunRender(const ToolArguments& args, std::ostream& out, std::ostream& err) {
  RenderOptions options;
  if (!ParseOptions(args, options, err)) return kExitUsage;
  // Read as the editor reads the page it is started on, without the file's
  // name in an empty row 3, so that the picture is the page the window shows.
  const std::unique_ptr<TTXCarousel> root = LoadPageFile(options.path, std::string());
  if (ReportLoadProblem(*root, options.path, err)) return kExitFailed;
  // Comes before the index is used on the page. When no SUBPAGE was given, subpage 0 is what gets
  // tested.
  if (ReportNoSuchSubpage(*root, options.path, options.subpage, err)) return kExitUsage;

  TeletextFont font;
  const std::string fontFile = FindTeletextFontFile(ProgramPath());
  if (!font.Open(fontFile)) {
    // An empty path would leave a gap in the message, so the font's usual file name stands in.
    err << "wxmiv-tool: the teletext font " << (fontFile.empty() ? std::string("teletext2.ttf") : fontFile)
        << " cannot be read; it belongs beside the program\n";
    return kExitFailed;
  }
  GlyphMasks glyphs(font);
  // Owns the service pages that view.service points to, so it must live until the last picture is
  // drawn.
  ServicePageSet service;
  if (!service.Load(options.service, *root, options.path, err)) return kExitFailed;
  RenderView view = OpeningView(*root, options.levelGiven ? &options.level : nullptr, options.reveal);
  view.service = service.Pages();

  std::string why;
  if (options.carousel) {
    CarouselFrames frames(*root, view, glyphs, kFontCellWidth * options.scale,
                          kFontCellHeight * options.scale);
    // Png cannot arrive here: with --carousel, TakeImageType turns a .png name into Apng. Whatever
    // is not Gif is therefore Apng.
    const AnimationType type = options.type == ImageType::Gif ? AnimationType::Gif : AnimationType::Apng;
    if (!WriteAnimationFile(options.output, type, frames.Width(), frames.Height(), frames, why)) {
      err << "wxmiv-tool: " << options.output << ": " << why << "\n";
      return kExitFailed;
    }
    return kExitOk;
  }
  PageImageComposer composer(glyphs);
  if (!options.every) {
    if (!WriteSubpagePicture(composer, *root, static_cast<int>(options.subpage), view, options,
                             options.output, why)) {
      err << "wxmiv-tool: " << options.output << ": " << why << "\n";
      return kExitFailed;
    }
    return kExitOk;
  }
  // Every subpage: the names written go to standard output, as split's do;
  // the first that cannot be written ends the command.
  for (int index = 0; index < root->Count(); ++index) {
    // With 12 subpages and --all, "page.png" gives "page-00.png" to "page-11.png", while "p%d.png"
    // gives "p0.png" to "p11.png" without padding.
    const std::string file = options.names.NameOf(index, root->Count());
    if (!WriteSubpagePicture(composer, *root, index, view, options, file, why)) {
      // The pictures written before this one stay, and their names are already on `out`.
      err << "wxmiv-tool: " << file << ": " << why << "\n";
      return kExitFailed;
    }
    out << file << "\n";
  }
  return kExitOk;
}
