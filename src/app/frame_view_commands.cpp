// SPDX-License-Identifier: GPL-3.0-or-later
// The View menu (zoom, aspect, grid), kept with the window's geometry, and
// File > Export image: the shown subpage as a picture.
#include <wx/config.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <algorithm>
#include <ctime>

#include "command_ids.h"
#include "display_font.h"
#include "locale_text.h"
#include "page/ttx_page.h"
#include "page_view.h"
#include "raster/glyph_masks.h"
#include "raster/page_image.h"
#include "user_prompts.h"
#include "wxmiv_frame.h"

namespace {

// Where the persistence of window geometry keeps the window's size.
const wxString kGeometryGroup = "/Persistent_Options/Window/wxMIV";
constexpr PageAspect kAspects[3] = {PageAspect::FontCells, PageAspect::FourThree, PageAspect::SixteenNine};
const char* const kAspectNames[3] = {"font", "4:3", "16:9"};

int AspectIndex(PageAspect aspect) {
  return static_cast<int>(std::find(std::begin(kAspects), std::end(kAspects), aspect) - std::begin(kAspects));
}

// The choices of the Export image dialog, in its order of file types.
enum ImageChoice { kPng1x, kPng2x, kGifAnimation };

// Whether the subpage's concealed text shows in its picture when revealed:
// only then is there a choice to make.
bool RevealShowsMore(PageImageComposer& composer, const TTXPage& page, RenderView view) {
  view.reveal = false;
  const std::vector<Pixel> concealed =
      composer.Compose(page, view, kFontCellWidth, kFontCellHeight, false).frames.front().pixels;
  view.reveal = true;
  return composer.Compose(page, view, kFontCellWidth, kFontCellHeight, false).frames.front().pixels !=
         concealed;
}

}  // namespace

wxMenu* wxMIVFrame::BuildViewMenu() {
  const CommandIds& ids = Ids();
  auto* view = new wxMenu;
  wxMenuItem* zoomIn = view->Append(ids.zoomIn, _("Zoom in\tCTRL-+"), _("Show the page larger"));
  wxMenuItem* zoomOut = view->Append(ids.zoomOut, _("Zoom out\tCTRL--"), _("Show the page smaller"));
  // Plus is a shifted key on most keyboards: Ctrl with the key itself, with
  // or without Shift, zooms in as well, and so do the keypad's plus and minus.
  for (const wxAcceleratorEntry& key :
       {wxAcceleratorEntry(wxACCEL_CTRL, '='), wxAcceleratorEntry(wxACCEL_CTRL | wxACCEL_SHIFT, '='),
        wxAcceleratorEntry(wxACCEL_CTRL | wxACCEL_SHIFT, '+'),
        wxAcceleratorEntry(wxACCEL_CTRL, WXK_NUMPAD_ADD)}) {
    zoomIn->AddExtraAccel(key);
  }
  zoomOut->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT));
  view->Append(ids.zoomFit, _("Zoom to fit\tCTRL-0"), _("Show the page as large as the window allows"));
  auto* aspect = new wxMenu;
  const wxString labels[3] = {_("Font cells (12:20)"), _("4:3 screen"), _("16:9 screen")};
  const wxString help[3] = {_("Cells of the font's own shape, every dot on whole pixels"),
                            _("The page as a 4:3 television shows it"),
                            _("The page as a 16:9 television stretches it")};
  for (int i = 0; i < 3; ++i) {
    m_AspectItems[static_cast<std::size_t>(i)] = aspect->AppendRadioItem(ids.aspect[i], labels[i], help[i]);
  }
  view->Append(ids.aspectMenu, _("Aspect"), aspect, _("The shape the page is shown in"));
  view->AppendSeparator();
  m_GridItem = view->AppendCheckItem(ids.grid, _("Grid\tCTRL-G"), _("Show the outline of every cell"));
  view->Append(ids.tracingMenu, _("Tracing picture"), BuildTracingMenu(),
               _("A picture under the page, to draw over; never saved with the page"));
  // F8 types nothing into the page; Shift-F8 and Ctrl-F8 are the black attributes.
  view->AppendSeparator();
  m_PlayItem = view->AppendCheckItem(ids.playCarousel, _("Play carousel\tF8"),
                                     _("Show the subpages in turn at their cycle times, as a receiver does"));
  view->AppendSeparator();
  view->Append(ids.servicePagesMenu, _("DRCS pages"),
               m_DeferredSubmenus.Add([this](wxMenu& menu) { FillServicePagesMenu(menu); }),
               _("The DRCS and object pages that the page's characters and objects come from"));
  return view;
}

