// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_settings_dialog.h"

#include <wx/intl.h>

#include <ostream>

#include "locale_text.h"
#include "page/diagnostics.h"
#include "user_prompts.h"

namespace {

constexpr int kLinkFieldWidth = 38;

wxStaticText* Label(wxWindow* parent, const wxString& text, int x, int y, int width, const char* name) {
  return new wxStaticText(parent, wxNewId(), text, wxPoint(x, y), wxSize(width, 16), 0, name);
}

// The fields and the check boxes take the height that GTK gives them: less
// squashes them, and GTK warns about a check box given less.
wxTextCtrl* Field(wxWindow* parent, const wxString& text, int x, int y, int width, const char* name) {
  return new wxTextCtrl(parent, wxNewId(), text, wxPoint(x, y), wxSize(width, wxDefaultCoord), 0,
                        wxDefaultValidator, name);
}

wxCheckBox* Box(wxWindow* parent, const wxString& text, int y, int width, const char* name) {
  return new wxCheckBox(parent, wxNewId(), text, wxPoint(192, y), wxSize(width, wxDefaultCoord), 0,
                        wxDefaultValidator, name);
}

// Room kept between the controls and the dialog's right and bottom edges.
constexpr int kEdgeMargin = 4;

}  // namespace

PageSettingsDialog::PageSettingsDialog(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&) {
  Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
         "wxID_ANY");
  SetClientSize(wxSize(397, 278));
  // The controls stand at fixed places sized for a small dialog font; the
  // desktop's larger one would cut their labels short.
  SetFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS));

  Label(this, _("Page number"), 8, 16, 72, "ID_STATICTEXT4");
  TextCtrlPageNumber = Field(this, "10000", 88, 16, 56, "ID_TEXTCTRLPAGENUMBER");
  Label(this, _("Description"), 8, 48, 72, "ID_STATICTEXT3");
  TextCtrlDescription = Field(this, _("Text"), 88, 48, 304, "ID_TEXTCTRLDESCRIPTION");
  Label(this, _("Cycle time"), 8, 88, 72, "ID_STATICTEXT1");
  TextCtrlCycleTime = Field(this, "8", 88, 88, 72, "ID_TEXTCTRLCYCLETIME");

  const wxString modes[] = {_("Cycled"), _("Timed")};
  RadioBoxCycle = new wxRadioBox(this, wxNewId(), _("Mode"), wxPoint(0, 120), wxSize(88, 56), 2, modes, 1,
                                 wxRA_SPECIFY_COLS, wxDefaultValidator, "ID_RADIOBOXCYCLE");
  RadioBoxCycle->SetSelection(1);

  CheckBoxC4ErasePage = Box(this, _("C4 Erase Page"), 88, 150, "ID_CHECKBOXC4ERASEPAGE");
  CheckBoxC5Newsflash = Box(this, _("C5 Newsflash"), 112, 150, "ID_CHECKBOXC5Newsflash");
  CheckBoxC6Subtitle = Box(this, _("C6 Subtitle"), 136, 150, "ID_CHECKBOXC6Subtitle");
  CheckBoxC7SuppressHeader = Box(this, _("C7 Suppress Header"), 160, 150, "ID_CHECKBOXC7SuppressHeader");
  CheckBoxC8Update = Box(this, _("C8 Update"), 184, 150, "ID_CHECKBOXC8UPDATE");
  CheckBoxTransmitPage = Box(this, _("Transmit Page"), 208, 104, "ID_CHECKBOXTransmitPage");

  Label(this, _("Links:"), 8, 184, 32, "ID_STATICTEXT5");
  // The link fields carry the fastext colours of their keys. They are a
  // little wider than their 40-pixel spacing would suggest: GTK's entry
  // padding leaves too little room for three digits in 32 pixels.
  TextCtrlFastextLink1 = Field(this, "100", 8, 208, kLinkFieldWidth, "ID_TEXTCTRLFASTEXTLINK1");
  TextCtrlFastextLink1->SetBackgroundColour(wxColour(255, 174, 174));
  TextCtrlFastextLink2 = Field(this, "100", 48, 208, kLinkFieldWidth, "ID_TEXTCTRLFASTEXTLINK2");
  TextCtrlFastextLink2->SetBackgroundColour(wxColour(184, 249, 181));
  TextCtrlFastextLink3 = Field(this, "100", 88, 208, kLinkFieldWidth, "ID_TEXTCTRLFASTEXTLINK3");
  TextCtrlFastextLink3->SetBackgroundColour(wxColour(249, 253, 176));
  TextCtrlFastextLink4 = Field(this, "100", 128, 208, kLinkFieldWidth, "ID_TEXTCTRLFASTEXTLINK4");
  TextCtrlFastextLink4->SetBackgroundColour(wxColour(177, 249, 252));
  Label(this, _("Index"), 8, 240, 32, "ID_STATICTEXT2");
  TextCtrlFastextIndex = Field(this, "100", 48, 240, kLinkFieldWidth, "ID_TEXTCTRLFASTEXTINDEX");

  auto* ok = new wxButton(this, wxID_OK, _("OK"), wxPoint(184, 240), wxDefaultSize, 0, wxDefaultValidator,
                          "wxID_OK");
  // Shown when the pointer rests on the button: without a help provider, a
  // window's help text is never shown on GTK.
  ok->SetToolTip(_("Keep the current settings"));
  // Enter in a field accepts, as Escape cancels.
  ok->SetDefault();
  new wxButton(this, wxID_CANCEL, _("Cancel"), wxPoint(272, 240), wxDefaultSize, 0, wxDefaultValidator,
               "wxID_CANCEL");
  Bind(wxEVT_BUTTON, &PageSettingsDialog::OnOk, this, wxID_OK);
  Bind(wxEVT_SHOW, &PageSettingsDialog::OnShow, this);
}

