// SPDX-License-Identifier: GPL-3.0-or-later
#include "display_font.h"

#include <wx/log.h>
#include <wx/stdpaths.h>

#include "display/font_location.h"
#include "raster/teletext_font.h"

namespace {

// Finds the font file, registers it with the toolkit and keeps the outcome for the whole run. The
// toolkit fonts and the FreeType font both start from this one result, so they agree on the file.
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
  // A font that cannot be loaded is not reported: the stand-in face shows.
  wxLogNull quiet;
  if (!path.empty() && wxFont::AddPrivateFont(wxString::FromUTF8(path))) {
    face.loaded = true;
    face.faceName = wxString::FromUTF8(kTeletextFaceName);
  } else {
    face.faceName = "Monospace";
  }
  return face;
}

const LoadedFace& Face(const std::string& fontFile = std::string()) {
  // Only the first call's fontFile counts. LoadDisplayFont with a file of its own must therefore
  // run before PageFont or CreateDisplayFont, which pass an empty name.
  static const LoadedFace face = LoadOnce(fontFile);
  return face;
}

}  // namespace

bool LoadDisplayFont(const std::string& fontFile) { return Face(fontFile).loaded; }

const TeletextFont& PageFont() {
  static TeletextFont font;
  // The path is kept even when the toolkit refused the file, so FreeType still tries it.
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
