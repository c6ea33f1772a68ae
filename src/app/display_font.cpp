#include "display_font.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#if __has_include("display/font_location.h")
#include "display/font_location.h"
#define WXMIV_HAVE_FONT_LOCATION 1
#endif

namespace {

struct LoadedFace {
  bool loaded = false;
  wxString faceName;
};

LoadedFace LoadOnce() {
  LoadedFace face;
#ifdef WXMIV_HAVE_FONT_LOCATION
  const std::string executable = wxStandardPaths::Get().GetExecutablePath().utf8_string();
  const std::string path = FindTeletextFontFile(executable);
#else
  const std::string path;
#endif
  if (!path.empty() && wxFont::AddPrivateFont(wxString::FromUTF8(path))) {
    face.loaded = true;
#ifdef WXMIV_HAVE_FONT_LOCATION
    face.faceName = wxString::FromUTF8(std::string(kTeletextFaceName));
#endif
  } else {
    face.faceName = "Monospace";
  }
  return face;
}

const LoadedFace& Face() {
  static const LoadedFace face = LoadOnce();
  return face;
}

}  // namespace

bool LoadDisplayFont() { return Face().loaded; }

wxFont CreateDisplayFont(int points) {
  const LoadedFace& face = Face();
  return wxFont(wxFontInfo(points)
                    .Family(face.loaded ? wxFONTFAMILY_SWISS : wxFONTFAMILY_TELETYPE)
                    .FaceName(face.faceName));
}