void wxMIVFrame::BindViewCommands() {
  const CommandIds& ids = Ids();
  Bind(wxEVT_MENU, &wxMIVFrame::OnExportImage, this, ids.exportImage);
  Bind(wxEVT_MENU, &wxMIVFrame::OnZoomIn, this, ids.zoomIn);
  Bind(wxEVT_MENU, &wxMIVFrame::OnZoomOut, this, ids.zoomOut);
  Bind(wxEVT_MENU, &wxMIVFrame::OnZoomFit, this, ids.zoomFit);
  Bind(wxEVT_MENU, &wxMIVFrame::OnAspect, this, ids.aspect[0], ids.aspect[2]);
  Bind(wxEVT_MENU, &wxMIVFrame::OnGrid, this, ids.grid);
  Bind(wxEVT_MENU, &wxMIVFrame::OnPlayCarousel, this, ids.playCarousel);
  Bind(wxEVT_MENU, &wxMIVFrame::OnExportAnimation, this, ids.exportAnimation);
}

void wxMIVFrame::ZoomTo(int cellHeight) {
  // As large as asked, but no larger than the display shows whole.
  const wxSize around = GetSize() - GetClientSize();
  const int index = wxDisplay::GetFromWindow(this);
  const wxRect screen = wxDisplay(static_cast<unsigned>(std::max(index, 0))).GetClientArea();
  // The largest height that fits, not the next step down: that could be
  // smaller than the page already was, and Zoom in would shrink it.
  while (cellHeight > kSmallestCellHeight) {
    const wxSize page = m_View->PageSizeAt(cellHeight) + wxSize(EnhancementsPaneWidth(), 0);
    if (page.x + around.x <= screen.width && page.y + around.y <= screen.height) break;
    --cellHeight;
  }
  if (IsMaximized()) Maximize(false);
  m_View->SetZoom(cellHeight);
  SetClientSize(m_View->PageSizeAt(cellHeight) + wxSize(EnhancementsPaneWidth(), 0));
  m_View->Refresh(false);
}

void wxMIVFrame::OnZoomIn(wxCommandEvent&) { ZoomTo(ZoomedIn(m_View->CharHeight())); }

void wxMIVFrame::OnZoomOut(wxCommandEvent&) { ZoomTo(ZoomedOut(m_View->CharHeight())); }

void wxMIVFrame::OnZoomFit(wxCommandEvent&) { m_View->SetZoom(PageView::kZoomToFit); }

void wxMIVFrame::OnAspect(wxCommandEvent& event) {
  const int index = event.GetId() - Ids().aspect[0];
  if (index < 0 || index >= 3) return;
  m_View->SetAspect(kAspects[index]);
  m_AspectItems[static_cast<std::size_t>(index)]->Check(true);
  // At a zoom of its own the window takes the page's new width.
  if (m_View->Zoom() != PageView::kZoomToFit) ZoomTo(m_View->Zoom());
}

void wxMIVFrame::OnGrid(wxCommandEvent&) {
  m_View->SetGrid(!m_View->Grid());
  m_GridItem->Check(m_View->Grid());
}

void wxMIVFrame::RestoreViewSettings() {
  wxConfigBase* config = wxConfigBase::Get(false);
  if (config == nullptr) return;
  const wxString aspect = config->Read(kGeometryGroup + "/Aspect", kAspectNames[0]);
  for (int i = 0; i < 3; ++i) {
    if (aspect == kAspectNames[i]) {
      m_View->SetAspect(kAspects[i]);
      m_AspectItems[static_cast<std::size_t>(i)]->Check(true);
    }
  }
  m_View->SetZoom(static_cast<int>(config->ReadLong(kGeometryGroup + "/CellHeight", PageView::kZoomToFit)));
}

