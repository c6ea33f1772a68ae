// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_enhancements_dialog.h"

#include <wx/colordlg.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

#include "display/page_enhancements.h"
#include "editor/editor_session.h"
#include "palette_names.h"
#include "user_prompts.h"

namespace {

// Builds a dialog with one tab for the subpage's settings and one for the magazine's, and hands
// back what the user leaves in them. The constructor runs BuildPage once per tab, which stores the
// incoming settings in that tab's SettingsControls and creates the controls from them. Read goes
// the other way and needs BuildPage to have run, for it follows the control pointers. Redefinable
// colours live in `rgb`, with the buttons only showing them, so a colour changes through
// SetColour, which updates both. The session is only read: applying the result is left to the
// caller.
constexpr int kRemappings = 8;
constexpr int kColoursPerRow = 8;

// The position in this list is the remapping number itself: BuildPage selects by it and Read
// stores the selection, so the entries must stay in numeric order. Number 4, for example, reads
// "4: foreground CLUT 1, background CLUT 2".
wxArrayString RemappingNames() {
  // The CLUTs that the Level 1 colour codes take for the foreground and the background.
  static const int foreground[kRemappings] = {0, 0, 0, 1, 1, 2, 2, 2};
  static const int background[kRemappings] = {0, 1, 2, 1, 2, 1, 2, 3};
  wxArrayString names;
  for (int i = 0; i < kRemappings; ++i) {
    names.Add(
        wxString::Format(_("%d: foreground CLUT %d, background CLUT %d"), i, foreground[i], background[i]));
  }
  return names;
}

void ShowColour(wxButton* button, std::uint16_t rgb) {
  // Three digits with leading zeros, so that 0x00F reads #00F and each digit keeps its place as
  // red, green or blue.
  button->SetLabel(wxString::Format("#%03X", rgb));
  button->SetBackgroundColour(ColourOf12Bits(rgb));
  // The three 4-bit parts add up to 0 to 45, and the upper half counts as light. 0x888 gives 24
  // and takes black text; 0x777 gives 21 and takes white.
  const bool light = ((rgb >> 8) & 0xF) + ((rgb >> 4) & 0xF) + (rgb & 0xF) > 22;
  button->SetForegroundColour(light ? *wxBLACK : *wxWHITE);
}

}  // namespace

PageEnhancementsDialog::PageEnhancementsDialog(wxWindow* parent, const EditorSession& session)
    : wxDialog(parent, wxID_ANY, _("Page enhancements"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* book = new wxNotebook(this, wxID_ANY);
  book->AddPage(BuildPage(book, m_Page, _("This subpage has its own settings (X/28/0)"),
                          session.HasPageSettings(), session.PageSettings()),
                _("Page"));
  book->AddPage(BuildPage(book, m_Magazine, _("The magazine has settings for its pages (M/29/0)"),
                          session.HasMagazineSettings(), session.MagazineSettings()),
                _("Magazine"));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(book, 1, wxEXPAND | wxALL, FromDIP(8));
  sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(8));
  SetSizerAndFit(sizer);
}

