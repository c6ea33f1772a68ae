// SPDX-License-Identifier: GPL-3.0-or-later
// The enhancements panel beside the page: the shown subpage's X/26 triplets
// in transmission order, each in words under the row address it follows,
// the invalid and unused ones marked, and the commands that add, edit, copy,
// move and delete them, by its buttons or its list's menu. The entry chosen
// marks where it acts on the page.
#pragma once

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <functional>
#include <vector>

#include "display/triplet_listing.h"

class EditorSession;

class EnhancementsPanel : public wxPanel {
 public:
  // `before` runs before each command (the play of the carousel stops),
  // `done` after one changed the page; `mark` shows where the chosen entry
  // acts (a place of scope None for none).
  EnhancementsPanel(wxWindow* parent, EditorSession& session, std::function<void()> before,
                    std::function<void()> done, std::function<void(const TripletPlace&)> mark);

  // Lists the session's triplets again where they changed, keeping the
  // entry chosen where it still is.
  void Follow();

  wxListCtrl* List() const { return m_List; }
  // The first entry chosen, or -1, and the entries chosen together with it
  // (those after it up to the first not chosen), which Copy, Move and
  // Delete take; Edit takes the first.
  int Chosen() const;
  int ChosenCount() const;
  void Choose(int index, int count = 1);
  // The text of the list's row `index`, its columns joined by " | ".
  wxString RowText(int index) const;

  // The panel's commands, as its buttons give them. Add and Edit ask for
  // the triplet in the edit dialog.
  void AddTriplet(bool after);
  void EditTriplet();
  void CopyTriplet();
  void MoveTriplet(int by);
  void DeleteTriplet();

 private:
  void Relist(const TripletListing& listing);
  void MarkChosen();
  void EnableButtons();
  // Asks for a triplet in the edit dialog, starting from `triplet`; false when cancelled.
  bool AskForTriplet(const wxString& title, Triplet& triplet);

  EditorSession& m_Session;
  std::function<void()> m_Before;
  std::function<void()> m_Done;
  std::function<void(const TripletPlace&)> m_Mark;
  std::vector<TripletEntry> m_Entries;
  wxStaticText* m_Summary = nullptr;
  wxListCtrl* m_List = nullptr;
  std::vector<wxButton*> m_EntryButtons;  // those that need an entry chosen
};