void wxMIVFrame::SaveViewSettings() {
  wxConfigBase* config = wxConfigBase::Get(false);
  if (config == nullptr || m_View == nullptr) return;
  config->Write(kGeometryGroup + "/Aspect", kAspectNames[AspectIndex(m_View->Aspect())]);
  config->Write(kGeometryGroup + "/CellHeight", static_cast<long>(m_View->Zoom()));
  // The saved size has room for the panel when it was shown.
  config->Write(kGeometryGroup + "/EnhancementsPanel", EnhancementsPaneShown());
}

bool wxMIVFrame::EnhancementsPaneWasShown() {
  wxConfigBase* config = wxConfigBase::Get(false);
  return config != nullptr && config->ReadBool(kGeometryGroup + "/EnhancementsPanel", false);
}

void wxMIVFrame::OnExportImage(wxCommandEvent&) {
  // The page as a receiver shows it: the header filled in, no cursor, no
  // selection, no control codes and no grid.
  RenderView view = m_Session->View();
  view.cursor = {0, 1};
  view.showControlCodes = false;
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &view.localTime);
  GlyphMasks glyphs(PageFont());
  PageImageComposer composer(glyphs);
  // Concealed text is in the picture or not as the user says; the answer
  // offered is what the window shows now.
  if (RevealShowsMore(composer, m_Session->Current(), view)) {
    const int answer =
        AskUser(_("This subpage holds concealed text. Show it in the picture?\n\n"
                  "Yes shows it, as the window does with the text revealed (F11); No "
                  "hides it, as a receiver does until its reveal key is pressed."),
                _("Export image"), wxYES_NO | wxCANCEL | wxICON_QUESTION | (view.reveal ? 0 : wxNO_DEFAULT));
    if (answer == wxCANCEL) return;
    view.reveal = answer == wxYES;
  }
  const bool flashes =
      composer.Compose(m_Session->Current(), view, kFontCellWidth, kFontCellHeight, true).frames.size() > 1;

  wxString filters =
      _("PNG picture, cells of 12 x 20 pixels (*.png)|*.png|"
        "PNG picture, cells of 24 x 40 pixels (*.png)|*.png");
  if (flashes) filters += _("|GIF animation of the flashing, 12 x 20 (*.gif)|*.gif");
  const wxString pageFile = LocaleWide(m_Session->Carousel().GetFilename());
  const wxString name = pageFile.empty() ? wxString::Format("P%x", m_Session->Carousel().GetPageNumber() >> 8)
                                         : wxFileName(pageFile).GetName();
  wxFileDialog dialog(this, _("Export image"), pageFile.empty() ? wxString() : wxFileName(pageFile).GetPath(),
                      name + ".png", filters, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  const FileChoice choice = ChooseFile(dialog);
  if (!choice.chosen) return;
  // The name's own extension says the type, as in Save as; a name without
  // one takes the type chosen in the dialog and its extension. The dialog
  // asked about replacing the name as typed, not this one.
  wxFileName path(choice.path);
  const wxString extension = path.GetExt().Lower();
  const bool gif = extension == "gif" || (extension != "png" && choice.filterIndex == kGifAnimation);
  const int scale = !gif && choice.filterIndex == kPng2x ? 2 : 1;
  if (!path.HasExt()) {
    path.SetExt(gif ? "gif" : "png");
    if (path.FileExists() &&
        AskUser(wxString::Format(_("%s already exists.\nDo you want to replace it?"), path.GetFullName()),
                _("Please confirm"), wxYES_NO | wxICON_QUESTION) != wxYES) {
      return;
    }
  }

  const PageImage& image =
      composer.Compose(m_Session->Current(), view, kFontCellWidth * scale, kFontCellHeight * scale, gif);
  std::string why;
  const std::string file = LocaleNarrow(path.GetFullPath());
  const bool written =
      gif ? WriteGifFile(file, image.width, image.height, image.frames, why)
          : WritePngFile(file, image.frames.front().pixels.data(), image.width, image.height, why);
  if (!written) {
    AskUser(_("Image NOT written.\n") + LocaleWide(why), _("Error"), wxOK | wxICON_ERROR);
    return;
  }
  ShowStatusNotice(wxString::Format(_("Image written: %s"), path.GetFullPath()));
}
