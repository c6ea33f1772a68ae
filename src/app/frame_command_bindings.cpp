// SPDX-License-Identifier: GPL-3.0-or-later
// The binding of the main window's file, edit, presentation and help commands.
#include "command_ids.h"
#include "wxmiv_frame.h"

// Connects the window's close, menu and timer events to the frame's member functions, by the ids
// that Ids() drew for this run. A single command has one id, while language, region and level each
// share one handler over a range.
void wxMIVFrame::BindCommands() {
  const CommandIds& ids = Ids();
  Bind(wxEVT_CLOSE_WINDOW, &wxMIVFrame::OnClose, this);
  Bind(wxEVT_MENU, &wxMIVFrame::OnNew, this, ids.fileNew);
  Bind(wxEVT_MENU, &wxMIVFrame::OnOpen, this, ids.fileOpen);
  Bind(wxEVT_MENU, &wxMIVFrame::OnSave, this, ids.fileSave);
  Bind(wxEVT_MENU, &wxMIVFrame::OnSaveAs, this, ids.fileSaveAs);
  Bind(wxEVT_MENU, &wxMIVFrame::OnNewWindow, this, ids.newWindow);
  Bind(wxEVT_MENU, &wxMIVFrame::OnUndo, this, ids.undo);
  Bind(wxEVT_MENU, &wxMIVFrame::OnCopy, this, ids.copy);
  Bind(wxEVT_MENU, &wxMIVFrame::OnSelectAll, this, ids.selectAll);
  Bind(wxEVT_MENU, &wxMIVFrame::OnInsertSubPage, this, ids.insertSubpage);
  Bind(wxEVT_MENU, &wxMIVFrame::OnDeleteSubPage, this, ids.deleteSubpage);
  // Both ends of the range are included, so language[0] to language[7] covers eight items and the
  // handler gets 0 to 7 by subtraction.
  Bind(wxEVT_MENU, &wxMIVFrame::OnLanguage, this, ids.language[0], ids.language[7]);
  Bind(wxEVT_MENU, &wxMIVFrame::OnRegion, this, ids.region[0], ids.region[7]);
  Bind(wxEVT_MENU, &wxMIVFrame::OnLevel, this, ids.level[0], ids.level[kLevelCount - 1]);
  // Timer events carry the id of their timer, so this handler gets no other timer's ticks.
  Bind(wxEVT_TIMER, &wxMIVFrame::OnFastFlashTimer, this, ids.fastFlashTimer);
  Bind(wxEVT_MENU, &wxMIVFrame::OnProperties, this, ids.properties);
  Bind(wxEVT_MENU, &wxMIVFrame::OnSpecialKeys, this, ids.specialKeys);
  Bind(wxEVT_MENU, &wxMIVFrame::OnAbout, this, ids.about);
}
