// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_import_dialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include <cstring>

#include "display_font.h"
#include "editor/editor_session.h"
#include "page/ttx_page.h"

PictureImportDialog::PictureImportDialog(wxWindow* parent, EditorSession& session,
                                         const DecodedPicture& picture)
    : wxDialog(parent, wxID_ANY, _("Import picture"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Session(session),
      m_Picture(picture),
      m_Glyphs(PageFont()),
      m_Composer(std::make_unique<PageImageComposer>(m_Glyphs)) {
  const wxString areas[] = {_("The whole page (rows 1-24)"), _("The selection")};
  m_Area = new wxRadioBox(this, wxID_ANY, _("Put the picture into"), wxDefaultPosition, wxDefaultSize, 2,
                          areas, 1, wxRA_SPECIFY_COLS, wxDefaultValidator, "ID_RADIOBOXPICTUREAREA");
  const wxString ditherings[] = {_("Error diffusion (photographs, shades)"),
                                 _("Threshold (drawings, logos)")};
  m_Dithering = new wxRadioBox(this, wxID_ANY, _("Colours"), wxDefaultPosition, wxDefaultSize, 2, ditherings,
                               1, wxRA_SPECIFY_COLS, wxDefaultValidator, "ID_RADIOBOXPICTUREDITHERING");
  auto* thresholdLabel = new wxStaticText(this, wxID_ANY, _("Threshold"));
  m_Threshold =
      new wxSlider(this, wxID_ANY, kDefaultPictureThreshold, 0, 255, wxDefaultPosition, wxSize(200, -1),
                   wxSL_HORIZONTAL | wxSL_VALUE_LABEL, wxDefaultValidator, "ID_SLIDERPICTURETHRESHOLD");
  m_Threshold->SetToolTip(_("How near to the foreground colour a part of a cell must be to be lit"));
  m_Backgrounds = new wxCheckBox(this, wxID_ANY, _("Row backgrounds"), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "ID_CHECKBOXPICTUREBACKGROUNDS");
  m_Backgrounds->SetToolTip(_("Rows may take a background colour of their own, not only black"));
  m_Separated = new wxCheckBox(this, wxID_ANY, _("Separated mosaics"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_CHECKBOXPICTURESEPARATED");
  m_ProblemText = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                   "ID_STATICTEXTPICTUREPROBLEM");
  m_PreviewBitmap = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap, wxDefaultPosition,
                                       wxSize(kColumns * kFontCellWidth, kDisplayRows * kFontCellHeight), 0,
                                       "ID_BITMAPPICTUREPREVIEW");

  auto* choices = new wxBoxSizer(wxVERTICAL);
  choices->Add(m_Area, 0, wxEXPAND | wxBOTTOM, 8);
  choices->Add(m_Dithering, 0, wxEXPAND | wxBOTTOM, 4);
  choices->Add(thresholdLabel, 0, wxLEFT, 4);
  choices->Add(m_Threshold, 0, wxEXPAND | wxBOTTOM, 8);
  choices->Add(m_Backgrounds, 0, wxBOTTOM, 4);
  choices->Add(m_Separated, 0, wxBOTTOM, 8);
  choices->Add(m_ProblemText, 0, wxEXPAND);
  auto* body = new wxBoxSizer(wxHORIZONTAL);
  body->Add(m_PreviewBitmap, 0, wxALL, 8);
  body->Add(choices, 1, wxEXPAND | wxALL, 8);
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(body, 1, wxEXPAND);
  all->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(all);

  // The selection is where a picture goes when there is one.
  const bool selection = m_Session.HasSelection();
  m_Area->Enable(1, selection);
  m_Area->SetSelection(selection ? 1 : 0);
  m_Threshold->Enable(false);
  for (wxWindow* control : {static_cast<wxWindow*>(m_Area), static_cast<wxWindow*>(m_Dithering)}) {
    control->Bind(wxEVT_RADIOBOX, &PictureImportDialog::OnChange, this);
  }
  m_Threshold->Bind(wxEVT_SLIDER, &PictureImportDialog::OnChange, this);
  m_Backgrounds->Bind(wxEVT_CHECKBOX, &PictureImportDialog::OnChange, this);
  m_Separated->Bind(wxEVT_CHECKBOX, &PictureImportDialog::OnChange, this);
  UpdatePreview();
}

PictureImportDialog::~PictureImportDialog() = default;

PictureOptions PictureImportDialog::Options() const {
  PictureOptions options;
  options.dithering =
      m_Dithering->GetSelection() == 1 ? PictureDithering::Threshold : PictureDithering::ErrorDiffusion;
  options.threshold = m_Threshold->GetValue();
  options.rowBackgrounds = m_Backgrounds->GetValue();
  options.separated = m_Separated->GetValue();
  return options;
}

bool PictureImportDialog::ToSelection() const { return m_Area->GetSelection() == 1; }

void PictureImportDialog::SetChoices(const PictureOptions& options, bool toSelection) {
  m_Area->SetSelection(toSelection && m_Session.HasSelection() ? 1 : 0);
  m_Dithering->SetSelection(options.dithering == PictureDithering::Threshold ? 1 : 0);
  m_Threshold->SetValue(options.threshold);
  m_Backgrounds->SetValue(options.rowBackgrounds);
  m_Separated->SetValue(options.separated);
  UpdatePreview();
}

void PictureImportDialog::OnChange(wxCommandEvent&) { UpdatePreview(); }

void PictureImportDialog::UpdatePreview() {
  const PictureOptions options = Options();
  m_Threshold->Enable(options.dithering == PictureDithering::Threshold);
  const PicturePixels pixels{m_Picture.pixels.data(), m_Picture.width, m_Picture.height};
  m_Problem.clear();
  const std::unique_ptr<TTXPage> preview =
      m_Session.PicturePreview(pixels, options, ToSelection(), m_Problem);
  m_ProblemText->SetLabel(wxString::FromUTF8(m_Problem));
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(preview != nullptr);
  // The page as a receiver shows it, without the cursor.
  const RenderView view = m_Session.View();
  const TTXPage& shown = preview != nullptr ? *preview : m_Session.Current();
  const PageImage& image = m_Composer->Compose(shown, view, kFontCellWidth, kFontCellHeight, false);
  wxImage picture(image.width, image.height, false);
  unsigned char* rgb = picture.GetData();
  for (const Pixel p : image.frames.front().pixels) {
    *rgb++ = RedOf(p);
    *rgb++ = GreenOf(p);
    *rgb++ = BlueOf(p);
  }
  m_Preview = picture;
  m_PreviewBitmap->SetBitmap(wxBitmap(m_Preview));
}
