// SPDX-License-Identifier: GPL-3.0-or-later
#include "triplet_edit_dialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <iterator>
#include <utility>

#include "page/teletext_codes.h"
#include "palette_names.h"

namespace {

// What the data bits of a kind hold, which says the control that edits them.
enum class DataHolds { Nothing, Column, Colour, Letter, Object, Flash, Attributes };

// One row of the table that drives the dialog. Row and column addresses give the same mode number
// different meanings, so rowAddress and mode together identify a kind.
struct KindOfTriplet {
  const char* name;
  bool rowAddress;  // addresses 40-63 name a row, 0-39 a column
  int mode;
  DataHolds data;
  // The address names a row (or a column) rather than holding bits of
  // the data's own, as an object's place does.
  bool addressIsPlace = true;
};

// The kinds the dialog offers; a triplet of none of them is "Other".
const KindOfTriplet kKinds[] = {
    {"Set active position", true, kSetActivePosition, DataHolds::Column},
    {"Full row colour", true, kFullRowColour, DataHolds::Colour},
    {"Full screen colour", true, kFullScreenColour, DataHolds::Colour},
    {"Origin modifier", true, kOriginModifier, DataHolds::Column},
    {"Invoke active object", true, kActiveObjectInvocation, DataHolds::Object, false},
    {"Invoke adaptive object", true, kAdaptiveObjectInvocation, DataHolds::Object, false},
    {"Invoke passive object", true, kPassiveObjectInvocation, DataHolds::Object, false},
    {"Define active object", true, kActiveObjectDefinition, DataHolds::Nothing, false},
    {"Define adaptive object", true, kAdaptiveObjectDefinition, DataHolds::Nothing, false},
    {"Define passive object", true, kPassiveObjectDefinition, DataHolds::Nothing, false},
    {"Termination marker", true, kTerminationMarker, DataHolds::Nothing, false},
    {"Foreground colour", false, kForegroundColour, DataHolds::Colour},
    {"Background colour", false, kBackgroundColour, DataHolds::Colour},
    {"G2 character", false, kG2Character, DataHolds::Letter},
    {"Letter with diacritical mark", false, kG0WithoutDiacritic, DataHolds::Letter},
    {"G0 character", false, kG0Character, DataHolds::Letter},
    {"G3 character", false, kG3CharacterLevel25, DataHolds::Nothing},
    {"Block mosaic", false, kG1Character, DataHolds::Nothing},
    {"Flash", false, kAdditionalFlashFunctions, DataHolds::Flash},
    {"Display attributes", false, kDisplayAttributes, DataHolds::Attributes},
};
constexpr int kKindCount = static_cast<int>(std::size(kKinds));
// The index of the "Other" item, which the constructor appends after the items of kKinds. It is no
// valid index into kKinds, so look-ups there test for kind < kKindCount first.
constexpr int kOtherKind = kKindCount;
// The index of "Letter with diacritical mark" in kKinds; it must follow when rows are added or
// moved above that one.
constexpr int kDiacriticKind = 14;
// Modes from kG0WithoutDiacritic up to this one all count as the one diacritic kind.
constexpr int kLastDiacriticMode = 0x1F;
constexpr int kRowColourBits = 0x1F;  // the colour; the bits above say how far it reaches
// Flash data holds the mode in bits 0-1 and the rate in bits 2-4: 0x09 is mode 1 with rate 2,
// "normal flash" at "fast, phase 2".
constexpr int kFlashModeBits = 0x03;
constexpr int kFlashRateShift = 2;
constexpr int kFlashRateBits = 0x1C;
// Runs parallel to kAttributeNames: the check box made from name i edits bit i of this list, so
// both must keep one order.
const int kAttributeBits[] = {kDoubleHeightBit, kBoxingBit,    kConcealBit,
                              kInvertBit,       kUnderlineBit, kDoubleWidthBit};
const char* const kAttributeNames[] = {"Double height", "Boxed",     "Conceal",
                                       "Invert",        "Underline", "Double width"};

// Gives the index in kKinds, which is also the item of m_Kind, or kOtherKind when no row fits.
int KindOf(const Triplet& t) {
  const bool row = t.address >= kFirstRowAddress;
  // Tested before the table, which lists just the first mode of the diacritic range. The test is
  // limited to column addresses, because the same modes on a row address mean other things.
  if (!row && t.mode >= kG0WithoutDiacritic && t.mode <= kLastDiacriticMode) return kDiacriticKind;
  for (int i = 0; i < kKindCount; ++i) {
    if (kKinds[i].rowAddress == row && kKinds[i].mode == t.mode) return i;
  }
  return kOtherKind;
}

// The control starts at `low` and belongs to `parent`, which destroys it.
wxSpinCtrl* Spin(wxWindow* parent, int low, int high) {
  auto* spin = new wxSpinCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxSP_ARROW_KEYS, low, high, low);
  return spin;
}

}  // namespace

