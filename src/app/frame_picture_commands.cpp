// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures in the main window: File > Import picture and the paste of a
// picture from the clipboard, which convert it into mosaics after the
// import's dialog, and View > Tracing picture, a picture under the page that
// belongs to the window alone.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <string>
#include <utility>

#include "command_ids.h"
#include "locale_text.h"
#include "page_view.h"
#include "picture_import_dialog.h"
#include "raster/picture_reader.h"
#include "user_prompts.h"
#include "wxmiv_frame.h"

namespace {

// In percent, in the order of the radio items and of ids.tracingOpacity. OnTracingOpacity turns an
// id back into an index here.
constexpr int kTracingOpacities[3] = {25, 50, 75};

// The pixels of a picture from the toolkit, its transparent parts on black
// as a picture file's are.
DecodedPicture PictureOfImage(const wxImage& image) {
  DecodedPicture picture;
  picture.width = image.GetWidth();
  picture.height = image.GetHeight();
  const unsigned char* rgb = image.GetData();
  // One byte for each pixel, apart from the three colour bytes in rgb. Null means that the picture
  // is opaque throughout.
  const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
  // Widened before the multiplication, so that a large picture does not overflow int.
  const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
  picture.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned opacity = alpha != nullptr ? alpha[i] : 255;
    // Blends with black, and the 127 rounds to the nearest value. A channel of 200 at opacity 128
    // gives 25727 / 255 = 100; at 255 it stays 200, and at 0 it becomes 0.
    const auto channel = [&](int c) { return (unsigned{rgb[i * 3 + c]} * opacity + 127) / 255; };
    // Red goes in the high byte and blue in the low one: 255, 128, 0 becomes 0xFF8000.
    picture.pixels[i] = (Pixel{channel(0)} << 16) | (Pixel{channel(1)} << 8) | channel(2);
  }
  return picture;
}

}  // namespace

wxMenu* wxMIVFrame::BuildTracingMenu() {
  const CommandIds& ids = Ids();
  auto* menu = new wxMenu;
  menu->Append(ids.tracingLoad, _("Load..."), _("Show a PNG, JPEG or GIF picture under the page"));
  m_TracingClearItem =
      menu->Append(ids.tracingClear, _("Clear"), _("Show the page without its tracing picture"));
  menu->AppendSeparator();
  for (int i = 0; i < 3; ++i) {
    m_TracingOpacityItems[static_cast<std::size_t>(i)] = menu->AppendRadioItem(
        ids.tracingOpacity[i], wxString::Format(_("Opacity %d%%"), kTracingOpacities[i]),
        _("How strongly the tracing picture shows through the page's black"));
  }
  // Ticks 50% without sending an event, so the view is not told. Its own opacity at the start has
  // to agree with this item.
  m_TracingOpacityItems[1]->Check(true);
  m_TracingClearItem->Enable(false);
  return menu;
}

void wxMIVFrame::BindPictureCommands() {
  const CommandIds& ids = Ids();
  Bind(wxEVT_MENU, &wxMIVFrame::OnImportPicture, this, ids.importPicture);
  Bind(wxEVT_MENU, &wxMIVFrame::OnTracingLoad, this, ids.tracingLoad);
  Bind(wxEVT_MENU, &wxMIVFrame::OnTracingClear, this, ids.tracingClear);
  // One handler for a range of ids, which works only while the three ids are consecutive and
  // ascending.
  Bind(wxEVT_MENU, &wxMIVFrame::OnTracingOpacity, this, ids.tracingOpacity[0], ids.tracingOpacity[2]);
}

// Returns false both when the user cancels, silently, and when the file cannot be read, after a
// message. Only after true may the caller use the picture.
bool wxMIVFrame::ChoosePicture(const wxString& title, DecodedPicture& picture) {
  // "All files" is "*": GTK's "*.*" hides the names without a dot.
  wxFileDialog dialog(
      this, title, wxEmptyString, wxEmptyString,
      _("Pictures (*.png, *.jpg, *.jpeg, *.gif)|*.png;*.PNG;*.jpg;*.JPG;*.jpeg;*.JPEG;*.gif;*.GIF|"
        "All files|*"),
      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  const FileChoice choice = ChooseFile(dialog);
  if (!choice.chosen) return false;
  std::string why;
  if (!ReadPictureFile(LocaleNarrow(choice.path), picture, why)) {
    AskUser(wxString::Format(_("The picture %s cannot be read:\n%s"), choice.name, LocaleWide(why)),
            _("Error"), wxOK | wxICON_ERROR);
    return false;
  }
  return true;
}

void wxMIVFrame::ImportPicture(const DecodedPicture& picture) {
  PictureImportDialog dialog(this, *m_Session, picture);
  if (ShowModalDialog(dialog) != wxID_OK) return;
  std::string problem;
  // Passes a pointer to the picture's own pixels, so the picture must outlive the call. The reason
  // for a failure comes back as UTF-8, unlike the locale text in ChoosePicture.
  if (!m_Session->ImportPicture({picture.pixels.data(), picture.width, picture.height}, dialog.Options(),
                                dialog.ToSelection(), problem)) {
    AskUser(_("The picture was not imported:\n") + wxString::FromUTF8(problem), _("Error"),
            wxOK | wxICON_ERROR);
    return;
  }
  CommandDone();
}

void wxMIVFrame::OnImportPicture(wxCommandEvent&) {
  DecodedPicture picture;
  if (ChoosePicture(_("Import picture"), picture)) ImportPicture(picture);
}

// True means that the clipboard held a picture, even if the user then cancels the import or it
// fails. False means that nothing was done.
bool wxMIVFrame::PastePicture() {
  wxClipboard* clipboard = Clipboard();
  if (!clipboard->Open()) return false;
  wxBitmapDataObject data;
  // Text wins: a clipboard that offers both text and a bitmap does not count as a picture.
  const bool picture = !clipboard->IsSupported(wxDF_UNICODETEXT) && !clipboard->IsSupported(wxDF_TEXT) &&
                       clipboard->IsSupported(wxDF_BITMAP) && clipboard->GetData(data) &&
                       data.GetBitmap().IsOk();
  // Closed before the dialog opens, as other programs cannot use the clipboard while it is held.
  // The data object keeps the bitmap.
  clipboard->Close();
  if (!picture) return false;
  ImportPicture(PictureOfImage(data.GetBitmap().ConvertToImage()));
  return true;
}

void wxMIVFrame::OnTracingLoad(wxCommandEvent&) {
  DecodedPicture picture;
  // A cancelled or failed choice leaves the present tracing picture as it was.
  if (!ChoosePicture(_("Tracing picture"), picture)) return;
  m_View->Tracing().Set(std::move(picture));
  m_TracingClearItem->Enable(true);
  m_View->Refresh(false);
}

void wxMIVFrame::OnTracingClear(wxCommandEvent&) {
  m_View->Tracing().Clear();
  m_TracingClearItem->Enable(false);
  m_View->Refresh(false);
}

void wxMIVFrame::OnTracingOpacity(wxCommandEvent& event) {
  // The third item's id, two above the first, gives index 2 and so 75%. The opacity can be chosen
  // before a picture is loaded.
  const int index = event.GetId() - Ids().tracingOpacity[0];
  if (index < 0 || index >= 3) return;
  m_View->Tracing().SetOpacity(kTracingOpacities[index]);
  m_TracingOpacityItems[static_cast<std::size_t>(index)]->Check(true);
  m_View->Refresh(false);
}
