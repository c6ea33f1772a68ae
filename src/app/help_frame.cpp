// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_frame.h"

#include <wx/display.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>

#include <algorithm>

namespace {

// The toolkit's HTML view knows no inline blocks: the three boxes are the
// cells of one table row, each framed by a black table with 2 pixels of padding.
const char kHelpText[] =
    "<html><body><font face=\"Helvetica, Arial, Sans-Serif\">"
    "<table cellspacing=\"6\" cellpadding=\"0\"><tr>"

    "<td valign=\"top\" width=\"300\"><table bgcolor=\"#000000\" cellspacing=\"0\" cellpadding=\"2\" "
    "width=\"100%\"><tr><td>"
    "<table bgcolor=\"#FFFFBB\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr><td>"
    "<b>Special keys</b><br>"
    "Page Up - Show next page of carousel<br>"
    "Page Down - Show previous page of carousel<br>"
    "F9 - Next subpage<br>"
    "Shift-F9 - Previous subpage<br>"
    "F11 - Hide/Reveal<br>"
    "CTRL-Z - Undo<br>"
    "CTRL-SHIFT-Z - Redo<br>"
    "Alt-Gr - Show control codes<br>"
    "Alt with an underlined letter - Open that menu<br>"
    "F10 - Open the menu bar<br>"
    "CTRL-SHIFT-S - Save as<br>"
    "F5 - Reload the page from its file<br>"
    "<br>"
    "<b>Typing</b><br>"
    "Every character of the page's character set types its code; dead keys and Compose work too<br>"
    "CTRL-SHIFT-I - Insert mode: typing pushes the rest of the row right<br>"
    "Edit, Insert attribute - Every spacing attribute by its name<br>"
    "CTRL-X - Cut, the selection becomes spaces<br>"
    "CTRL-V - Paste; text of other programs wraps at the cursor's column or in the selection<br>"
    "<br>"
    "<b>Rows and characters</b><br>"
    "INSERT - Insert a space, the rest of the row moves right<br>"
    "CTRL-SHIFT-F - Delete the character, the rest of the row moves left<br>"
    "CTRL-INSERT - Insert a blank row, the rows below move down<br>"
    "CTRL-SHIFT-E - Delete the row, the rows below move up<br>"
    "CTRL-SHIFT-C - Duplicate the row<br>"
    "CTRL-SHIFT-P - Clear the page<br>"
    "<br>"
    "<b>Mosaics</b> of the selection, or of the cursor's cell<br>"
    "CTRL-SHIFT-UP - Shift the pixels up<br>"
    "CTRL-SHIFT-DOWN - Shift the pixels down<br>"
    "CTRL-SHIFT-LEFT - Shift the pixels left<br>"
    "CTRL-SHIFT-RIGHT - Shift the pixels right<br>"
    "CTRL-SHIFT-L - Fill: every pixel on (lit)<br>"
    "CTRL-SHIFT-K - Clear: every pixel off<br>"
    "CTRL-SHIFT-R - Invert the pixels (reverse)<br>"
    "<br>"
    "<b>Pictures</b> (File - Import picture)<br>"
    "CTRL-V - A picture on the clipboard goes into mosaics<br>"
    "<b>Mosaic tools</b> for the mouse<br>"
    "CTRL-1 - Freehand<br>"
    "CTRL-2 - Line<br>"
    "CTRL-3 - Rectangle<br>"
    "CTRL-4 - Filled rectangle<br>"
    "CTRL-5 - Flood fill<br>"
    "ALT-1, ALT-2, ALT-3 - Brush of 1, 2 or 3 pixels<br>"
    "Shift with a freehand drag - Straight line<br>"
    "<br>"
    "<b>View</b><br>"
    "CTRL-+ - Zoom in<br>"
    "CTRL-- - Zoom out<br>"
    "CTRL-0 - Zoom to fit the window<br>"
    "CTRL-G - Grid of cell outlines<br>"
    "F8 - Play the carousel, each subpage for its cycle time; a key or a click stops it<br>"
    "F6 - Enhancements panel: the triplets beside the page<br>"
    "<br>"
    "Escape - Close this window"
    "</td></tr></table></td></tr></table></td>"