// Builds the controls, fills the raw fields from `triplet`, derives the other controls from them
// and binds the events last. From then on the raw address, mode and data are the one state of the
// dialog: an edit elsewhere is turned into raw values first, and the other controls are then read
// back from those.
TripletEditDialog::TripletEditDialog(wxWindow* parent, const wxString& title, const Triplet& triplet,
                                     const TripletCharacterSets& sets, const ColourTable& colours,
                                     std::vector<ObjectChoice> objects)
    : wxDialog(parent, wxID_ANY, title), m_Sets(sets), m_Objects(std::move(objects)) {
  auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(8));
  // Fills the left cell of a grid row; the control added next takes the right cell, so each label
  // call must come just before its control's Add.
  const auto label = [&](const wxString& text) {
    grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
  };
  wxArrayString kinds;
  // The items follow kKinds, so a selection is an index into the table.
  for (const KindOfTriplet& kind : kKinds) kinds.Add(wxGetTranslation(kind.name));
  kinds.Add(_("Other (raw address, mode and data)"));
  m_Kind = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, kinds);
  label(_("Kind:"));
  grid->Add(m_Kind, 1, wxEXPAND);
  m_Row = Spin(this, 1, 24);
  label(_("Row:"));
  grid->Add(m_Row);
  m_Column = Spin(this, 0, 39);
  label(_("Column:"));
  grid->Add(m_Column);
  // The item's position is stored as the colour number in the data's low five bits, so the names
  // must come in the order of those numbers.
  m_Colour = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, PaletteColourNames(colours));
  label(_("Colour:"));
  grid->Add(m_Colour, 1, wxEXPAND);
  m_Letter = new wxTextCtrl(this, wxID_ANY);
  m_Letter->SetMaxLength(1);
  label(_("Letter:"));
  auto* letterRow = new wxBoxSizer(wxHORIZONTAL);
  letterRow->Add(m_Letter, 0, wxALIGN_CENTER_VERTICAL);
  m_LetterNote = new wxStaticText(this, wxID_ANY, wxEmptyString);
  letterRow->Add(m_LetterNote, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(8));
  grid->Add(letterRow, 1, wxEXPAND);
  wxArrayString objectNames;
  // Indexed by the numeric value of the object's kind, so the order must match that enumeration.
  static const char* const kKindNames[3] = {"active", "adaptive", "passive"};
  for (const ObjectChoice& object : m_Objects) {
    // Item i stands for m_Objects[i], which RawFromControls and ControlsFromRaw rely on.
    objectNames.Add(
        wxString::Format(_("Object %d (%s)"), object.number, kKindNames[static_cast<int>(object.kind)]));
  }
  m_Object = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, objectNames);
  label(_("Object:"));
  grid->Add(m_Object, 1, wxEXPAND);
  // The positions in both flash lists are the stored values. The two mode bits have a name for
  // each value; the three rate bits reach 7, but the list ends at 5.
  const wxString flashModes[] = {_("steady"), _("normal flash"), _("flash in the inverted phase"),
                                 _("flash to the adjacent CLUT")};
  const wxString flashRates[] = {_("slow"),          _("fast, phase 1"),       _("fast, phase 2"),
                                 _("fast, phase 3"), _("fast, phases rising"), _("fast, phases falling")};
  auto* flash = new wxBoxSizer(wxHORIZONTAL);
  m_FlashMode = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 4, flashModes);
  m_FlashRate = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 6, flashRates);
  flash->Add(m_FlashMode, 1, wxRIGHT, FromDIP(4));
  flash->Add(m_FlashRate, 1);
  label(_("Flash:"));
  grid->Add(flash, 1, wxEXPAND);
  auto* attributes = new wxGridSizer(3, FromDIP(2), FromDIP(6));
  for (const char* name : kAttributeNames) {
    m_Attributes.push_back(new wxCheckBox(this, wxID_ANY, wxGetTranslation(name)));
    attributes->Add(m_Attributes.back());
  }
  label(_("Attributes:"));
  grid->Add(attributes, 1, wxEXPAND);
  grid->AddGrowableCol(1);

  auto* raw = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Raw triplet"));
  // The ranges are those of 6, 5 and 7 bits, so Value can narrow each number to a byte without
  // loss.
  m_Address = Spin(raw->GetStaticBox(), 0, 63);
  m_Mode = Spin(raw->GetStaticBox(), 0, 31);
  m_Data = Spin(raw->GetStaticBox(), 0, 127);
  for (const auto& [text, spin] :
       {std::pair{_("Address"), m_Address}, {_("Mode"), m_Mode}, {_("Data"), m_Data}}) {
    raw->Add(new wxStaticText(raw->GetStaticBox(), wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
             FromDIP(6));
    raw->Add(spin, 0, wxLEFT, FromDIP(4));
  }

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(grid, 0, wxEXPAND | wxALL, FromDIP(10));
  sizer->Add(raw, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
  sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
  SetSizerAndFit(sizer);

  // Set before the handlers are bound, so that ControlsFromRaw first runs with all three values in
  // place.
  m_Address->SetValue(triplet.address);
  m_Mode->SetValue(triplet.mode);
  m_Data->SetValue(triplet.data);
  ControlsFromRaw();

  // The controls of meaning write the raw fields, the raw fields refresh those controls, and the
  // letter has a path of its own because one character decides both mode and data.
  m_Kind->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { RawFromControls(); });
  m_Colour->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { RawFromControls(); });
  m_Object->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { RawFromControls(); });
  for (wxChoice* choice : {m_FlashMode, m_FlashRate})
    choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { RawFromControls(); });
  for (wxCheckBox* check : m_Attributes)
    check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { RawFromControls(); });
  for (wxSpinCtrl* spin : {m_Row, m_Column})
    spin->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { RawFromControls(); });
  for (wxSpinCtrl* spin : {m_Address, m_Mode, m_Data})
    spin->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { ControlsFromRaw(); });
  m_Letter->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { RawFromLetter(); });
}

