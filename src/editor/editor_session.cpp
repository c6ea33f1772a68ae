// SPDX-License-Identifier: GPL-3.0-or-later
// The session's carousel, paging, cursor and selection, presentation and
// views. Files are in session_files.cpp, edits in session_edits.cpp.
#include "editor/editor_session.h"

#include <algorithm>
#include <ostream>

#include "display/character_sets.h"
#include "display/header_fill.h"
#include "display/region_language.h"
#include "display/status_line.h"
#include "editor/mosaic_stroke.h"
#include "editor/web_export.h"
#include "page/diagnostics.h"
#include "page/ttx_carousel.h"

EditorSession::EditorSession()
    : m_Carousel(std::make_unique<TTXCarousel>()), m_Current(&m_Carousel->First()) {
  SelectRegion(0);
  FollowShownPage();
}

EditorSession::~EditorSession() = default;

bool EditorSession::IsModified() const { return m_Carousel->IsModified(); }

int EditorSession::SubPageCount() const { return m_Carousel->Count(); }

void EditorSession::MoveToSubPage(int index) {
  m_Index = std::clamp(index, 0, m_Carousel->Count() - 1);
  m_Current = &m_Carousel->SubPage(m_Index);
}

void EditorSession::NextSubPage() {
  MoveToSubPage(m_Index + 1);
  FollowShownPage();
}

void EditorSession::PreviousSubPage() {
  MoveToSubPage(m_Index - 1);
  FollowShownPage();
}

void EditorSession::ShowSubPage(int index) {
  MoveToSubPage(index);
  FollowShownPage();
}

bool EditorSession::PressAt(unsigned column, unsigned row) {
  m_Dragging = true;
  const bool inPage = column < kColumns && row < kDisplayRows;
  if (inPage) m_Cursor = {static_cast<int>(column), static_cast<int>(row)};
  m_SelectStart = m_Cursor;
  m_SelectEnd = m_Cursor;
  m_DragAnchor = m_Cursor;
  m_DragMoved = false;
  FollowShownPage();
  return inPage;
}

void EditorSession::DragTo(int column, int row) {
  if (!m_Dragging) return;
  // The cell under the pointer, or the nearest cell of the page.
  const CellPoint cell{std::clamp(column, 0, kColumns - 1), std::clamp(row, 0, kDisplayRows - 1)};
  // A click selects nothing; a drag selects from the cell where it began to
  // the one under the pointer, both included, whichever way it goes.
  if (!m_DragMoved && cell.x == m_DragAnchor.x && cell.y == m_DragAnchor.y) return;
  m_DragMoved = true;
  m_SelectStart = {std::min(cell.x, m_DragAnchor.x), std::min(cell.y, m_DragAnchor.y)};
  m_SelectEnd = {std::max(cell.x, m_DragAnchor.x) + 1, std::max(cell.y, m_DragAnchor.y) + 1};
}

void EditorSession::SelectAll() {
  // The whole page, header row included; the end corner is exclusive.
  m_SelectStart = {0, 0};
  m_SelectEnd = {kColumns, kDisplayRows};
}

void EditorSession::SetShowHeader(bool show) {
  m_ShowHeader = show;
  FollowShownPage();
}

void EditorSession::SetLanguage(int language) {
  if (language < 0 || language >= kMenuItemCount) return;
  if (language == m_Current->GetLanguage()) return;
  m_Current->SetLanguage(language);
  m_MenuLanguage = language;
  // The language is saved with the page: closing must not drop it unasked.
  m_Current->SetModified();
  FollowShownPage();
}

void EditorSession::SetRegion(int region) {
  Diag() << "Region changed to " << region << "\n";
  const int before = m_Current->GetRegion();
  SelectRegion(region);
  if (m_Current->GetRegion() != before) m_Current->SetModified();
  FollowShownPage();
}

