// SPDX-License-Identifier: GPL-3.0-or-later
// The window that lists the keys of the teletext spacing attributes and the
// editor's other special keys.
#pragma once

#include <wx/frame.h>

class wxHtmlWindow;

class HelpFrame : public wxFrame {
 public:
  // The position and size are not used: the window takes the toolkit's
  // defaults. It is created hidden.
  HelpFrame(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

  // A hidden help window must not keep the program running.
  bool ShouldPreventAppExit() const override { return false; }

  wxHtmlWindow* HtmlView() const { return m_HtmlView; }

 private:
  void OnClose(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);

  wxHtmlWindow* m_HtmlView = nullptr;
};

// The text that the help window shows, before translation.
const char* HelpText();