// Reads the raw fields alone, so a triplet of kind "Other" comes back just as it was entered.
Triplet TripletEditDialog::Value() const {
  return Triplet{static_cast<std::uint8_t>(m_Address->GetValue()),
                 static_cast<std::uint8_t>(m_Mode->GetValue()),
                 static_cast<std::uint8_t>(m_Data->GetValue())};
}

// Builds address, mode and data from the selected kind and its controls, writes them to the raw
// fields and lets ControlsFromRaw show the result. Does nothing while another update is running.
void TripletEditDialog::RawFromControls() {
  if (m_Updating) return;
  const int kind = m_Kind->GetSelection();
  // "Other" has no row in kKinds: the raw values stay as they are, and just the enabled state of
  // the controls changes.
  if (kind < 0 || kind >= kKindCount) {
    EnableForKind();
    return;
  }
  const KindOfTriplet& k = kKinds[kind];
  int mode = k.mode;
  // A diacritic's mode says which mark it is. It is kept when already in the range, as the table's
  // mode would drop the mark.
  if (kind == kDiacriticKind && m_Mode->GetValue() > kG0WithoutDiacritic &&
      m_Mode->GetValue() <= kLastDiacriticMode)
    mode = m_Mode->GetValue();
  // Another kind starts from data of nothing: the old bits mean something else there.
  const bool sameKind = kind == KindOf(Value());
  int data = sameKind ? m_Data->GetValue() : 0;
  // After a change of kind, the column and colour controls are still used, while flash and
  // attributes start from 0. Within a kind, each control edits its own bits.
  switch (sameKind || k.data == DataHolds::Column || k.data == DataHolds::Colour ? k.data
                                                                                 : DataHolds::Nothing) {
    case DataHolds::Column: data = m_Column->GetValue(); break;
    // Keeps the bits above the colour: data 0x65 with colour 7 selected becomes 0x67. The max
    // turns "no selection", which is -1, into 0; otherwise it would set every bit.
    case DataHolds::Colour: data = (data & ~kRowColourBits) | std::max(0, m_Colour->GetSelection()); break;
    case DataHolds::Flash:
      // Clears bits 0-4 and keeps the two above: old data 0x60 with mode 1 and rate 2 gives 0x60 |
      // 1 | 8 = 0x69.
      data = (data & ~(kFlashModeBits | kFlashRateBits)) | std::max(0, m_FlashMode->GetSelection()) |
             std::max(0, m_FlashRate->GetSelection()) << kFlashRateShift;
      break;
    case DataHolds::Attributes:
      for (std::size_t i = 0; i < m_Attributes.size(); ++i) {
        data = m_Attributes[i]->GetValue() ? data | kAttributeBits[i] : data & ~kAttributeBits[i];
      }
      break;
    // An object also decides the address, so it is handled after the switch; letters are entered
    // through RawFromLetter.
    case DataHolds::Object:
    case DataHolds::Letter:
    case DataHolds::Nothing: break;
  }
  int address = !k.addressIsPlace ? m_Address->GetValue()
                : k.rowAddress    ? AddressOfRow(m_Row->GetValue())
                                  : m_Column->GetValue();
  // Coming from a column kind, the raw address can be below the row addresses. It is raised, since
  // KindOf would otherwise read the triplet as a column kind again.
  if (!k.addressIsPlace && address < kFirstRowAddress) address = kFirstRowAddress;
  if (k.data == DataHolds::Object) {
    const int object = m_Object->GetSelection();
    // With nothing selected, as when the triplet names no object of the list, the address and data
    // worked out above stand.
    if (object >= 0 && object < static_cast<int>(m_Objects.size())) {
      // A local object: the source bits of address 40, the place of its definition.
      const Triplet named = NamingPlace(Triplet{kFirstRowAddress, static_cast<std::uint8_t>(mode), 0},
                                        m_Objects[static_cast<std::size_t>(object)].place);
      address = named.address;
      data = named.data;
    }
  }
  m_Address->SetValue(address);
  m_Mode->SetValue(mode);
  m_Data->SetValue(data);
  // Reading the raw values back brings the kind, the other controls and their enabled state in
  // line with what was just written.
  ControlsFromRaw();
}

