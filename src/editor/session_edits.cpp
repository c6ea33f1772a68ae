// SPDX-License-Identifier: GPL-3.0-or-later
// The session's edits: keys, undo, copy and paste, subpages and properties.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "display/status_line.h"
#include "editor/editor_session.h"
#include "editor/paste_commands.h"
#include "editor/web_export.h"
#include "page/selection_text.h"
#include "page/ttx_page.h"

namespace {

constexpr int kCtrlY = 25;
constexpr int kCtrlZ = 26;

std::string Utf8Of(std::wstring_view text) {
  std::string utf8;
  for (const wchar_t character : text) AppendUtf8(utf8, static_cast<char32_t>(character));
  return utf8;
}

// The multibyte form of `text` in the current locale, as file names and the
// page's texts take it; empty when it has none.
std::string LocaleNarrow(std::wstring_view text) {
  const std::wstring terminated(text);
  const std::size_t length = std::wcstombs(nullptr, terminated.c_str(), 0);
  if (length == static_cast<std::size_t>(-1)) return std::string();
  std::string narrow(length, '\0');
  std::wcstombs(narrow.data(), terminated.c_str(), length + 1);
  return narrow;
}

}  // namespace

void EditorSession::TypeKey(int keyCode, int modifiers) {
  switch (keyCode) {
    case KEY_CONTROL: break;
    case KEY_PAGEUP:
      if (m_Cursor.y <= 0) m_Cursor.y = 1;
      m_Count = m_Root->GetPageCount();
      MoveToSubPage(std::min(m_Index + 1, m_Count - 1));
      break;
    case KEY_PAGEDOWN:
      m_Count = m_Root->GetPageCount();
      MoveToSubPage(std::max(m_Index - 1, 0));
      break;
    case KEY_F11: m_Reveal = !m_Reveal; break;
    case kCtrlY:
      if (MIVEvent* last = m_Current->GetLastEvent()) last->dump();
      break;
    case kCtrlZ: Undo(); break;
    default: {
      const MIVEvent* newest = m_Current->GetLastEvent();
      m_Current->SetCharAt(keyCode, modifiers, m_Cursor, m_SubPixel, m_ShowHeader);
      // An edit is newer than any deletion: Undo takes it back first and
      // cannot reach the deleted subpages any more.
      if (m_Current->GetLastEvent() != newest) m_DeletedSubPages.clear();
      break;
    }
  }
  m_CursorIsAlpha = m_Current->IsAlphaMode(m_Cursor.x, m_Cursor.y);
  FollowShownPage();
}

void EditorSession::Undo() {
  // A deleted subpage is the newest change until the next edit: it comes
  // back first, rather than an older edit of the subpage shown instead.
  if (!m_DeletedSubPages.empty()) {
    RemovedSubPage removed = std::move(m_DeletedSubPages.back());
    m_DeletedSubPages.pop_back();
    const int index = removed.index;
    if (RestoreSubPage(m_Root, std::move(removed)) != nullptr) {
      m_Count = m_Root->GetPageCount();
      MoveToSubPage(std::min(index, m_Count - 1));
    }
  } else {
    m_Current->Undo(m_Cursor);
  }
  FollowShownPage();
}

std::wstring EditorSession::CopyText() const { return SelectionText(*m_Current, m_SelectStart, m_SelectEnd); }

void EditorSession::Paste(std::wstring_view text) {
  if (text.empty()) return;
  // The pasted cells are the newest change, which Undo takes back first.
  m_DeletedSubPages.clear();
  if (IsOnlineEditorAddress(Utf8Of(text))) {
    // The address reaches the decoder in the locale's multibyte form; a text
    // that has none changes nothing.
    DecodeAddressIntoPage(*m_Current, LocaleNarrow(text));
  } else {
    TypeTextIntoPage(*m_Current, text, m_Cursor);
  }
  FollowShownPage();
}

void EditorSession::InsertSubPage() {
  // Put back where it stood, a deleted subpage would now stand elsewhere.
  m_DeletedSubPages.clear();
  ++m_Index;
  m_Current = InsertSubPageAfter(*m_Current);
  m_Count = m_Root->GetPageCount();
  m_Current->SetRow(1, "New subpage inserted " + std::to_string(m_Index + 1) + "/" + std::to_string(m_Count));
  FollowShownPage();
}

bool EditorSession::CanDeleteSubPage() {
  // The last subpage of a carousel stays.
  m_Count = m_Root->GetPageCount();
  return m_Count >= 2;
}

void EditorSession::DeleteSubPage() {
  if (!CanDeleteSubPage()) return;
  const bool deletingFirst = m_Current == m_Root.get();
  TTXPage* shown = nullptr;
  RemovedSubPage removed = RemoveSubPage(m_Root, m_Current, shown);
  if (shown == nullptr) return;
  m_DeletedSubPages.push_back(std::move(removed));
  m_Current = shown;
  if (!deletingFirst && m_Index > 0) --m_Index;
  m_Count = m_Root->GetPageCount();
  FollowShownPage();
}

PageProperties EditorSession::Properties() const {
  // Most properties are the carousel's and live in its first subpage; the
  // cycle time is the shown subpage's own.
  return ReadPageProperties(*m_Root, *m_Current);
}

void EditorSession::SetProperties(const PageProperties& properties) {
  WritePageProperties(properties, *m_Root, *m_Current);
  FollowShownPage();
}
