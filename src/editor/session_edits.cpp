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
#include "page/row_editing.h"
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
    case kCtrlZ:
      if ((modifiers & MOD_SHIFT) != 0) {
        Redo();
      } else {
        Undo();
      }
      break;
    default: {
      const std::uint64_t before = m_Current->UndoPosition();
      m_Current->SetCharAt(keyCode, modifiers, m_Cursor, m_SubPixel, m_ShowHeader);
      if (m_Current->UndoPosition() != before) ForgetCarouselSteps();
      break;
    }
  }
  m_CursorIsAlpha = m_Current->IsAlphaMode(m_Cursor.x, m_Cursor.y);
  FollowShownPage();
}

void EditorSession::ForgetCarouselSteps() {
  // An edit is newer than any insertion or deletion of a subpage: Undo takes
  // it back first, and cannot reach them any more.
  m_CarouselUndo.clear();
  m_CarouselRedo.clear();
}

bool EditorSession::CanUndo() const { return !m_CarouselUndo.empty() || m_Current->CanUndo(); }

bool EditorSession::CanRedo() const { return !m_CarouselRedo.empty() || m_Current->CanRedo(); }

void EditorSession::Undo() {
  if (!m_CarouselUndo.empty()) {
    CarouselStep step = std::move(m_CarouselUndo.back());
    m_CarouselUndo.pop_back();
    if (step.insertion) {
      step.removed = TakeOutSubPage(step.index, step.layoutBefore);
    } else {
      PutBackSubPage(std::move(step.removed));
    }
    m_CarouselRedo.push_back(std::move(step));
  } else if (m_Current->CanUndo()) {
    m_Current->Undo(m_Cursor);
    // Steps of the carousel undone before were older than this edit of cells.
    m_CarouselRedo.clear();
  }
  m_CursorIsAlpha = m_Current->IsAlphaMode(m_Cursor.x, m_Cursor.y);
  FollowShownPage();
}

void EditorSession::Redo() {
  if (!m_CarouselRedo.empty()) {
    CarouselStep step = std::move(m_CarouselRedo.back());
    m_CarouselRedo.pop_back();
    if (step.insertion) {
      PutBackSubPage(std::move(step.removed));
    } else {
      step.removed = TakeOutSubPage(step.index, step.layoutAfter);
    }
    m_CarouselUndo.push_back(std::move(step));
  } else if (m_Current->CanRedo()) {
    m_Current->Redo(m_Cursor);
    // The edit redone is newer than the carousel steps before it.
    m_CarouselUndo.clear();
  }
  m_CursorIsAlpha = m_Current->IsAlphaMode(m_Cursor.x, m_Cursor.y);
  FollowShownPage();
}

RemovedSubPage EditorSession::TakeOutSubPage(int index, std::optional<std::uint64_t> layout) {
  TTXPage* shown = nullptr;
  RemovedSubPage removed =
      RemoveSubPage(m_Root, m_Root->GetPage(static_cast<unsigned>(index)), shown, layout);
  if (shown == nullptr) return removed;
  m_Count = m_Root->GetPageCount();
  MoveToSubPage(std::max(index - 1, 0));
  return removed;
}

void EditorSession::PutBackSubPage(RemovedSubPage removed) {
  const int index = removed.index;
  if (RestoreSubPage(m_Root, std::move(removed)) == nullptr) return;
  m_Count = m_Root->GetPageCount();
  MoveToSubPage(std::min(index, m_Count - 1));
}

void EditorSession::CellsEdited(bool changed) {
  if (changed) ForgetCarouselSteps();
  m_CursorIsAlpha = m_Current->IsAlphaMode(m_Cursor.x, m_Cursor.y);
  FollowShownPage();
}

void EditorSession::InsertRow() { CellsEdited(::InsertRow(*m_Current, m_Cursor)); }

void EditorSession::DeleteRow() { CellsEdited(::DeleteRow(*m_Current, m_Cursor)); }

void EditorSession::DuplicateRow() { CellsEdited(::DuplicateRow(*m_Current, m_Cursor)); }

void EditorSession::InsertSpace() { CellsEdited(::InsertSpace(*m_Current, m_Cursor, m_ShowHeader)); }

void EditorSession::DeleteCharacter() { CellsEdited(::DeleteCharacter(*m_Current, m_Cursor, m_ShowHeader)); }

void EditorSession::ClearPage() { CellsEdited(::ClearPage(*m_Current, m_Cursor)); }