// `present` sets only the check box. The other controls are filled from the settings either way,
// so the settings must hold usable values even for a packet that is absent.
wxWindow* PageEnhancementsDialog::BuildPage(wxWindow* parent, SettingsControls& c,
                                            const wxString& presentLabel, bool present,
                                            const EnhancementSettings& s) {
  auto* page = new wxPanel(parent);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  c.kept = s;
  c.present = new wxCheckBox(page, wxID_ANY, presentLabel);
  c.present->SetValue(present);
  sizer->Add(c.present, 0, wxALL, FromDIP(6));

  auto* grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(8));
  // The grid has two columns and fills them in order, so each row must add exactly two items; one
  // more or less would shift all the rows after it.
  const auto row = [&](const wxString& label, wxWindow* control) {
    grid->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(control, 1, wxEXPAND);
  };
  ColourTable table = DefaultColourTable();
  // The redefinable colours are entries 16 to 31 of the table, after an equal number of fixed
  // ones, so their count is also the offset at which they start. The two lists below then name the
  // colours as these settings define them.
  std::copy(s.colours.begin(), s.colours.end(), table.begin() + kRedefinableColours);
  const wxArrayString palette = PaletteColourNames(table);
  c.screenColour = new wxChoice(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, palette);
  // The list index is the colour number, which Read takes straight back from the selection.
  c.screenColour->SetSelection(s.screenColour);
  row(_("Default screen colour:"), c.screenColour);
  c.rowColour = new wxChoice(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, palette);
  c.rowColour->SetSelection(s.rowColour);
  row(_("Default row colour:"), c.rowColour);
  c.blackSubstitution = new wxCheckBox(page, wxID_ANY, _("Black backgrounds take the row colour"));
  c.blackSubstitution->SetValue(s.blackBackgroundSubstitution);
  row(_("Substitution:"), c.blackSubstitution);
  c.remapping = new wxChoice(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, RemappingNames());
  c.remapping->SetSelection(s.remapping);
  row(_("Colour table remapping:"), c.remapping);
  // Each designation with its name beside it, which follows the number.
  const auto designation = [&](const wxString& label, int value) {
    // The range of 0 to 127 also lets Read narrow the value to eight bits without loss.
    auto* spin = new wxSpinCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, 0, 127, value);
    auto* name = new wxStaticText(page, wxID_ANY, DesignationName(value));
    // The pointers are captured by value because these locals are gone when the event arrives.
    // Both controls are children of the same panel.
    spin->Bind(wxEVT_SPINCTRL,
               [spin, name](wxSpinEvent&) { name->SetLabel(DesignationName(spin->GetValue())); });
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    line->Add(name, 1, wxALIGN_CENTER_VERTICAL);
    // `row` takes a window, and this line is a sizer, so the two grid cells are added here by
    // hand.
    grid->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(line, 1, wxEXPAND);
    return spin;
  };
  c.defaultG0 = designation(_("Default G0 and G2 sets:"), s.defaultG0G2);
  c.secondG0 = designation(_("Second G0 set:"), s.secondG0);
  auto* panels = new wxBoxSizer(wxHORIZONTAL);
  c.leftPanel = new wxCheckBox(page, wxID_ANY, _("Left"));
  c.leftPanel->SetValue(s.leftPanel);
  c.rightPanel = new wxCheckBox(page, wxID_ANY, _("Right"));
  c.rightPanel->SetValue(s.rightPanel);
  c.panelsAtLevel25 = new wxCheckBox(page, wxID_ANY, _("At Level 2.5"));
  c.panelsAtLevel25->SetValue(s.sidePanelsAtLevel25);
  c.leftColumns = new wxSpinCtrl(page, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxSP_ARROW_KEYS, 0, 15, s.leftPanelColumns);
  for (wxWindow* w : {static_cast<wxWindow*>(c.leftPanel), static_cast<wxWindow*>(c.rightPanel),
                      static_cast<wxWindow*>(c.panelsAtLevel25)}) {
    panels->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
  }
  panels->Add(new wxStaticText(page, wxID_ANY, _("left columns:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
              FromDIP(4));
  panels->Add(c.leftColumns);
  grid->Add(new wxStaticText(page, wxID_ANY, _("Side panels:")), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(panels);
  sizer->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(6));

  auto* box = new wxStaticBoxSizer(wxVERTICAL, page, _("Redefinable colours of CLUTs 2 and 3"));
  box->Add(
      new wxStaticText(box->GetStaticBox(), wxID_ANY,
                       _("Receivers hold 12 bits a colour: the chosen colour is rounded to 4 bits of red, "
                         "green and blue.")),
      0, wxALL, FromDIP(4));
  auto* colours = new wxGridSizer(kColoursPerRow, FromDIP(2), FromDIP(2));
  for (int i = 0; i < kRedefinableColours; ++i) {
    auto* button = new wxButton(box->GetStaticBox(), wxID_ANY, wxEmptyString, wxDefaultPosition,
                                wxDefaultSize, wxBU_EXACTFIT);
    // Each CLUT has eight entries: i = 11 is colour 27, which is CLUT 3 entry 3.
    button->SetToolTip(wxString::Format(_("Colour %d: CLUT %d entry %d"), 16 + i, 2 + i / 8, i % 8));
    c.colours[static_cast<std::size_t>(i)] = button;
    // Read returns this copy and ChooseColour starts from it; the button's label and background
    // are never read back.
    c.rgb[static_cast<std::size_t>(i)] = s.colours[static_cast<std::size_t>(i)];
    ShowColour(button, s.colours[static_cast<std::size_t>(i)]);
    // `c` is captured by reference and must outlive the button. It does, being m_Page or
    // m_Magazine, a member of the dialog; a local SettingsControls would leave the handler with a
    // dangling reference.
    button->Bind(wxEVT_BUTTON, [this, &c, i](wxCommandEvent&) { ChooseColour(c, i); });
    colours->Add(button, 0, wxEXPAND);
  }
  box->Add(colours, 0, wxEXPAND | wxALL, FromDIP(4));
  sizer->Add(box, 0, wxEXPAND | wxALL, FromDIP(6));
  page->SetSizer(sizer);
  return page;
}

// An index out of range is ignored, and bits above the twelfth are dropped: 0x1ABC is stored and
// shown as 0xABC.
void PageEnhancementsDialog::SetColour(SettingsControls& controls, int index, std::uint16_t rgb) {
  if (index < 0 || index >= kRedefinableColours) return;
  controls.rgb[static_cast<std::size_t>(index)] = rgb & 0xFFF;
  ShowColour(controls.colours[static_cast<std::size_t>(index)], rgb & 0xFFF);
  // Choosing a colour is a change of the settings: the packet stays or comes.
  controls.present->SetValue(true);
}

void PageEnhancementsDialog::ChooseColour(SettingsControls& controls, int index) {
  wxColourData data;
  data.SetColour(ColourOf12Bits(controls.rgb[static_cast<std::size_t>(index)]));
  wxColourDialog dialog(this, &data);
  // Cancelling leaves before SetColour, so neither the colour nor the packet's check box changes.
  // Accepting ticks the box even when the colour is the same as before.
  if (ShowModalDialog(dialog) != wxID_OK) return;
  SetColour(controls, index, TwelveBitsOf(dialog.GetColourData().GetColour()));
}

// An unticked box wins over whatever the other controls hold.
std::optional<EnhancementSettings> PageEnhancementsDialog::Read(const SettingsControls& c) {
  if (!c.present->GetValue()) return std::nullopt;
  // Starting from a fresh EnhancementSettings would reset the fields that have no control.
  EnhancementSettings s = c.kept;
  // A list with nothing selected returns -1, which the cast alone would turn into 255; the floor
  // makes it 0.
  s.screenColour = static_cast<std::uint8_t>(std::max(0, c.screenColour->GetSelection()));
  s.rowColour = static_cast<std::uint8_t>(std::max(0, c.rowColour->GetSelection()));
  s.blackBackgroundSubstitution = c.blackSubstitution->GetValue();
  s.remapping = static_cast<std::uint8_t>(std::max(0, c.remapping->GetSelection()));
  s.defaultG0G2 = static_cast<std::uint8_t>(c.defaultG0->GetValue());
  s.secondG0 = static_cast<std::uint8_t>(c.secondG0->GetValue());
  s.leftPanel = c.leftPanel->GetValue();
  s.rightPanel = c.rightPanel->GetValue();
  s.sidePanelsAtLevel25 = c.panelsAtLevel25->GetValue();
  s.leftPanelColumns = static_cast<std::uint8_t>(c.leftColumns->GetValue());
  s.colours = c.rgb;
  return s;
}
