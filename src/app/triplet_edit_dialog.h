// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that makes or changes one X/26 triplet: its kind with the
// controls that fit it (a row, a column, a colour of the palette, a letter
// written through the G2 set or a diacritical mark), and the raw address,
// mode and data, which stay editable for any triplet and follow the other
// controls as these follow them.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

#include "display/page_enhancements.h"
#include "display/triplet_characters.h"
#include "page/packet_triplets.h"
#include "page/triplet_list_edit.h"

// One of the page's objects, as an invocation may name it.
struct ObjectChoice {
  int number = 0;  // from 1
  ObjectKind kind = ObjectKind::Active;
  ObjectPlace place;  // where its definition stands
};

class TripletEditDialog : public wxDialog {
 public:
  // `sets` are those the page shows its triplets' letters in, `colours` its palette.
  // `objects` are those an invocation may name.
  TripletEditDialog(wxWindow* parent, const wxString& title, const Triplet& triplet,
                    const TripletCharacterSets& sets, const ColourTable& colours,
                    std::vector<ObjectChoice> objects = {});

  // The triplet as the raw fields hold it.
  Triplet Value() const;

  // The controls, for the window's tests.
  wxChoice* KindChoice() const { return m_Kind; }
  wxSpinCtrl* RowSpin() const { return m_Row; }
  wxSpinCtrl* ColumnSpin() const { return m_Column; }
  wxChoice* ColourChoice() const { return m_Colour; }
  wxTextCtrl* LetterText() const { return m_Letter; }
  wxChoice* ObjectChoiceControl() const { return m_Object; }
  wxChoice* FlashModeChoice() const { return m_FlashMode; }
  wxChoice* FlashRateChoice() const { return m_FlashRate; }
  // Double height, boxed, conceal, invert, underline, double width.
  const std::vector<wxCheckBox*>& AttributeChecks() const { return m_Attributes; }
  wxSpinCtrl* AddressSpin() const { return m_Address; }
  wxSpinCtrl* ModeSpin() const { return m_Mode; }
  wxSpinCtrl* DataSpin() const { return m_Data; }

 private:
  // The raw fields from the kind's controls, and those from the raw fields.
  void RawFromControls();
  void ControlsFromRaw();
  // The raw fields from the letter typed.
  void RawFromLetter();
  void EnableForKind();

  TripletCharacterSets m_Sets;
  std::vector<ObjectChoice> m_Objects;
  bool m_Updating = false;
  wxChoice* m_Kind = nullptr;
  wxSpinCtrl* m_Row = nullptr;
  wxSpinCtrl* m_Column = nullptr;
  wxChoice* m_Colour = nullptr;
  wxTextCtrl* m_Letter = nullptr;
  wxStaticText* m_LetterNote = nullptr;
  wxChoice* m_Object = nullptr;
  wxChoice* m_FlashMode = nullptr;
  wxChoice* m_FlashRate = nullptr;
  std::vector<wxCheckBox*> m_Attributes;
  wxSpinCtrl* m_Address = nullptr;
  wxSpinCtrl* m_Mode = nullptr;
  wxSpinCtrl* m_Data = nullptr;
};
