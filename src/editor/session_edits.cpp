// SPDX-License-Identifier: GPL-3.0-or-later
// The session's edits: keys, undo, copy and paste, subpages and properties.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "display/page_render_model.h"
#include "display/status_line.h"
#include "editor/editor_session.h"
#include "editor/paste_commands.h"
#include "editor/plain_text_paste.h"
#include "editor/web_export.h"
#include "page/row_editing.h"
#include "page/selection_text.h"
#include "page/ttx_carousel.h"

namespace {

constexpr int kCtrlY = 25;
constexpr int kCtrlZ = 26;

// A key code that is a printable character (Latin-1 keeps its codes);
// Delete, 127, is a key.
bool IsCharacterKey(int keyCode) {
  // The gap from 0x80 to 0x9F holds control codes, not characters.
  return (keyCode >= 0x20 && keyCode < 0x7F) || (keyCode >= 0xA0 && keyCode <= 0xFF);
}

std::string Utf8Of(std::wstring_view text) {
  std::string utf8;
  for (const wchar_t character : text) AppendUtf8(utf8, static_cast<char32_t>(character));
  return utf8;
}

// The multibyte form of `text` in the current locale, as file names and the
// page's texts take it; empty when it has none.
std::string LocaleNarrow(std::wstring_view text) {
  // A view need not end in a null, which wcstombs relies on, hence the copy.
  const std::wstring terminated(text);
  const std::size_t length = std::wcstombs(nullptr, terminated.c_str(), 0);
  // wcstombs returns this value when a character has no form in the locale.
  if (length == static_cast<std::size_t>(-1)) return std::string();
  std::string narrow(length, '\0');
  // The first call measured the bytes without the terminator; the extra one lets the terminator be
  // written over the string's own.
  std::wcstombs(narrow.data(), terminated.c_str(), length + 1);
  return narrow;
}

}  // namespace

void EditorSession::TypeKey(int keyCode, int modifiers) {
  switch (keyCode) {
    case KEY_CONTROL: break;
    case KEY_PAGEUP:
      // Paging up from the header row first puts the cursor on row 1; paging down leaves it where
      // it is.
      if (m_Cursor.y <= 0) m_Cursor.y = 1;
      MoveToSubPage(m_Index + 1);
      break;
    case KEY_PAGEDOWN: MoveToSubPage(m_Index - 1); break;
    case KEY_F11: m_Reveal = !m_Reveal; break;
    case kCtrlY: m_Carousel->History().Dump(); break;
    case kCtrlZ:
      if ((modifiers & MOD_SHIFT) != 0) {
        Redo();
      } else {
        Undo();
      }
      break;
    default:
      if (IsCharacterKey(keyCode)) {
        TypeCharacter(static_cast<char32_t>(keyCode));
        // A character key leaves here, so the refresh after the switch does not run for it from
        // this method.
        return;
      }
      m_Current->SetCharAt(keyCode, modifiers, m_Cursor, m_SubPixel, m_ShowHeader, m_InsertMode);
      break;
  }
  m_CursorIsAlpha = m_Current->IsAlphaMode(m_Cursor.x, m_Cursor.y);
  FollowShownPage();
}

bool EditorSession::CanUndo() const { return m_Carousel->CanUndo(); }

bool EditorSession::CanRedo() const { return m_Carousel->CanRedo(); }

void EditorSession::Undo() {
  const int shown = m_Carousel->Undo(m_Cursor);
  // A negative result names no subpage to show, and the session stays on the present one.
  if (shown >= 0) MoveToSubPage(shown);
  CellsEdited();
}

void EditorSession::Redo() {
  const int shown = m_Carousel->Redo(m_Cursor);
  if (shown >= 0) MoveToSubPage(shown);
  CellsEdited();
}

void EditorSession::CellsEdited() {
  // A spacing attribute changes how the cells after it in the row are read, so an edit elsewhere
  // in the row can turn the cursor's cell from text to mosaics or back.
  m_CursorIsAlpha = m_Current->IsAlphaMode(m_Cursor.x, m_Cursor.y);
  FollowShownPage();
}

void EditorSession::InsertRow() {
  ::InsertRow(*m_Current, m_Cursor);
  CellsEdited();
}

void EditorSession::DeleteRow() {
  ::DeleteRow(*m_Current, m_Cursor);
  CellsEdited();
}

void EditorSession::DuplicateRow() {
  ::DuplicateRow(*m_Current, m_Cursor);
  CellsEdited();
}

