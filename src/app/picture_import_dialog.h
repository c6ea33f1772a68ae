// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog before a picture goes into the page (File > Import picture,
// Edit > Paste of a picture): where it goes, threshold or error diffusion,
// row backgrounds and separated mosaics, with a preview of the subpage as
// the conversion would leave it, made again at every change.
#pragma once

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <memory>
#include <string>

#include "editor/picture_mosaics.h"
#include "raster/glyph_masks.h"
#include "raster/page_image.h"
#include "raster/picture_reader.h"

class EditorSession;

class PictureImportDialog : public wxDialog {
 public:
  // `session` and `picture` must outlive the dialog. The selection is
  // offered only when the session has one.
  PictureImportDialog(wxWindow* parent, EditorSession& session, const DecodedPicture& picture);
  ~PictureImportDialog() override;

  // The choices as the controls hold them.
  PictureOptions Options() const;
  bool ToSelection() const;
  // Puts the choices into the controls and makes the preview again.
  void SetChoices(const PictureOptions& options, bool toSelection);
  // The preview as last made: the subpage with the picture in it.
  const wxImage& Preview() const { return m_Preview; }
  // Why the picture cannot go where chosen (OK is disabled then); empty when it can.
  const std::string& Problem() const { return m_Problem; }

 private:
  void UpdatePreview();
  void OnChange(wxCommandEvent& event);

  EditorSession& m_Session;
  const DecodedPicture& m_Picture;
  wxRadioBox* m_Area = nullptr;
  wxRadioBox* m_Dithering = nullptr;
  wxSlider* m_Threshold = nullptr;
  wxCheckBox* m_Backgrounds = nullptr;
  wxCheckBox* m_Separated = nullptr;
  wxStaticBitmap* m_PreviewBitmap = nullptr;
  wxStaticText* m_ProblemText = nullptr;
  GlyphMasks m_Glyphs;
  std::unique_ptr<PageImageComposer> m_Composer;
  wxImage m_Preview;
  std::string m_Problem;
};
