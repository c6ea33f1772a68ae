// SPDX-License-Identifier: GPL-3.0-or-later
// The Presentation menu's Language, Region and Level submenus: the national
// option and the character-set region of the shown subpage, and the
// presentation level the window draws at.
#include <wx/intl.h>

#include <algorithm>
#include <ostream>

#include "command_ids.h"
#include "display/page_enhancements.h"
#include "display/region_language.h"
#include "page/diagnostics.h"
#include "page/ttx_page.h"
#include "wxmiv_frame.h"

namespace {

// Checks a radio item of the two submenus. GTK does not tell a radio item
// that another one took its check mark, so the item may still count itself
// checked and would ignore a plain Check(true); nor may a radio item be
// unchecked through the toolkit, only its own record of the state.
void CheckRadioItem(wxMenuItem* item) {
  if (item->IsChecked()) return;
  item->wxMenuItemBase::Check(false);
  item->Check(true);
}

}  // namespace

void wxMIVFrame::OnLanguage(wxCommandEvent& event) {
  // The eight items have consecutive ids in menu order.
  const int language = event.GetId() - Ids().language[0];
  if (language < 0 || language >= kMenuItemCount) return;
  if (language == m_CurrentPage->GetLanguage()) return;
  m_CurrentPage->SetLanguage(language);
  m_MenuLanguage = language;
  // The language is saved with the page: closing must not drop it unasked.
  m_CurrentPage->SetModified();
}

void wxMIVFrame::OnRegion(wxCommandEvent& event) {
  const int region = RegionAtMenuPosition(event.GetId() - Ids().region[0]);
  Diag() << "Region changed to " << region << std::endl;
  const int before = m_CurrentPage->GetRegion();
  SelectRegion(region);
  if (m_CurrentPage->GetRegion() != before) m_CurrentPage->SetModified();
}

void wxMIVFrame::SelectRegion(int region) {
  // A region without a character set (possible from a page file) is stored
  // as 0; the Language labels stay as they were.
  m_CurrentPage->SetRegion(LanguageLabelsForRegion(region) != nullptr ? region : 0);
  ShowRegionInMenus(region);
}

void wxMIVFrame::ShowRegionInMenus(int region) {
  for (wxMenuItem* item : m_LanguageItems) item->Enable(true);
  if (const LanguageLabels* labels = LanguageLabelsForRegion(region)) {
    for (int i = 0; i < kMenuItemCount; ++i) {
      const wxString label = (*labels)[static_cast<std::size_t>(i)];
      m_LanguageItems[static_cast<std::size_t>(i)]->SetItemLabel(wxGetTranslation(label));
      if (label == kUnusedLanguage) m_LanguageItems[static_cast<std::size_t>(i)]->Enable(false);
    }
  }
  const int language = m_CurrentPage->GetLanguage();
  CheckRadioItem(m_LanguageItems[static_cast<std::size_t>(language)]);
  CheckRadioItem(m_RegionItems[static_cast<std::size_t>(std::max(RegionMenuPosition(region), 0))]);
  // What the menus now stand for: the page's own region, which for a region
  // without a character set is not the one whose labels they show.
  m_MenuRegion = m_CurrentPage->GetRegion();
  m_MenuLanguage = language;
}

void wxMIVFrame::SyncLanguageMenu() {
  m_MenuLanguage = m_CurrentPage->GetLanguage();
  CheckRadioItem(m_LanguageItems[static_cast<std::size_t>(m_MenuLanguage)]);
}

void wxMIVFrame::SyncMenusWithPage() {
  if (m_CurrentPage == nullptr) return;
  if (m_CurrentPage->GetRegion() == m_MenuRegion && m_CurrentPage->GetLanguage() == m_MenuLanguage) return;
  ShowRegionInMenus(m_CurrentPage->GetRegion());
}

void wxMIVFrame::OnLevel(wxCommandEvent& event) {
  const int index = event.GetId() - Ids().level[0];
  if (index < 0 || index >= kLevelCount) return;
  SelectLevel(static_cast<PresentationLevel>(index));
}

void wxMIVFrame::SelectLevel(PresentationLevel level) {
  m_Level = level;
  CheckRadioItem(m_LevelItems[static_cast<std::size_t>(level)]);
  Refresh(false);
}

void wxMIVFrame::SelectLevelOfCarousel() {
  SelectLevel(m_RootPage != nullptr ? CarouselLevel(*m_RootPage) : PresentationLevel::Level1);
}