void PageSettingsDialog::OnShow(wxShowEvent& event) {
  if (event.IsShown()) GiveControlsTheirSize();
  event.Skip();
}

void PageSettingsDialog::GiveControlsTheirSize() {
  wxSize reach = GetClientSize();
  for (wxWindow* control : GetChildren()) {
    // A text field's best size grows with the size it has on GTK, so it is
    // no measure of its need: the fields keep the height they were made with.
    if (dynamic_cast<wxTextCtrl*>(control) == nullptr) {
      control->InvalidateBestSize();
      wxSize size = control->GetSize();
      size.IncTo(control->GetBestSize());
      control->SetSize(size);
    }
    const wxRect rect = control->GetRect();
    reach.IncTo(wxSize(rect.GetRight() + 1 + kEdgeMargin, rect.GetBottom() + 1 + kEdgeMargin));
  }
  SetClientSize(reach);
}

void PageSettingsDialog::OnOk(wxCommandEvent& event) {
  const PageProperties p = GetProperties();
  int value = 0;
  // A field left as the carousel filled it is kept whatever it holds, so
  // that OK never refuses what a page file brought in (a link of 0, say).
  auto refused = [](const std::string& text, const std::string& filled, bool parsed) {
    return text != filled && !parsed;
  };
  wxTextCtrl* field = nullptr;
  wxString message;
  if (!ParsePageNumberText(p.pageNumber, value)) {
    field = TextCtrlPageNumber;
    message = wxString::Format(_("\"%s\" is not a page number.\nType three hexadecimal digits for a page "
                                 "(100 to 8FF), or five for a page and its subpage (10000 to 8FF99)."),
                               field->GetValue());
  } else if (refused(p.cycleTime, m_Filled.cycleTime, ParseCycleTimeText(p.cycleTime, value))) {
    field = TextCtrlCycleTime;
    message = wxString::Format(_("\"%s\" is not a cycle time.\nType a whole number of seconds (Timed) or "
                                 "of cycles (Cycled), 1 or more."),
                               field->GetValue());
  } else {
    wxTextCtrl* const links[] = {TextCtrlFastextLink1, TextCtrlFastextLink2, TextCtrlFastextLink3,
                                 TextCtrlFastextLink4, TextCtrlFastextIndex};
    const wxString names[] = {_("The red link"), _("The green link"), _("The yellow link"),
                              _("The cyan link"), _("The index link")};
    for (std::size_t i = 0; i < p.links.size() && field == nullptr; ++i) {
      if (!refused(p.links[i], m_Filled.links[i], ParseFastextLinkText(p.links[i], value))) continue;
      field = links[i];
      message = wxString::Format(_("%s \"%s\" is not a page.\nType three hexadecimal digits for "
                                   "a page (100 to 8FF), or 8FF or nothing for no link."),
                                 names[i], field->GetValue());
    }
  }
  if (field != nullptr) {
    // The dialog stays open with the field ready for a new value.
    AskUser(message, _("Error"), wxOK | wxICON_ERROR);
    field->SetFocus();
    field->SelectAll();
    return;
  }
  event.Skip();
}

