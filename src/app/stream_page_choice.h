// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a packet stream: a recorded service holds many pages, so the user
// chooses which one becomes the window's carousel.
#pragma once

#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/editor_session.h"
#include "formats/t42_stream.h"

class TTXCarousel;
class wxWindow;

struct StreamPageChoice {
  bool isStream = false;   // the file is a packet stream with pages
  bool cancelled = false;  // the user chose none of them, and the carousel stays
  std::unique_ptr<TTXCarousel> page;
  int pages = 0;        // page numbers in the stream
  ReloadSource source;  // where Reload reads the chosen page again
  wxString notice;      // what was damaged, for the status bar; empty when nothing was
};

// The lines of the choice: page number, subpage count and header text.
std::vector<wxString> StreamPageLabels(const std::vector<T42PageSummary>& pages);

// What cancelling the choice of page does: keep the carousel there is (Open),
// or open the stream's first page, which the window shows already (a stream
// named at start).
enum class StreamChoiceCancel { KeepsCarousel, OpensFirstPage };

// When `path` is a packet stream that holds pages, reads it and gives the
// carousel of its only page number, or of the one the user picks in a dialog
// when it holds several. Anything else is left to LoadPageFile.
StreamPageChoice OpenStreamPage(wxWindow* parent, const wxString& path, const wxString& name,
                                StreamChoiceCancel cancel = StreamChoiceCancel::KeepsCarousel);
