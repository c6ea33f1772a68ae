#include "wxmiv_app.h"

#include <wx/config.h>
#include <wx/image.h>

#include "app_version.h"
#include "display_font.h"
#include "wxmiv_frame.h"

bool wxMIVApp::OnInit() {
  wxInitAllImageHandlers();
  // The font has to be known to the toolkit before the first font is made.
  LoadDisplayFont();
  // The page to open is the first argument, taken as it is; no options.
  const wxString initialPage = argc > 1 ? argv[1] : wxString(kDefaultPageName);
  auto* frame = new wxMIVFrame(nullptr, wxID_ANY, initialPage);
  frame->Show(true);
  SetTopWindow(frame);
  return true;
}

int wxMIVApp::OnExit() {
  // The window geometry store: flushed and gone while the toolkit can still
  // report a failed write.
  delete wxConfigBase::Set(nullptr);
  return wxApp::OnExit();
}

wxIMPLEMENT_APP(wxMIVApp);