PageSettingsDialog::~PageSettingsDialog() {
  Diag() << "PageSettingsDialog ~ Bye bye dialog....\n";
}

void PageSettingsDialog::SetProperties(const PageProperties& p) {
  m_Filled = p;
  TextCtrlPageNumber->SetValue(LocaleWide(p.pageNumber));
  TextCtrlDescription->SetValue(LocaleWide(p.description));
  TextCtrlCycleTime->SetValue(LocaleWide(p.cycleTime));
  RadioBoxCycle->SetSelection(p.cycled ? 0 : 1);
  CheckBoxC4ErasePage->SetValue(p.erasePage);
  CheckBoxC5Newsflash->SetValue(p.newsflash);
  CheckBoxC6Subtitle->SetValue(p.subtitle);
  CheckBoxC7SuppressHeader->SetValue(p.suppressHeader);
  CheckBoxC8Update->SetValue(p.update);
  CheckBoxTransmitPage->SetValue(p.transmitPage);
  wxTextCtrl* const links[] = {TextCtrlFastextLink1, TextCtrlFastextLink2, TextCtrlFastextLink3,
                               TextCtrlFastextLink4, TextCtrlFastextIndex};
  for (std::size_t i = 0; i < p.links.size(); ++i) links[i]->SetValue(LocaleWide(p.links[i]));
}

PageProperties PageSettingsDialog::GetProperties() const {
  // A text the locale cannot show appears changed in the field; unless the
  // user typed over it, the page keeps its own bytes.
  auto text = [](const wxTextCtrl* control, const std::string& filled) {
    return control->GetValue() == LocaleWide(filled) ? filled : LocaleNarrow(control->GetValue());
  };
  PageProperties p;
  p.pageNumber = text(TextCtrlPageNumber, m_Filled.pageNumber);
  p.description = text(TextCtrlDescription, m_Filled.description);
  p.cycleTime = text(TextCtrlCycleTime, m_Filled.cycleTime);
  p.cycled = RadioBoxCycle->GetSelection() == 0;
  p.erasePage = CheckBoxC4ErasePage->GetValue();
  p.newsflash = CheckBoxC5Newsflash->GetValue();
  p.subtitle = CheckBoxC6Subtitle->GetValue();
  p.suppressHeader = CheckBoxC7SuppressHeader->GetValue();
  p.update = CheckBoxC8Update->GetValue();
  p.transmitPage = CheckBoxTransmitPage->GetValue();
  const wxTextCtrl* const links[] = {TextCtrlFastextLink1, TextCtrlFastextLink2, TextCtrlFastextLink3,
                                     TextCtrlFastextLink4, TextCtrlFastextIndex};
  for (std::size_t i = 0; i < p.links.size(); ++i) p.links[i] = text(links[i], m_Filled.links[i]);
  return p;
}
