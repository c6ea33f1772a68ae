// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette_names.h"

#include <wx/intl.h>

#include <algorithm>

#include "display/region_language.h"
#include "editor/editor_session.h"

namespace {

// The names of CLUTs 0 and 1, whose colours receivers do not let a page redefine.
const char* const kFixedNames[16] = {
    "black",       "red",      "green",      "yellow",      "blue",      "magenta",      "cyan",      "white",
    "transparent", "dark red", "dark green", "dark yellow", "dark blue", "dark magenta", "dark cyan", "grey"};

constexpr int kEntriesPerTable = 8;

}  // namespace

wxArrayString PaletteColourNames(const ColourTable& colours) {
  wxArrayString names;
  for (int i = 0; i < kColourTableSize; ++i) {
    const unsigned rgb = colours[static_cast<std::size_t>(i)];
    wxString name =
        wxString::Format("%d: CLUT %d entry %d (#%03X)", i, i / kEntriesPerTable, i % kEntriesPerTable, rgb);
    if (i < 16) name += " " + wxGetTranslation(kFixedNames[i]);
    names.Add(name);
  }
  return names;
}

wxColour ColourOf12Bits(std::uint16_t rgb) {
  // Each 4-bit channel spread over 8 bits: 0xF is full intensity.
  const auto channel = [rgb](int shift) { return static_cast<unsigned char>(((rgb >> shift) & 0xF) * 0x11); };
  return wxColour(channel(8), channel(4), channel(0));
}

std::uint16_t TwelveBitsOf(const wxColour& colour) {
  const auto nibble = [](unsigned char value) { return static_cast<unsigned>((value * 15 + 127) / 255); };
  return static_cast<std::uint16_t>(nibble(colour.Red()) << 8 | nibble(colour.Green()) << 4 |
                                    nibble(colour.Blue()));
}

ColourTable PaletteOf(const EditorSession& session) {
  ColourTable colours = DefaultColourTable();
  if (!session.HasPageSettings() && !session.HasMagazineSettings()) return colours;
  const EnhancementSettings settings =
      session.HasPageSettings() ? session.PageSettings() : session.MagazineSettings();
  std::copy(settings.colours.begin(), settings.colours.end(), colours.begin() + kRedefinableColours);
  return colours;
}

wxString DesignationName(int designation) {
  const int region = RegionOfDesignation(designation);
  const LanguageLabels* labels = LanguageLabelsForRegion(region);
  if (labels == nullptr) return wxString::Format(_("region %d, no character set"), region);
  return wxString::Format(
      _("region %d, %s"), region,
      wxGetTranslation((*labels)[static_cast<std::size_t>(LanguageOfDesignation(designation))]));
}
