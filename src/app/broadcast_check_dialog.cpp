// SPDX-License-Identifier: GPL-3.0-or-later
#include "broadcast_check_dialog.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include <algorithm>
#include <utility>

#include "editor/editor_session.h"

namespace {

// Shows the findings of the session's broadcast check in a list beside the main window. Recheck
// takes a fresh set of findings and rebuilds the list with one item for each, at the same index,
// so a selected item's index leads straight to its entry in m_Findings. Selecting an item writes
// its full line into the detail text and hands the finding to the m_Show callback. Closing only
// hides the window, and coming back to it while it is shown runs Recheck again. The column numbers
// below must keep the order in which the constructor appends the columns.
enum Column { kKindColumn, kSubpageColumn, kRowColumn, kColumnsColumn, kProblemColumn };

// A negative value stands for "no such place" and gives an empty cell; 0 is a real row or column
// and is printed.
wxString Number(int value) { return value >= 0 ? wxString::Format("%d", value) : wxString(); }

// Columns 3 to 7 give "3-7", 5 to 5 gives just "5", and a negative first column leaves the cell
// empty.
wxString ColumnsText(const BroadcastFinding& finding) {
  if (finding.firstColumn < 0) return wxString();
  if (finding.lastColumn <= finding.firstColumn) return Number(finding.firstColumn);
  return wxString::Format("%d-%d", finding.firstColumn, finding.lastColumn);
}

// Beside the main window, to its right or below it, where the display has
// room, so that the page stays in sight; over its middle otherwise.
void PlaceBeside(wxWindow& window, const wxWindow& parent) {
  const wxRect frame = parent.GetScreenRect();
  const int display = wxDisplay::GetFromWindow(&parent);
  // A parent that is on no display gives wxNOT_FOUND, which is negative and no valid index, so the
  // first display stands in.
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0U : static_cast<unsigned>(display)).GetClientArea();
  const wxSize size = window.GetSize();
  // The right side is tried first: a frame ending at 1000 and a window 700 wide reach 1700, which
  // fits an area ending at 1920, so the window starts at 1001.
  if (frame.GetRight() + size.x < area.GetRight()) {
    window.Move(frame.GetRight() + 1, std::max(frame.y, area.y));
  } else if (frame.GetBottom() + size.y < area.GetBottom()) {
    window.Move(std::max(frame.x, area.x), frame.GetBottom() + 1);
  } else {
    window.CentreOnParent();
  }
}

}  // namespace

// The session is kept by reference and must outlive the dialog. The list stays empty until the
// first Recheck, called from outside or by activation.
BroadcastCheckDialog::BroadcastCheckDialog(wxWindow* parent, const EditorSession& session,
                                           std::function<void(const BroadcastFinding&)> show)
    // A position of its own: GTK centres a dialog of the default position
    // on its parent when it is first shown.
    : wxDialog(parent, wxID_ANY, _("Check for broadcast"), parent->GetScreenPosition(), wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Session(session),
      m_Show(std::move(show)) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_Summary = new wxStaticText(this, wxID_ANY, wxEmptyString);
  sizer->Add(m_Summary, 0, wxEXPAND | wxALL, FromDIP(8));
  m_List = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(640, 240)),
                          wxLC_REPORT | wxLC_SINGLE_SEL);
  m_List->AppendColumn(_("Kind"), wxLIST_FORMAT_LEFT, FromDIP(70));
  // Subpages as the window's title counts them, from 1, here and in the detail.
  m_List->AppendColumn(_("Subpage"), wxLIST_FORMAT_RIGHT, FromDIP(70));
  m_List->AppendColumn(_("Row"), wxLIST_FORMAT_RIGHT, FromDIP(45));
  m_List->AppendColumn(_("Columns"), wxLIST_FORMAT_RIGHT, FromDIP(70));
  m_List->AppendColumn(_("Problem"), wxLIST_FORMAT_LEFT, FromDIP(1400));
  sizer->Add(m_List, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
  // The chosen finding whole: its words are longer than the list shows.
  m_Detail = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                              wxSize(-1, 3 * GetCharHeight()), wxST_NO_AUTORESIZE);
  sizer->Add(m_Detail, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(8));
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* again = new wxButton(this, wxID_REFRESH, _("Check again"));
  buttons->Add(again, 0, wxRIGHT, FromDIP(8));
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_CLOSE, _("Close")));
  sizer->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(8));
  SetSizerAndFit(sizer);
  // Escape then acts as the Close button and hides the window through the same handler.
  SetEscapeId(wxID_CLOSE);
  // Must follow SetSizerAndFit, because the place is worked out from the window's fitted size.
  PlaceBeside(*this, *parent);

  again->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Recheck(); });
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, wxID_CLOSE);
  m_List->Bind(wxEVT_LIST_ITEM_SELECTED, &BroadcastCheckDialog::OnSelected, this);
  Bind(wxEVT_ACTIVATE, &BroadcastCheckDialog::OnActivate, this);
}

void BroadcastCheckDialog::Recheck() {
  m_Findings = m_Session.CheckForBroadcast();
  const wxString page = wxString::FromUTF8(FindingPageName(m_Session.Carousel()));
  m_List->DeleteAllItems();
  m_Detail->SetLabel(wxEmptyString);
  for (std::size_t i = 0; i < m_Findings.size(); ++i) {
    const BroadcastFinding& finding = m_Findings[i];
    const long item = m_List->InsertItem(
        static_cast<long>(i), finding.severity == FindingSeverity::Error ? _("Error") : _("Warning"));
    // Subpage 0 is listed as 1. A finding without a subpage must stay at -1, since adding 1 to it
    // would print a 0.
    m_List->SetItem(item, kSubpageColumn, Number(finding.subpage >= 0 ? finding.subpage + 1 : -1));
    m_List->SetItem(item, kRowColumn, Number(finding.row));
    m_List->SetItem(item, kColumnsColumn, ColumnsText(finding));
    m_List->SetItem(item, kProblemColumn, wxString::FromUTF8(finding.words));
  }
  const auto errors = static_cast<int>(std::count_if(
      m_Findings.begin(), m_Findings.end(),
      [](const BroadcastFinding& finding) { return finding.severity == FindingSeverity::Error; }));
  // Every finding that is not an error counts as a warning, as in the Kind column.
  const int warnings = static_cast<int>(m_Findings.size()) - errors;
  if (m_Findings.empty()) {
    m_Summary->SetLabel(wxString::Format(_("%s: nothing found"), page));
  } else {
    m_Summary->SetLabel(
        wxString::Format(_("%s: %s and %s. Choose one to see its cells."), page,
                         wxString::Format(wxPLURAL("%d error", "%d errors", errors), errors),
                         wxString::Format(wxPLURAL("%d warning", "%d warnings", warnings), warnings)));
  }
}

void BroadcastCheckDialog::OnSelected(wxListEvent& event) {
  const long index = event.GetIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= m_Findings.size()) return;
  const BroadcastFinding& finding = m_Findings[static_cast<std::size_t>(index)];
  m_Detail->SetLabel(wxString::FromUTF8(FindingLine(m_Session.Carousel(), finding, 1)));
  // Wrapping puts line breaks into the label for the present width, so it has to be done again
  // after each SetLabel.
  m_Detail->Wrap(m_Detail->GetClientSize().x);
  m_Show(finding);
}

void BroadcastCheckDialog::OnActivate(wxActivateEvent& event) {
  // The page may have changed in the main window since the list was made.
  if (event.GetActive() && IsShown()) Recheck();
  event.Skip();
}
