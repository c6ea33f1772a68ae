// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_font.h"

#include <fontconfig/fontconfig.h>
#include <wx/stdpaths.h>

#include "display/font_location.h"
#include "raster/teletext_font.h"

namespace {

struct LoadedFace {
  bool loaded = false;
  wxString faceName;
  std::string path;
};

LoadedFace LoadOnce(const std::string& fontFile) {
  LoadedFace face;
  face.path = fontFile.empty()
                  ? FindTeletextFontFile(wxStandardPaths::Get().GetExecutablePath().utf8_string())
                  : fontFile;
  const std::string& path = face.path;
  // The face joins the fonts that fontconfig already knows, before the
  // toolkit's first font: the toolkit's own way builds a second whole
  // configuration, which doubles what the start costs there. A font that
  // cannot be loaded is not reported: the stand-in face shows.
  if (!path.empty() &&
      FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue) {
    face.loaded = true;
    face.faceName = wxString::FromUTF8(kTeletextFaceName);
  } else {
    face.faceName = "Monospace";
  }
  return face;
}

const LoadedFace& Face(const std::string& fontFile = std::string()) {
  static const LoadedFace face = LoadOnce(fontFile);
  return face;
}

}  // namespace

bool LoadDisplayFont(const std::string& fontFile) { return Face(fontFile).loaded; }

const TeletextFont& PageFont() {
  static TeletextFont font;
  static const bool opened = font.Open(Face().path);
  static_cast<void>(opened);
  return font;
}

wxFont CreateDisplayFont(int points) {
  const LoadedFace& face = Face();
  return wxFont(wxFontInfo(points)
                    .Family(face.loaded ? wxFONTFAMILY_SWISS : wxFONTFAMILY_TELETYPE)
                    .FaceName(face.faceName));
}
