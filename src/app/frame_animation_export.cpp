// SPDX-License-Identifier: GPL-3.0-or-later
// File > Export animation: the carousel as an animated GIF or PNG, as View >
// Play carousel shows it: each subpage for its cycle time, in its flash phases.
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <ctime>
#include <vector>

#include "display/receiver_view.h"
#include "display_font.h"
#include "locale_text.h"
#include "page/ttx_carousel.h"
#include "raster/animation_files.h"
#include "raster/carousel_animation.h"
#include "raster/glyph_masks.h"
#include "raster/page_image.h"
#include "user_prompts.h"
#include "wxmiv_frame.h"

namespace {

// The choices of the Export animation dialog, in its order of file types.
enum AnimationChoice { kGif1x, kGif2x, kApng1x, kApng2x };

// Whether any subpage's concealed text shows in its picture when revealed:
// only then is there a choice to make.
bool CarouselRevealsMore(PageImageComposer& composer, const TTXCarousel& carousel, RenderView view) {
  for (int i = 0; i < carousel.Count(); ++i) {
    const TTXPage& page = carousel.SubPage(i);
    view.reveal = false;
    const std::vector<Pixel> concealed =
        composer.Compose(page, view, kFontCellWidth, kFontCellHeight, false).frames.front().pixels;
    view.reveal = true;
    if (composer.Compose(page, view, kFontCellWidth, kFontCellHeight, false).frames.front().pixels !=
        concealed)
      return true;
  }
  return false;
}

}  // namespace

void wxMIVFrame::OnExportAnimation(wxCommandEvent&) {
  RenderView view = ReceiverView(m_Session->View());
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &view.localTime);
  GlyphMasks glyphs(PageFont());
  bool reveals = false;
  {
    wxBusyCursor busy;
    PageImageComposer composer(glyphs);
    reveals = CarouselRevealsMore(composer, m_Session->Carousel(), view);
  }
  // Concealed text is in the animation or not as the user says; the answer
  // offered is what the window shows now.
  if (reveals) {
    const int answer = AskUser(_("This carousel holds concealed text. Show it in the animation?\n\n"
                                 "Yes shows it, as the window does with the text revealed (F11); No "
                                 "hides it, as a receiver does until its reveal key is pressed."),
                               _("Export animation"),
                               wxYES_NO | wxCANCEL | wxICON_QUESTION | (view.reveal ? 0 : wxNO_DEFAULT));
    if (answer == wxCANCEL) return;
    view.reveal = answer == wxYES;
  }

  const wxString filters =
      _("GIF animation, cells of 12 x 20 pixels (*.gif)|*.gif|"
        "GIF animation, cells of 24 x 40 pixels (*.gif)|*.gif|"
        "Animated PNG, cells of 12 x 20 pixels (*.apng, *.png)|*.apng;*.png|"
        "Animated PNG, cells of 24 x 40 pixels (*.apng, *.png)|*.apng;*.png");
  const wxString pageFile = LocaleWide(m_Session->Carousel().GetFilename());
  const wxString name = pageFile.empty() ? wxString::Format("P%x", m_Session->Carousel().GetPageNumber() >> 8)
                                         : wxFileName(pageFile).GetName();
  wxFileDialog dialog(this, _("Export animation"),
                      pageFile.empty() ? wxString() : wxFileName(pageFile).GetPath(), name + ".gif", filters,
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  const FileChoice choice = ChooseFile(dialog);
  if (!choice.chosen) return;
  // The name's own extension says the type, as in Export image; a name
  // without one takes the type chosen in the dialog and its extension. The
  // dialog asked about replacing the name as typed, not this one.
  wxFileName path(choice.path);
  const wxString extension = path.GetExt().Lower();
  const bool chosenGif = choice.filterIndex == kGif1x || choice.filterIndex == kGif2x;
  const bool gif = extension == "gif" || (extension != "png" && extension != "apng" && chosenGif);
  const int scale = choice.filterIndex == kGif2x || choice.filterIndex == kApng2x ? 2 : 1;
  if (!path.HasExt()) {
    path.SetExt(gif ? "gif" : "apng");
    if (path.FileExists() &&
        AskUser(wxString::Format(_("%s already exists.\nDo you want to replace it?"), path.GetFullName()),
                _("Please confirm"), wxYES_NO | wxICON_QUESTION) != wxYES) {
      return;
    }
  }

  std::string why;
  bool written = false;
  {
    wxBusyCursor busy;
    CarouselFrames frames(m_Session->Carousel(), view, glyphs, kFontCellWidth * scale,
                          kFontCellHeight * scale);
    written =
        WriteAnimationFile(LocaleNarrow(path.GetFullPath()), gif ? AnimationType::Gif : AnimationType::Apng,
                           frames.Width(), frames.Height(), frames, why);
  }
  if (!written) {
    AskUser(_("Animation NOT written.\n") + LocaleWide(why), _("Error"), wxOK | wxICON_ERROR);
    return;
  }
  ShowStatusNotice(wxString::Format(_("Animation written: %s"), path.GetFullPath()));
}
