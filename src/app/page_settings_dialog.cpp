// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_settings_dialog.h"

#include <wx/intl.h>

#include <array>
#include <optional>
#include <ostream>

#include "locale_text.h"
#include "page/diagnostics.h"
#include "user_prompts.h"

namespace {

// The four coloured link fields start 40 pixels apart, so this width leaves 2 pixels between them:
// the first runs from 8 to 46 and the next starts at 48.
constexpr int kLinkFieldWidth = 38;

// The parent window owns the control and deletes it, so callers may drop the pointer, as the
// constructor does for its labels.
wxStaticText* Label(wxWindow* parent, const wxString& text, int x, int y, int width, const char* name) {
  return new wxStaticText(parent, wxNewId(), text, wxPoint(x, y), wxSize(width, 16), 0, name);
}

// The fields and the check boxes take the height that GTK gives them: less
// squashes them, and GTK warns about a check box given less.
wxTextCtrl* Field(wxWindow* parent, const wxString& text, int x, int y, int width, const char* name) {
  return new wxTextCtrl(parent, wxNewId(), text, wxPoint(x, y), wxSize(width, wxDefaultCoord), 0,
                        wxDefaultValidator, name);
}

wxCheckBox* Box(wxWindow* parent, const wxString& text, int y, int width, const char* name, int x = 192) {
  return new wxCheckBox(parent, wxNewId(), text, wxPoint(x, y), wxSize(width, wxDefaultCoord), 0,
                        wxDefaultValidator, name);
}

// The column of the control bits that a receiver acts on beyond the page's
// display: right of the first column of check boxes.
constexpr int kSecondBoxColumn = 352;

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
  CheckBoxC9InterruptedSequence = Box(this, _("C9 Interrupted Sequence"), 88, wxDefaultCoord,
                                      "ID_CHECKBOXC9InterruptedSequence", kSecondBoxColumn);
  CheckBoxC10InhibitDisplay = Box(this, _("C10 Inhibit Display"), 112, wxDefaultCoord,
                                  "ID_CHECKBOXC10InhibitDisplay", kSecondBoxColumn);
  CheckBoxC11MagazineSerial = Box(this, _("C11 Magazine Serial"), 136, wxDefaultCoord,
                                  "ID_CHECKBOXC11MagazineSerial", kSecondBoxColumn);
  // What each bit asks of a receiver, shown when the pointer rests on it.
  CheckBoxC4ErasePage->SetToolTip(_("The receiver clears the page it shows before it shows this one"));
  CheckBoxC5Newsflash->SetToolTip(_("A newsflash: its boxed text is shown inside the television picture"));
  CheckBoxC6Subtitle->SetToolTip(_("A subtitle: its boxed text is shown inside the television picture"));
  CheckBoxC7SuppressHeader->SetToolTip(_("The header row is not shown"));
  CheckBoxC8Update->SetToolTip(_("The page has changed since it was last sent"));
  CheckBoxC9InterruptedSequence->SetToolTip(_(
      "The page is sent out of the order of the page numbers: a receiver does not roll the header with it"));
  CheckBoxC10InhibitDisplay->SetToolTip(_("Rows 1 to 24 are not shown: the page carries data only"));
  CheckBoxC11MagazineSerial->SetToolTip(
      _("The service sends its magazines one after another (serial), not side by side (parallel)"));
  CheckBoxTransmitPage->SetToolTip(_("The inserter sends the page"));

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
  Label(this, _("Fifth"), 92, 240, 32, "ID_STATICTEXT6");
  TextCtrlFastextLink5 = Field(this, "8ff", 128, 240, kLinkFieldWidth, "ID_TEXTCTRLFASTEXTLINK5");
  const wxString linkMeanings[] = {
      _("The page that the red key shows"),    _("The page that the green key shows"),
      _("The page that the yellow key shows"), _("The page that the cyan key shows"),
      _("The page that the index key shows"),  _("The fifth link, which no key shows")};
  const std::array<wxTextCtrl*, 6> links = LinkFields();
  for (std::size_t i = 0; i < links.size(); ++i) links[i]->SetToolTip(linkMeanings[i]);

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

std::array<wxTextCtrl*, 6> PageSettingsDialog::LinkFields() const {
  return {TextCtrlFastextLink1, TextCtrlFastextLink2, TextCtrlFastextLink3,
          TextCtrlFastextLink4, TextCtrlFastextIndex, TextCtrlFastextLink5};
}

void PageSettingsDialog::OnOk(wxCommandEvent& event) {
  using Field = RefusedField::Field;
  using Fault = RefusedField::Fault;
  // A field left as the carousel filled it is kept whatever it holds, so
  // that OK never refuses what a page file brought in (a link of 0, say).
  const std::optional<RefusedField> refused = FirstRefusedField(GetProperties(), m_Filled);
  if (!refused) {
    event.Skip();
    return;
  }
  wxTextCtrl* field = nullptr;
  wxString message;
  switch (refused->field) {
    case Field::PageNumber:
      field = TextCtrlPageNumber;
      message =
          refused->fault == Fault::PageFF
              ? wxString::Format(_("The page number \"%s\" is page FF, which no receiver shows.\nType "
                                   "another page (100 to 8FE), or five digits for a page and its subpage."),
                                 field->GetValue())
              : wxString::Format(_("\"%s\" is not a page number.\nType three hexadecimal digits for a page "
                                   "(100 to 8FF), or five for a page and its subpage (10000 to 8FF99)."),
                                 field->GetValue());
      break;
    case Field::CycleTime:
      field = TextCtrlCycleTime;
      message = wxString::Format(_("\"%s\" is not a cycle time.\nType a whole number of seconds (Timed) or "
                                   "of cycles (Cycled), 1 or more."),
                                 field->GetValue());
      break;
    case Field::Link: {
      const wxString names[] = {_("The red link"),  _("The green link"), _("The yellow link"),
                                _("The cyan link"), _("The index link"), _("The fifth link")};
      field = LinkFields()[refused->link];
      const wxString& name = names[refused->link];
      message =
          refused->fault == Fault::PageFF
              ? wxString::Format(_("%s \"%s\" is page FF, which no receiver shows.\nType three "
                                   "hexadecimal digits for another page, or 8FF or nothing for no link."),
                                 name, field->GetValue())
              : wxString::Format(_("%s \"%s\" is not a page.\nType three hexadecimal digits for "
                                   "a page (100 to 8FF), or 8FF or nothing for no link."),
                                 name, field->GetValue());
      break;
    }
  }
  // The dialog stays open with the field ready for a new value.
  AskUser(message, _("Error"), wxOK | wxICON_ERROR);
  field->SetFocus();
  field->SelectAll();
}

PageSettingsDialog::~PageSettingsDialog() { Diag() << "PageSettingsDialog ~ Bye bye dialog....\n"; }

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
  CheckBoxC9InterruptedSequence->SetValue(p.interruptedSequence);
  CheckBoxC10InhibitDisplay->SetValue(p.inhibitDisplay);
  CheckBoxC11MagazineSerial->SetValue(p.magazineSerial);
  CheckBoxTransmitPage->SetValue(p.transmitPage);
  const std::array<wxTextCtrl*, 6> links = LinkFields();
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
  p.interruptedSequence = CheckBoxC9InterruptedSequence->GetValue();
  p.inhibitDisplay = CheckBoxC10InhibitDisplay->GetValue();
  p.magazineSerial = CheckBoxC11MagazineSerial->GetValue();
  p.transmitPage = CheckBoxTransmitPage->GetValue();
  const std::array<wxTextCtrl*, 6> links = LinkFields();
  for (std::size_t i = 0; i < p.links.size(); ++i) p.links[i] = text(links[i], m_Filled.links[i]);
  return p;
}
