// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog in which the user sets a carousel's transmission properties:
// page number, description, cycle time and mode, the page's control bits C4
// to C11 and its six fastext links.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>

#include "page/page_properties.h"

class PageSettingsDialog : public wxDialog {
 public:
  // The id, position and size are not used: the controls stand at fixed places.
  PageSettingsDialog(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
  ~PageSettingsDialog() override;

  // Fills every control from `properties`.
  void SetProperties(const PageProperties& properties);
  // What the controls hold now. A text field left as it was filled gives back
  // the page's own bytes, also where the locale could not show them.
  PageProperties GetProperties() const;

  wxTextCtrl* TextCtrlPageNumber;
  wxTextCtrl* TextCtrlDescription;
  wxTextCtrl* TextCtrlCycleTime;
  wxRadioBox* RadioBoxCycle;
  wxCheckBox* CheckBoxC4ErasePage;
  wxCheckBox* CheckBoxC5Newsflash;
  wxCheckBox* CheckBoxC6Subtitle;
  wxCheckBox* CheckBoxC7SuppressHeader;
  wxCheckBox* CheckBoxC8Update;
  wxCheckBox* CheckBoxC9InterruptedSequence;
  wxCheckBox* CheckBoxC10InhibitDisplay;
  wxCheckBox* CheckBoxC11MagazineSerial;
  wxCheckBox* CheckBoxTransmitPage;
  wxTextCtrl* TextCtrlFastextLink1;
  wxTextCtrl* TextCtrlFastextLink2;
  wxTextCtrl* TextCtrlFastextLink3;
  wxTextCtrl* TextCtrlFastextLink4;
  wxTextCtrl* TextCtrlFastextIndex;
  // The fifth link, which no key shows.
  wxTextCtrl* TextCtrlFastextLink5;

 private:
  // OK closes the dialog only when a receiver can use the page number, the
  // cycle time and the links; else it says which field it cannot use, and why.
  void OnOk(wxCommandEvent& event);
  // The controls stand at the layout's places, each at least as large as
  // GTK needs for its label in the dialog's font and the desktop's theme,
  // and the dialog holds them all. GTK measures a label in the dialog's
  // font only once it has shown the dialog.
  void OnShow(wxShowEvent& event);
  void GiveControlsTheirSize();
  // The link fields in the order of PageProperties::links.
  std::array<wxTextCtrl*, 6> LinkFields() const;

  // The page's bytes and their wide form, as each text field was last filled.
  PageProperties m_Filled;
};
