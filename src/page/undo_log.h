// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of a carousel's undo history: one step of editing per entry (a
// key, a paste, a row operation, a stroke of the mouse, a subpage inserted,
// deleted or moved), each naming the subpage it changed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "page/page_geometry.h"
#include "page/ttx_packet.h"

class TTXPage;

enum MIVEventType {
  EVENT_NONE = 0,
  EVENT_SAVE = 1,
  EVENT_KEY = 2,  // cells (and packets) of one subpage changed
  EVENT_LANGUAGE = 3,
  EVENT_INSERT_SUBPAGE = 4,  // a subpage came into the carousel at m_SubPage, seen from m_ToSubPage
  EVENT_DELETE_SUBPAGE = 5,  // the subpage at m_SubPage left the carousel
  EVENT_MOVE_SUBPAGE = 6,    // the subpage at m_SubPage went to m_ToSubPage
};

// One changed cell.
class CharChange {
 public:
  // Records the cell and its codes and writes the "AddChange" diagnostic line.
  void AddChange(int x, int y, char oldChar, char newChar);

  char m_OldChar = 0x20;
  char m_NewChar = 0x20;
  int m_X = 0;
  int m_Y = 0;
};

// The fields that a pasted page address sets: the carousel's page number
// and the subpage's status (its language among them), subcode, region and
// fastext links.
struct SubPageFields {
  int pageNumber = 0;
  unsigned int pageStatus = 0;
  int subCode = -1;
  int region = 0;
  std::array<int, kFastextLinkCount> links{};
  bool operator==(const SubPageFields& other) const {
    return pageNumber == other.pageNumber && pageStatus == other.pageStatus && subCode == other.subCode &&
           region == other.region && links == other.links;
  }
  bool operator!=(const SubPageFields& other) const { return !(*this == other); }
};

// One step of the history.
class MIVEvent {
 public:
  explicit MIVEvent(int type) : m_Type(type) {}
  ~MIVEvent();
  MIVEvent(const MIVEvent&) = delete;
  MIVEvent& operator=(const MIVEvent&) = delete;

  // Writes this step to the diagnostic stream, one line for each changed cell.
  void dump() const;

  int m_Type;
  // The position of the subpage the step changed, in the carousel as it
  // stands after the step (for a deletion: where the subpage stood), and
  // where a moved subpage went (for an insertion: the subpage shown once it
  // is undone).
  int m_SubPage = 0;
  int m_ToSubPage = 0;
  // The cells the step changed, in the order it changed them (a cell may
  // come more than once): undone from the last, redone from the first.
  std::vector<CharChange> m_Changes;
  // Set when the step also changed the subpage's packets: the whole list
  // before and after it, given back by Undo and Redo.
  bool m_PacketsChanged = false;
  std::vector<TTXPacket> m_PacketsBefore;
  std::vector<TTXPacket> m_PacketsAfter;
  // The same for the magazine packets of the carousel's file head.
  bool m_HeadPacketsChanged = false;
  std::vector<TTXPacket> m_HeadPacketsBefore;
  std::vector<TTXPacket> m_HeadPacketsAfter;
  // Set when the step also changed those fields: as they were and became.
  bool m_FieldsChanged = false;
  SubPageFields m_FieldsBefore;
  SubPageFields m_FieldsAfter;
  // A subpage that an insertion or deletion took out of the carousel, held
  // here while it is out (an insertion undone, a deletion done).
  std::unique_ptr<TTXPage> m_Removed;
  // The history position that the step leads to; positions are never reused.
  std::uint64_t m_Position = 0;
  // Where Undo and Redo put the cursor: by default the first and the last
  // cell the step changed.
  CellPoint m_UndoCursor;
  CellPoint m_RedoCursor;
};
