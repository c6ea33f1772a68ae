// The Presentation menu's Language and Region submenus: the national option
// and the character-set region of the shown subpage.
#include <wx/intl.h>

#include <ostream>

#include "command_ids.h"
#include "display/region_language.h"
#include "page/diagnostics.h"
#include "page/ttx_page.h"
#include "wxmiv_frame.h"

void wxMIVFrame::OnLanguage(wxCommandEvent& event) {
  // The eight items have consecutive ids in menu order.
  const int language = event.GetId() - Ids().language[0];
  if (language < 0 || language >= kMenuItemCount) return;
  if (language == m_CurrentPage->GetLanguage()) return;
  m_CurrentPage->SetLanguage(language);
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
  for (wxMenuItem* item : m_LanguageItems) item->Enable(true);
  if (const LanguageLabels* labels = LanguageLabelsForRegion(region)) {
    for (int i = 0; i < kMenuItemCount; ++i) {
      const wxString label = (*labels)[static_cast<std::size_t>(i)];
      m_LanguageItems[static_cast<std::size_t>(i)]->SetItemLabel(wxGetTranslation(label));
      if (label == kUnusedLanguage) m_LanguageItems[static_cast<std::size_t>(i)]->Enable(false);
    }
    m_CurrentPage->SetRegion(region);
  } else {
    // A region without a character set (possible from a page file) is
    // stored as 0; the Language labels stay as they were.
    m_CurrentPage->SetRegion(0);
  }
  m_LanguageItems[static_cast<std::size_t>(m_CurrentPage->GetLanguage())]->Check(true);
  m_RegionItems[static_cast<std::size_t>(RegionMenuPosition(m_CurrentPage->GetRegion()))]->Check(true);
}

void wxMIVFrame::SyncLanguageMenu() {
  m_LanguageItems[static_cast<std::size_t>(m_CurrentPage->GetLanguage())]->Check(true);
}