void EditorSession::InsertSpace() {
  ::InsertSpace(*m_Current, m_Cursor, m_ShowHeader);
  CellsEdited();
}

void EditorSession::DeleteCharacter() {
  ::DeleteCharacter(*m_Current, m_Cursor, m_ShowHeader);
  CellsEdited();
}

void EditorSession::ClearPage() {
  ::ClearPage(*m_Current, m_Cursor);
  CellsEdited();
}

std::wstring EditorSession::CopyText() const { return SelectionText(*m_Current, m_SelectStart, m_SelectEnd); }

void EditorSession::Paste(std::wstring_view text) {
  if (text.empty()) return;
  {
    // One step covers whichever kind of paste follows, so a single undo takes back the whole text.
    // It closes before the shown page is followed.
    const UndoStep step(*m_Current);
    if (IsOnlineEditorAddress(Utf8Of(text))) {
      // The address reaches the decoder in the locale's multibyte form; a
      // text that has none changes nothing.
      DecodeAddressIntoPage(*m_Carousel, m_Index, LocaleNarrow(text));
    } else if (IsSelectionText(text)) {
      TypeTextIntoPage(*m_Current, text, m_Cursor);
    } else {
      PasteTextLines(text);
    }
    // Undo and Redo come back to where the paste began.
    m_Current->SetUndoStepCursors(m_Cursor, m_Cursor);
  }
  FollowShownPage();
}

void EditorSession::PasteTextLines(std::wstring_view text) {
  // Without a selection the area runs from the cursor to the page's right and bottom edges, so
  // every row of the paste starts at the cursor's column, not at column 0.
  PasteArea area{m_Cursor.x, m_Cursor.y, kColumns, kDisplayRows};
  if (HasSelection()) {
    // The selection may have been dragged in any direction, so its corners are sorted. The larger
    // ones are exclusive ends, as PasteArea takes them.
    area = {std::min(m_SelectStart.x, m_SelectEnd.x), std::min(m_SelectStart.y, m_SelectEnd.y),
            std::max(m_SelectStart.x, m_SelectEnd.x), std::max(m_SelectStart.y, m_SelectEnd.y)};
  }
  // While the header is hidden a paste must not write to it, so row 0 is cut from the area.
  if (!m_ShowHeader) area.top = std::max(area.top, 1);
  // The set in force at the area's top left cell serves for the whole paste, even if the set
  // changes further on.
  const CharacterTable table = CharacterSetAt(*m_Current, View(), {area.left, area.top}).table;
  // Set after every paste of plain lines: a paste that left nothing out clears an earlier notice.
  m_Notice = PasteNotice(PastePlainText(*m_Current, text, table, area), table);
}

void EditorSession::InsertSubPage() {
  // The new subpage goes in after the shown one, and the index follows it. Inserted after the
  // first of two subpages, it reads "2/3", since the index and the count are both taken after the
  // insertion.
  m_Current = &m_Carousel->InsertSubPage(m_Index + 1);
  ++m_Index;
  m_Current->SetRow(
      1, "New subpage inserted " + std::to_string(m_Index + 1) + "/" + std::to_string(m_Carousel->Count()));
  FollowShownPage();
}

void EditorSession::InsertSubPageBefore() {
  // The new subpage takes the place of the shown one, which moves up by one, so m_Index already
  // names it and must not be changed.
  m_Current = &m_Carousel->InsertSubPageBefore(m_Index);
  m_Current->SetRow(
      1, "New subpage inserted " + std::to_string(m_Index + 1) + "/" + std::to_string(m_Carousel->Count()));
  CellsEdited();
}

void EditorSession::InsertCopyOfSubPage() {
  m_Current = &m_Carousel->InsertCopyOfSubPage(m_Index);
  ++m_Index;
  CellsEdited();
}

// The last subpage of a carousel stays.
bool EditorSession::CanDeleteSubPage() const { return m_Carousel->Count() >= 2; }

void EditorSession::DeleteSubPage() {
  // A refused deletion leaves the shown subpage and the index alone.
  if (!m_Carousel->DeleteSubPage(m_Index)) return;
  MoveToSubPage(m_Index - 1);
  FollowShownPage();
}

PageProperties EditorSession::Properties() const {
  // Most properties are the carousel's or its first subpage's; the cycle
  // time is the shown subpage's own.
  return ReadPageProperties(*m_Carousel, *m_Current);
}

void EditorSession::SetProperties(const PageProperties& properties) {
  WritePageProperties(properties, *m_Carousel, *m_Current);
  FollowShownPage();
}
