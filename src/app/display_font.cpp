#include "display_font.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "display/font_location.h"

namespace {

struct LoadedFace {
  bool loaded = false;
  wxString faceName;
};

LoadedFace LoadOnce() {
  LoadedFace face;
  const std::string executable = wxStandardPaths::Get().GetExecutablePath().utf8_string();
  const std::string path = FindTeletextFontFile(executable);
  if (!path.empty() && wxFont::AddPrivateFont(wxString::FromUTF8(path))) {
    face.loaded = true;
    face.faceName = wxString::FromUTF8(kTeletextFaceName);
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