// Shows the raw triplet in all the other controls. m_Updating is set meanwhile, so that a handler
// set off by these changes returns at once instead of writing the raw fields.
void TripletEditDialog::ControlsFromRaw() {
  if (m_Updating) return;
  m_Updating = true;
  const Triplet t = Value();
  const int kind = KindOf(t);
  m_Kind->SetSelection(kind);
  // A row address can leave m_Column to the data, as in "Set active position"; a column address
  // leaves m_Row as it was.
  if (t.address >= kFirstRowAddress) {
    m_Row->SetValue(RowOfAddress(t.address));
    // The data can reach 127 but the column control ends at 39. Just the display is capped: the
    // raw value stays until a control is edited.
    if (kind < kKindCount && kKinds[kind].data == DataHolds::Column)
      m_Column->SetValue(std::min<int>(t.data, 39));
  } else {
    m_Column->SetValue(t.address);
  }
  m_Colour->SetSelection(t.data & kRowColourBits);
  int named = wxNOT_FOUND;
  // An object counts as selected when both packet and index of its place match. Otherwise the
  // choice is cleared, so that it names no wrong object.
  if (IsLocalObjectInvocation(t)) {
    const ObjectPlace place = PlaceNamedBy(t);
    for (std::size_t i = 0; i < m_Objects.size(); ++i) {
      if (m_Objects[i].place.packet == place.packet && m_Objects[i].place.index == place.index)
        named = static_cast<int>(i);
    }
  }
  m_Object->SetSelection(named);
  m_FlashMode->SetSelection(t.data & kFlashModeBits);
  const int rate = (t.data & kFlashRateBits) >> kFlashRateShift;
  // Rates 6 and 7 have no item, so they show as no selection.
  m_FlashRate->SetSelection(rate < static_cast<int>(m_FlashRate->GetCount()) ? rate : wxNOT_FOUND);
  for (std::size_t i = 0; i < m_Attributes.size(); ++i)
    m_Attributes[i]->SetValue((t.data & kAttributeBits[i]) != 0);
  // The same data bits mean something else in the other kinds, so a character is looked up for
  // letter kinds alone; 0 leaves the field empty.
  const char32_t shown = kind < kKindCount && kKinds[kind].data == DataHolds::Letter
                             ? TripletCharacter(m_Sets, t.mode, t.data)
                             : 0;
  const wxString letter = shown != 0 ? wxString(wxUniChar(static_cast<wxUint32>(shown))) : wxString();
  // ChangeValue sends no text event, so RawFromLetter is not run by it. Text that already matches
  // is left alone while the user types.
  if (m_Letter->GetValue() != letter) m_Letter->ChangeValue(letter);
  m_LetterNote->SetLabel(kind < kKindCount && kKinds[kind].data == DataHolds::Letter
                             ? _("a letter the page's set lacks")
                             : wxString());
  // Reads the selection of m_Kind, so it must come after that was set.
  EnableForKind();
  m_Updating = false;
}

