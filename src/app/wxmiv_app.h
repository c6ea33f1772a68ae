// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: starts the toolkit and opens the main windows.
#pragma once

#include <wx/app.h>
#include <wx/arrstr.h>

class wxMIVApp : public wxApp {
 public:
  // `pageFiles`: the files named on the command line, each opened in a
  // window of its own; none opens the start-up page.
  explicit wxMIVApp(const wxArrayString& pageFiles) : m_PageFiles(pageFiles) {}

  bool OnInit() override;
  int OnExit() override;

 private:
  wxArrayString m_PageFiles;
};
