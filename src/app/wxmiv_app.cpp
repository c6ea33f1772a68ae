// SPDX-License-Identifier: GPL-3.0-or-later
#include "wxmiv_app.h"

#include <wx/config.h>
#include <wx/image.h>
#include <wx/log.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "app_version.h"
#include "display_font.h"
#include "editor_command_line.h"
#include "wxmiv_frame.h"

bool wxMIVApp::OnInit() {
  wxInitAllImageHandlers();
  // The font has to be known to the toolkit before the first font is made;
  // it loads while the first window is built.
  BeginLoadingDisplayFont();
  wxArrayString pages = m_PageFiles;
  if (pages.empty()) pages.Add(kDefaultPageName);
  // The windows are shown in the order named; the first is the top window.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    auto* frame = new wxMIVFrame(nullptr, wxID_ANY, pages[i]);
    frame->Show(true);
    if (i == 0) SetTopWindow(frame);
  }
  return true;
}

int wxMIVApp::OnExit() {
  // The window geometry store: flushed and gone while the toolkit can still
  // report a failed write.
  delete wxConfigBase::Set(nullptr);
  return wxApp::OnExit();
}

int main(int argc, char** argv) {
  // A file-size limit must make a write fail (a save then says "File NOT
  // saved"), not end the program and its unsaved work.
  std::signal(SIGXFSZ, SIG_IGN);
  // File names in the user's own encoding, as the toolkit reads them later.
  std::setlocale(LC_ALL, "");
  const EditorCommandLine line = ParseEditorCommandLine(argc, argv, std::cout, std::cerr);
  if (!line.run) return line.status;
  // The diagnostic lines on standard output go out in blocks, not a write
  // for every line; the end of the program writes what is left.
  static char diagnosticsBuffer[1 << 16];
  std::setvbuf(stdout, diagnosticsBuffer, _IOFBF, sizeof diagnosticsBuffer);
  // The log target of the start-up, made while there is no application
  // object yet, writes to standard error: when the display cannot be opened,
  // the toolkit says so there instead of in a message box that needs the
  // display. Once the toolkit is up, it gives way to the window's own target.
  wxLog::GetActiveTarget();
  // The toolkit deletes the application object when it shuts down. It gets
  // argv as it stands, so that it opens the display that --display names.
  wxApp::SetInstance(new wxMIVApp(line.files));
  return wxEntry(argc, argv);
}