// Finds the mode and data that give the typed character from the page's sets. An emptied field, or
// a character that cannot be planned, leaves the raw values unchanged; the latter is explained in
// the note.
void TripletEditDialog::RawFromLetter() {
  if (m_Updating) return;
  const wxString text = m_Letter->GetValue();
  if (text.empty()) return;
  EnhancedLetter letter;
  const auto character = static_cast<char32_t>(text[0].GetValue());
  if (!PlanEnhancedLetter(character, m_Sets, letter)) {
    m_LetterNote->SetLabel(_("the page's set shows it, or no set can"));
    return;
  }
  // Holds off the handlers until all three values are set, so that no half-changed triplet is
  // shown.
  m_Updating = true;
  // Letters need a column address; a row address is replaced by the column shown, and a column
  // address stays.
  if (m_Address->GetValue() >= kFirstRowAddress) m_Address->SetValue(m_Column->GetValue());
  m_Mode->SetValue(letter.mode);
  m_Data->SetValue(letter.data);
  // Must be cleared first, as ControlsFromRaw returns at once while it is set. The call may also
  // move the kind, for instance to the diacritic one when the letter's mode lies in that range.
  m_Updating = false;
  ControlsFromRaw();
}

// Enables the controls that have a meaning for the selected kind and changes no values. The kind
// and the raw fields are never disabled, so "Other" can be edited and left again.
void TripletEditDialog::EnableForKind() {
  const int kind = m_Kind->GetSelection();
  const bool known = kind >= 0 && kind < kKindCount;
  const DataHolds data = known ? kKinds[kind].data : DataHolds::Nothing;
  const bool row = known && kKinds[kind].rowAddress;
  const bool place = known && kKinds[kind].addressIsPlace;
  m_Row->Enable(row && place);
  // The column is either the address of a column kind or the data of a row kind: "Set active
  // position" enables both row and column.
  m_Column->Enable(known && ((!row && place) || data == DataHolds::Column));
  m_Object->Enable(data == DataHolds::Object && !m_Objects.empty());
  m_FlashMode->Enable(data == DataHolds::Flash);
  m_FlashRate->Enable(data == DataHolds::Flash);
  for (wxCheckBox* check : m_Attributes) check->Enable(data == DataHolds::Attributes);
  m_Colour->Enable(data == DataHolds::Colour);
  m_Letter->Enable(data == DataHolds::Letter);
}