bool EditorSession::DrawAt(DrawingPoint point, bool clear) {
  if (!m_StrokeDecided) m_StrokeDecided = std::make_unique<DecidedPage>();
  DecidePage(*m_Current, View(), *m_StrokeDecided);
  const std::optional<SextantOfCell> where = SextantAt(*m_StrokeDecided, point);
  if (!where || !TakesDrawing(*m_Current, *m_StrokeDecided, where->cell, m_ShowHeader)) return false;
  m_Dragging = false;
  m_Drawing = true;
  m_StrokeClears = clear;
  m_StrokePage = m_Current;
  m_StrokeLast = point;
  m_StrokePosition = 0;
  m_Cursor = where->cell;
  m_SubPixel = where->sextant;
  m_CursorIsAlpha = false;
  m_SelectStart = m_Cursor;
  m_SelectEnd = m_Cursor;
  DrawStroke({*where});
  FollowShownPage();
  return true;
}

void EditorSession::DrawTo(DrawingPoint point) {
  if (!m_Drawing) return;
  // Paging during a stroke ends it: the next subpage is not drawn on.
  if (m_Current != m_StrokePage) {
    m_Drawing = false;
    return;
  }
  DecidePage(*m_Current, View(), *m_StrokeDecided);
  std::vector<SextantOfCell> way;
  ForEachPointOnTheWay(m_StrokeLast, point, [&](DrawingPoint on) {
    const std::optional<SextantOfCell> where = SextantAt(*m_StrokeDecided, on);
    if (where && TakesDrawing(*m_Current, *m_StrokeDecided, where->cell, m_ShowHeader)) way.push_back(*where);
  });
  m_StrokeLast = point;
  DrawStroke(way);
  FollowShownPage();
}

void EditorSession::DrawStroke(const std::vector<SextantOfCell>& sextants) {
  bool changed = false;
  {
    // The stroke's changes join its step for as long as nothing came after it.
    const UndoStep step(*m_Current, m_StrokePosition);
    for (const SextantOfCell& sextant : sextants) {
      changed = DrawSextant(*m_Current, sextant, m_StrokeClears) || changed;
    }
    m_Current->SetUndoStepCursors(m_Cursor, m_Cursor);
  }
  if (!changed) return;
  m_StrokePosition = m_Current->UndoPosition();
  ForgetCarouselSteps();
}

std::wstring EditorSession::CopyText() const { return SelectionText(*m_Current, m_SelectStart, m_SelectEnd); }

void EditorSession::Paste(std::wstring_view text) {
  if (text.empty()) return;
  const std::uint64_t before = m_Current->UndoPosition();
  {
    const UndoStep step(*m_Current);
    if (IsOnlineEditorAddress(Utf8Of(text))) {
      // The address reaches the decoder in the locale's multibyte form; a
      // text that has none changes nothing.
      DecodeAddressIntoPage(*m_Current, LocaleNarrow(text));
    } else {
      TypeTextIntoPage(*m_Current, text, m_Cursor);
    }
    // Undo and Redo come back to where the paste began.
    m_Current->SetUndoStepCursors(m_Cursor, m_Cursor);
  }
  if (m_Current->UndoPosition() != before) ForgetCarouselSteps();
  FollowShownPage();
}

void EditorSession::InsertSubPage() {
  CarouselStep step;
  step.insertion = true;
  step.layoutBefore = m_Root->LayoutState();
  ++m_Index;
  m_Current = InsertSubPageAfter(*m_Current);
  m_Count = m_Root->GetPageCount();
  m_Current->SetRow(1, "New subpage inserted " + std::to_string(m_Index + 1) + "/" + std::to_string(m_Count));
  step.index = m_Index;
  step.layoutAfter = m_Root->LayoutState();
  m_CarouselUndo.push_back(std::move(step));
  m_CarouselRedo.clear();
  FollowShownPage();
}

bool EditorSession::CanDeleteSubPage() {
  // The last subpage of a carousel stays.
  m_Count = m_Root->GetPageCount();
  return m_Count >= 2;
}

void EditorSession::DeleteSubPage() {
  if (!CanDeleteSubPage()) return;
  CarouselStep step;
  step.index = m_Index;
  step.layoutBefore = m_Root->LayoutState();
  step.removed = TakeOutSubPage(m_Index, std::nullopt);
  if (!step.removed.holder) return;
  step.layoutAfter = m_Root->LayoutState();
  m_CarouselUndo.push_back(std::move(step));
  m_CarouselRedo.clear();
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