void EditorSession::SelectRegion(int region) {
  // A region without a character set (possible from a page file) is stored
  // as 0; the menus show the region as asked, keeping their Language labels.
  m_Current->SetRegion(LanguageLabelsForRegion(region) != nullptr ? region : 0);
  m_MenuRegion = region;
  m_MenuPageRegion = m_Current->GetRegion();
  m_MenuLanguage = m_Current->GetLanguage();
}

char16_t EditorSession::DisplayCharacter(int code) const {
  return MapCharacter(code, m_Current->GetLanguage(), m_Current->GetRegion());
}

void EditorSession::FollowShownPage() {
  // The display shows the placeholder header of a subpage without one; the
  // subpage takes it over, as the editor always gave it to such a page.
  if (m_ShowHeader && m_Cursor.y > 0 && m_Current->FindRow(0) == nullptr) {
    m_Current->SetRow(0, kPlaceholderHeaderRow);
  }
  if (m_Current->GetRegion() != m_MenuPageRegion || m_Current->GetLanguage() != m_MenuLanguage) {
    m_MenuRegion = m_Current->GetRegion();
    m_MenuPageRegion = m_MenuRegion;
    m_MenuLanguage = m_Current->GetLanguage();
  }
}

RenderView EditorSession::View() const {
  RenderView view;
  view.showHeader = m_ShowHeader;
  view.cursor = m_Cursor;
  view.subPixel = m_SubPixel;
  view.cursorIsAlpha = m_CursorIsAlpha;
  view.selectStart = m_SelectStart;
  view.selectEnd = m_SelectEnd;
  view.reveal = m_Reveal;
  view.showControlCodes = m_ShowControlCodes;
  view.pageNumber = m_Carousel->GetPageNumber();
  view.level = m_Level;
  view.magazinePackets = &m_Carousel->GetHeadPackets();
  view.service = m_Service->View();
  return view;
}

std::string EditorSession::StatusText() const {
  StatusLineInput input;
  input.modified = m_Carousel->IsModified();
  input.subPageIndex = m_Index;
  input.subPageCount = m_Carousel->Count();
  input.cursor = m_Cursor;
  input.subPixel = m_SubPixel;
  input.enhancedCell = EnhancedCellAtCursor();
  if (!input.enhancedCell.empty()) {
    // A DRCS character that no DRCS page gives: which is missing.
    const DecidedCell& shown = m_StatusDecided->cells[m_Cursor.y][m_Cursor.x];
    if (shown.shape == CellShape::Drcs && shown.drcs.lookup != DrcsLookup::Found) {
      input.enhancedNote = std::string(DrcsLookupName(shown.drcs.lookup)) + ", the Level 1 character shows";
    }
  }
  input.insertMode = m_InsertMode;
  std::string text;
  ComposeStatusLine(*m_Current, input, text);
  text += ToolStatus();
  return text;
}

std::string EditorSession::EnhancedCellAtCursor() const {
  if (m_Level == PresentationLevel::Level1 || m_Cursor.x < 0 || m_Cursor.x >= kColumns || m_Cursor.y < 0 ||
      m_Cursor.y >= kDisplayRows) {
    return std::string();
  }
  if (!m_StatusDecided) m_StatusDecided = std::make_unique<DecidedPage>();
  DecidePage(*m_Current, View(), *m_StatusDecided);
  const EnhancementLayout& layout = m_StatusDecided->layout;
  const int cell = m_Cursor.y * kColumns + m_Cursor.x;
  for (int i = layout.cellStart[cell]; i < layout.cellStart[cell + 1]; ++i) {
    if (!IsCharacterEffect(layout.effects[layout.order[i]].kind)) continue;
    const DecidedCell& shown = m_StatusDecided->cells[m_Cursor.y][m_Cursor.x];
    if (shown.shape == CellShape::Mosaic) return "a mosaic";
    if (shown.shape == CellShape::Drcs) return "a DRCS character";
    std::string text;
    AppendUtf8(text, shown.character);
    return text;
  }
  return std::string();
}

std::string EditorSession::ExportAddress() const { return ::ExportAddress(*m_Carousel, m_Index); }
