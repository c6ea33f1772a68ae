// SPDX-License-Identifier: GPL-3.0-or-later
// The window in step with its session: the menus that show the session's
// state, the title and the status line, all from SyncWithSession.
#include <wx/intl.h>
#include <wx/time.h>

#include <algorithm>
#include <ostream>

#include "display/region_language.h"
#include "locale_text.h"
#include "page/diagnostics.h"
#include "page_view.h"
#include "recent_files.h"
#include "wxmiv_frame.h"

namespace {

// Checks a radio item of the submenus. GTK does not tell a radio item that
// another one took its check mark, so the item may still count itself
// checked and would ignore a plain Check(true); nor may a radio item be
// unchecked through the toolkit, only its own record of the state.
void CheckRadioItem(wxMenuItem* item) {
  if (item->IsChecked()) return;
  item->wxMenuItemBase::Check(false);
  item->Check(true);
}

// Enables or disables a menu item when its state is to change: GTK redraws
// the item at every call.
void EnableItem(wxMenuItem* item, bool enabled) {
  if (item->IsEnabled() != enabled) item->Enable(enabled);
}

}  // namespace

void wxMIVFrame::SyncWithSession() {
  // A change made to the page outside a command is followed as well.
  m_Session->FollowShownPage();
  SyncPlayback();
  const wxString title = LocaleWide(m_Session->WindowTitle());
  if (GetTitle() != title) SetTitle(title);
  EnableItem(m_SaveItem, m_Session->CanSave());
  EnableItem(m_ReloadItem, m_Session->CanReload());
  EnableItem(m_NextSubpageItem, m_Session->SubPageIndex() + 1 < m_Session->SubPageCount());
  EnableItem(m_PreviousSubpageItem, m_Session->SubPageIndex() > 0);
  EnableItem(m_RecentItem, Recent().Count() > 0);
  EnableItem(m_UndoItem, m_Session->CanUndo());
  EnableItem(m_RedoItem, m_Session->CanRedo());
  EnableItem(m_CutItem, m_Session->HasSelection());
  if (m_InsertModeItem->IsChecked() != m_Session->InsertMode())
    m_InsertModeItem->Check(m_Session->InsertMode());
  if (m_ShowHeaderItem->IsChecked() != m_Session->ShowHeader())
    m_ShowHeaderItem->Check(m_Session->ShowHeader());
  CheckRadioItem(m_LevelItems[static_cast<std::size_t>(m_Session->Level())]);
  SyncLanguageAndRegionMenus();
  SyncMosaicToolMenu();
  SyncEnhancementsPane();
  FollowPageWidth();
  SyncServicePages();
  // A character that the set cannot show, a paste that did not fit.
  const std::string notice = m_Session->TakeNotice();
  if (!notice.empty()) ShowStatusNotice(wxString::FromUTF8(notice));
  UpdateStatusLine();
}

void wxMIVFrame::SyncLanguageAndRegionMenus() {
  const int region = m_Session->MenuRegion();
  const int language = m_Session->Current().GetLanguage();
  // The check marks are GTK's own between changes; the labels are set only
  // when they change.
  if (region == m_ShownMenuRegion && language == m_ShownMenuLanguage) return;
  m_ShownMenuRegion = region;
  m_ShownMenuLanguage = language;
  for (wxMenuItem* item : m_LanguageItems) item->Enable(true);
  // A region without a character set keeps the labels shown before.
  if (const LanguageLabels* labels = LanguageLabelsForRegion(region)) {
    for (std::size_t i = 0; i < m_LanguageItems.size(); ++i) {
      m_LanguageItems[i]->SetItemLabel(wxGetTranslation((*labels)[i]));
      if ((*labels)[i] == std::string_view(kUnusedLanguage)) m_LanguageItems[i]->Enable(false);
    }
  }
  CheckRadioItem(m_LanguageItems[static_cast<std::size_t>(language)]);
  CheckRadioItem(m_RegionItems[static_cast<std::size_t>(std::max(RegionMenuPosition(region), 0))]);
}

void wxMIVFrame::SyncMosaicToolMenu() {
  CheckRadioItem(m_MosaicToolItems[static_cast<std::size_t>(m_Session->Tool())]);
  CheckRadioItem(m_BrushSizeItems[static_cast<std::size_t>(m_Session->BrushSize() - kSmallestBrush)]);
}

void wxMIVFrame::UpdateStatusLine() {
  // An open menu keeps its own text in the status bar, and a notice its time.
  if (m_MenuOpen) return;
  if (wxGetLocalTimeMillis() < m_StatusNoticeUntil && m_StatusBar->GetStatusText() == m_StatusNotice) return;
  // Setting the same text again would still redraw the status bar.
  const wxString line = IsPlaying()         ? PlayingStatusText()
                        : m_View->Picking() ? m_PickPrompt
                                            : wxString::FromUTF8(m_Session->StatusText());
  if (m_StatusBar->GetStatusText() != line) m_StatusBar->SetStatusText(line);
}

void wxMIVFrame::OnIdle(wxIdleEvent& event) {
  SyncWithSession();
  event.Skip();
}

void wxMIVFrame::OnMenuOpen(wxMenuEvent&) {
  Diag() << "Menu open\n";
  m_DeferredSubmenus.FillAll();
  m_View->ForgetAltPress();
  ++m_MenuOpenCount;
  m_MenuOpen = true;
}

void wxMIVFrame::OnMenuClose(wxMenuEvent&) {
  Diag() << "Menu close\n";
  if (m_MenuOpenCount-- == 1) m_MenuOpen = false;
}
