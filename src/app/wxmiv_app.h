// The application object: starts the toolkit and opens the first main window.
#pragma once

#include <wx/app.h>

class wxMIVApp : public wxApp {
 public:
  bool OnInit() override;
  int OnExit() override;
};
