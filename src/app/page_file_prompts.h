// SPDX-License-Identifier: GPL-3.0-or-later
// What the file commands tell and ask the user about reading and writing
// page files: a file refused, cut short or of no known type when read, a
// file that another program changed before Save replaces it, what a type of
// file leaves out of the page before it is written, the question before a
// cut carousel is written over its file, and a save that failed.
#pragma once

#include <wx/string.h>

#include <string>

#include "editor/editor_session.h"
#include "page/page_load_outcome.h"

// Tells the user when the page file `path` was refused (not a regular file),
// read only in part, or read as a raw dump because no reader recognised it;
// says nothing otherwise.
void ReportLoadOutcome(const PageLoadOutcome& outcome, const wxString& path);

// Asks whether to write the shortened carousel over the file it was cut
// from. True when the save may go on.
bool ConfirmSaveOverCutFile(const CutFileQuestion& question);

// The answer to the question before Save replaces a file that has changed
// since the window read or wrote it.
enum class ChangedFileAnswer { Save, SaveAs, Cancel };

// Asks, when `check` found the file changed, replaced, made or deleted since,
// whether to save over it (or there again), under another name, or not at
// all; Save when nothing changed, without asking.
ChangedFileAnswer AskAboutChangedFile(const SaveTargetCheck& check);

// Asks whether to write the file `name` as `type`, which leaves out
// `leftOut` of the carousel; `again` when the file was saved as that type
// before and the page has come to hold more since. True when the save may go on.
bool ConfirmSaveLeavingOut(const wxString& name, PageFileType type, const LeftOut& leftOut, bool again);

// "File NOT saved." with the reason and what would save it, in a message
// box: another name or place when the file could not be written, another
// page number or type when the type cannot hold the page.
void ReportNotSaved(const SaveResult& result);
