// SPDX-License-Identifier: GPL-3.0-or-later
// The session's typing: characters through the character set, spacing
// attributes by name, insert mode, the notices, and Cut's clearing.
#include <string>

#include "display/page_render_model.h"
#include "display/status_line.h"
#include "display/typed_characters.h"
#include "editor/editor_session.h"
#include "page/attribute_keys.h"
#include "page/cell_triplets.h"
#include "page/selection_text.h"
#include "page/ttx_page.h"

namespace {

std::string NotInSetNotice(char32_t character, CharacterTable table) {
  std::string quoted = "\"";
  AppendUtf8(quoted, character);
  quoted += "\"";
  const char* name = CharacterTableName(table);
  if (name == nullptr) return quoted + " cannot be typed: no character set for the page's language";
  return quoted + " is not in the " + name + " character set";
}

}  // namespace

void EditorSession::TypeCharacter(char32_t character) {
  const CellCharacterSet set = CharacterSetAt(*m_Current, View(), m_Cursor);
  const int code = CodeForCharacter(character, set.table);
  // A letter that the set lacks is written through a triplet where the page
  // is drawn with them, and its nearest Level 1 letter into the row.
  if (code < 0 && m_Level != PresentationLevel::Level1 && TypeEnhancedCharacter(character)) return;
  const CellPoint cell = m_Cursor;
  TTXPage::Typed typed = TTXPage::Typed::Ignored;
  {
    // The cell's own letter replaces any that a triplet showed there.
    const UndoStep step(*m_Current);
    typed = m_Current->TypeCharacter(character, code, m_Cursor, m_SubPixel, m_ShowHeader, m_InsertMode);
    if (typed == TTXPage::Typed::Written) RemoveCharacterTripletsAt(*m_Current, cell);
  }
  if (typed == TTXPage::Typed::NotInSet) m_Notice = NotInSetNotice(character, set.table);
  CellsEdited();
}

void EditorSession::InsertAttribute(int code) {
  const AttributeKey key = KeyForAttribute(code);
  if (key.keyCode != 0) TypeKey(key.keyCode, key.modifiers);
}

std::string EditorSession::TakeNotice() {
  std::string notice;
  notice.swap(m_Notice);
  return notice;
}

bool EditorSession::HasSelection() const {
  return m_SelectStart.x != m_SelectEnd.x && m_SelectStart.y != m_SelectEnd.y;
}

void EditorSession::ClearSelectedCells() {
  ClearSelection(*m_Current, m_SelectStart, m_SelectEnd, m_ShowHeader, m_Cursor);
  CellsEdited();
}