    "<td valign=\"top\" width=\"280\"><table bgcolor=\"#000000\" cellspacing=\"0\" cellpadding=\"2\" "
    "width=\"100%\"><tr><td>"
    "<table bgcolor=\"#FFFFFF\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr><td>"
    "<b>Text colours</b><br>"
    "Shift-F1 - Red text<br>"
    "Shift-F2 - Green text<br>"
    "Shift-F3 - Yellow text<br>"
    "Shift-F4 - Blue text<br>"
    "Shift-F5 - Magenta text<br>"
    "Shift-F6 - Cyan text<br>"
    "Shift-F7 - White text<br>"
    "Shift-F8 - Black text (Level 2.5)"
    "</td></tr><tr><td bgcolor=\"#BBBBBB\">"
    "<b>Graphic colours</b><br>"
    "When the small graphics cursor is displayed then pressing space will toggle the pixel on and "
    "off. Also, the keys q,w,a,s,z,x toggle individual bits within a mosaic character<br>"
    "On mosaics a click or a drag of the mouse lights pixels with the mosaic tool; the right button "
    "clears them; with Shift a freehand drag draws a straight line<br>"
    "Ctrl-F1 - Graphics red<br>"
    "Ctrl-F2 - Graphics green<br>"
    "Ctrl-F3 - Graphics yellow<br>"
    "Ctrl-F4 - Graphics blue<br>"
    "Ctrl-F5 - Graphics magenta<br>"
    "Ctrl-F6 - Graphics cyan<br>"
    "Ctrl-F7 - Graphics white<br>"
    "Ctrl-F8 - Graphics black (Level 2.5)"
    "</td></tr></table></td></tr></table></td>"

    "<td valign=\"top\" width=\"280\"><table bgcolor=\"#000000\" cellspacing=\"0\" cellpadding=\"2\" "
    "width=\"100%\"><tr><td>"
    "<table bgcolor=\"#BBBBBB\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr><td>"
    "<b>Effects</b><br>"
    "CTRL-H - Flash<br>"
    "CTRL-I - Steady<br>"
    "CTRL-J - End Box<br>"
    "CTRL-K - Start Box<br>"
    "CTRL-L - Normal height<br>"
    "CTRL-M (enter) - Double height<br>"
    "CTRL-R - Conceal display<br>"
    "CTRL-D - Contiguous graphics<br>"
    "CTRL-T - Separated graphics<br>"
    "CTRL-U - Black background<br>"
    "CTRL-B - New background<br>"
    "CTRL-W - Hold graphics<br>"
    "CTRL-SHIFT-X - Release graphics<br>"
    "CTRL-SHIFT-N - Double width (Level 2.5)<br>"
    "CTRL-SHIFT-O - Double size (Level 2.5)<br>"
    "CTRL-SHIFT-G - ESC, switch to the second G0 set (Level 2.5)<br>"
    "<br>"
    "CTRL-BACKSPACE - Delete Row"
    "</td></tr></table></td></tr></table></td>"

    "</tr></table></font></body></html>";

// Room around the text, so that a window of the text's size shows no scroll bars.
constexpr int kTextMargin = 16;

wxWindowID HtmlWindowId() {
  static const wxWindowID id = wxNewId();
  return id;
}

}  // namespace

const char* HelpText() { return kHelpText; }

HelpFrame::HelpFrame(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&) {
  Create(parent, id, _("Special Keys"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
  // The only child: the frame's layout makes it fill the client area.
  m_HtmlView = new wxHtmlWindow(this, HtmlWindowId(), wxPoint(0, 72), wxSize(344, 384), wxHW_SCROLLBAR_AUTO,
                                "ID_HTMLWINDOW1");
  m_HtmlView->SetPage(wxGetTranslation(kHelpText));
  // GTK's default frame is far smaller than the three boxes: the window opens
  // at the size of its text, within the screen, and shows scroll bars when
  // the user makes it smaller.
  const wxRect screen = wxGetClientDisplayRect();
  if (wxHtmlContainerCell* cell = m_HtmlView->GetInternalRepresentation()) {
    cell->Layout(screen.width);
    const int width = std::min(cell->GetMaxTotalWidth() + kTextMargin, screen.width * 9 / 10);
    cell->Layout(width);
    SetClientSize(width, std::min(cell->GetHeight() + kTextMargin, screen.height * 9 / 10));
  }
  Bind(wxEVT_CLOSE_WINDOW, &HelpFrame::OnClose, this);
  Bind(wxEVT_CHAR_HOOK, &HelpFrame::OnCharHook, this);
}

void HelpFrame::OnCharHook(wxKeyEvent& event) {
  // Escape closes the window, as it closes a dialog; every other key goes
  // on to the text, which scrolls with the arrow and page keys.
  if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
    Close();
    return;
  }
  event.Skip();
}

void HelpFrame::OnClose(wxCloseEvent&) {
  // Kept for the next "Special keys" command; the main window that owns it
  // deletes it when it goes.
  Hide();
}
