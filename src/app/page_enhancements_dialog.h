// SPDX-License-Identifier: GPL-3.0-or-later
// Presentation > Page enhancements: the settings of the page's X/28/0 packet
// and of the magazine's M/29/0 packet, each on a page of its own with a
// check that keeps or removes the packet: the default screen and row
// colours, black background colour substitution, the colour table
// remapping, the 16 redefinable colours of CLUTs 2 and 3 (12 bits each),
// the default and second G0 sets and the side panels.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/spinctrl.h>

#include <array>
#include <optional>

#include "page/enhancement_settings.h"

class EditorSession;

// The controls of one packet's settings.
struct SettingsControls {
  wxCheckBox* present = nullptr;
  wxChoice* screenColour = nullptr;
  wxChoice* rowColour = nullptr;
  wxCheckBox* blackSubstitution = nullptr;
  wxChoice* remapping = nullptr;
  std::array<wxButton*, kRedefinableColours> colours{};
  wxSpinCtrl* defaultG0 = nullptr;
  wxSpinCtrl* secondG0 = nullptr;
  wxCheckBox* leftPanel = nullptr;
  wxCheckBox* rightPanel = nullptr;
  wxCheckBox* panelsAtLevel25 = nullptr;
  wxSpinCtrl* leftColumns = nullptr;
  // What the controls do not show, kept as it was (the page function and coding).
  EnhancementSettings kept;
  std::array<std::uint16_t, kRedefinableColours> rgb{};
};

class PageEnhancementsDialog : public wxDialog {
 public:
  PageEnhancementsDialog(wxWindow* parent, const EditorSession& session);

  // The settings as the dialog holds them; nothing for a packet to be removed.
  std::optional<EnhancementSettings> Page() const { return Read(m_Page); }
  std::optional<EnhancementSettings> Magazine() const { return Read(m_Magazine); }

  SettingsControls& PageControls() { return m_Page; }
  SettingsControls& MagazineControls() { return m_Magazine; }
  // Redefinable colour `index` (0-15) of `controls` set to `rgb` (0xRGB), as
  // the colour chooser sets it.
  void SetColour(SettingsControls& controls, int index, std::uint16_t rgb);

 private:
  wxWindow* BuildPage(wxWindow* parent, SettingsControls& controls, const wxString& presentLabel,
                      bool present, const EnhancementSettings& settings);
  void ChooseColour(SettingsControls& controls, int index);
  static std::optional<EnhancementSettings> Read(const SettingsControls& controls);

  SettingsControls m_Page;
  SettingsControls m_Magazine;
};
