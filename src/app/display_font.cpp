// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_font.h"

#include <fontconfig/fontconfig.h>
#include <wx/stdpaths.h>

#include <future>
#include <memory>

#include "display/font_location.h"
#include "raster/teletext_font.h"

namespace {

// What the loading of the font file gives: whether the toolkit's fonts have
// the face, and the file opened through FreeType for the page.
struct LoadedFont {
  bool loaded = false;
  TeletextFont pageFont;
};

std::unique_ptr<LoadedFont> LoadFontFile(const std::string& path) {
  auto font = std::make_unique<LoadedFont>();
  // The face joins the fonts that fontconfig already knows, before the
  // toolkit's first font: the toolkit's own way builds a second whole
  // configuration, which doubles what the start costs there. A font that
  // cannot be loaded is not reported: the stand-in face shows.
  font->loaded = !path.empty() &&
                 FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue;
  font->pageFont.Open(path);
  return font;
}

// The load runs beside the making of the first window, which uses no font:
// fontconfig's first configuration is read while GTK builds the frame.
// Touched from the main thread only; the loading thread sees just its path.
struct FontLoad {
  bool started = false;
  std::future<std::unique_ptr<LoadedFont>> pending;
  std::unique_ptr<LoadedFont> font;
};

FontLoad& Load() {
  static FontLoad load;
  return load;
}

const LoadedFont& Font() {
  FontLoad& load = Load();
  if (!load.started) BeginLoadingDisplayFont();
  if (!load.font) load.font = load.pending.get();
  return *load.font;
}

}  // namespace

void BeginLoadingDisplayFont(const std::string& fontFile) {
  FontLoad& load = Load();
  if (load.started) return;
  load.started = true;
  std::string path = fontFile.empty()
                         ? FindTeletextFontFile(wxStandardPaths::Get().GetExecutablePath().utf8_string())
                         : fontFile;
  // Loaded here when no thread can be had.
  load.pending = std::async(std::launch::async | std::launch::deferred,
                            [path = std::move(path)] { return LoadFontFile(path); });
}

bool LoadDisplayFont(const std::string& fontFile) {
  BeginLoadingDisplayFont(fontFile);
  return Font().loaded;
}

const TeletextFont& PageFont() { return Font().pageFont; }

wxFont CreateDisplayFont(int points) {
  const bool loaded = Font().loaded;
  return wxFont(wxFontInfo(points)
                    .Family(loaded ? wxFONTFAMILY_SWISS : wxFONTFAMILY_TELETYPE)
                    .FaceName(loaded ? wxString::FromUTF8(kTeletextFaceName) : wxString("Monospace")));
}
