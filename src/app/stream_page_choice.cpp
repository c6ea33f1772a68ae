// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream_page_choice.h"

#include <wx/choicdlg.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/utils.h>

#include "formats/page_file_reader.h"
#include "formats/page_readers.h"
#include "locale_text.h"
#include "page/ttx_carousel.h"
#include "user_prompts.h"

namespace {

// A header's characters as plain text: control codes become spaces.
wxString HeaderText(const std::string& cells) {
  // Codes 0x20 to 0x7E are kept; 0x7F and everything above it become spaces too. Gaps inside the
  // text stay as wide as they were, since just the two ends are trimmed.
  wxString text;
  for (const char cell : cells) {
    const auto code = static_cast<unsigned char>(cell);
    text += code >= 0x20 && code < 0x7F ? wxUniChar(code) : wxUniChar(' ');
  }
  text.Trim(true).Trim(false);
  return text;
}

// The counts cover the whole stream, so damage to other pages is reported here as well. The result
// is empty when both counts are zero.
wxString DamageNotice(const T42StreamCounts& counts, int magazinePage, std::size_t pages) {
  if (counts.packetsSkipped == 0 && counts.rowsWithErrors == 0) return wxString();
  return wxString::Format(_("Page %03X of %zu in the stream: %llu packets skipped, %llu rows with errors"),
                          static_cast<unsigned int>(magazinePage), pages,
                          static_cast<unsigned long long>(counts.packetsSkipped),
                          static_cast<unsigned long long>(counts.rowsWithErrors));
}

}  // namespace

// The labels keep the order of `pages`: OpenStreamPage uses the selected line's index as an index
// into `pages`, so nothing may be sorted or left out here.
std::vector<wxString> StreamPageLabels(const std::vector<T42PageSummary>& pages) {
  std::vector<wxString> labels;
  for (const T42PageSummary& page : pages) {
    const wxString subpages =
        wxString::Format(wxPLURAL("%d subpage", "%d subpages", page.subpages), page.subpages);
    // The subpage count is padded to 12 characters ("1 subpage" gets three spaces), so that the
    // header texts start in one column.
    labels.push_back(wxString::Format("P%03X   %-12s   %s", static_cast<unsigned int>(page.magazinePage),
                                      subpages, HeaderText(page.header)));
  }
  return labels;
}

StreamPageChoice OpenStreamPage(wxWindow* parent, const wxString& path, const wxString& name,
                                StreamChoiceCancel cancel) {
  StreamPageChoice choice;
  const std::string narrowPath = LocaleNarrow(path);
  std::string prefix;
  // A short prefix settles whether this is a stream before the whole file is read. Each early
  // return down to the empty page list leaves isStream false and page null.
  if (!ReadFilePrefix(narrowPath, kT42RecognitionBytes, prefix) || !LooksLikeT42(prefix)) return choice;
  T42Stream stream;
  {
    // The block ends the busy cursor before the dialog can open.
    const wxBusyCursor busy;
    if (!stream.ReadFile(narrowPath)) return choice;
  }
  const std::vector<T42PageSummary> pages = stream.Pages();
  if (pages.empty()) return choice;
  // Set before the choice, so a cancelled result still says that the file is a stream, though its
  // page is null.
  choice.isStream = true;
  choice.pages = static_cast<int>(pages.size());
  // Stands for a stream of one page, and for a cancelled dialog under OpensFirstPage.
  std::size_t chosen = 0;
  if (pages.size() > 1) {
    const std::vector<wxString> labels = StreamPageLabels(pages);
    wxArrayString items;
    for (const wxString& label : labels) items.Add(label);
    wxSingleChoiceDialog dialog(
        parent, wxString::Format(_("%s holds %zu pages. Open which one?"), name, pages.size()),
        _("Open a page of the stream"), items);
    // The columns line up in a font of fixed width; a service's pages want
    // a long list.
    for (wxWindow* child : dialog.GetChildren()) {
      // The dialog gives no access to its list, so the list is looked up among the children.
      if (wxDynamicCast(child, wxListBox) != nullptr) {
        child->SetFont(wxFontInfo(dialog.GetFont().GetPointSize()).Family(wxFONTFAMILY_TELETYPE));
        child->SetMinSize(child->FromDIP(wxSize(520, 320)));
      }
    }
    // The dialog was laid out with the old font and list size, so it is fitted again before it is
    // centred.
    dialog.Fit();
    dialog.CentreOnParent();
    dialog.SetSelection(0);
    if (ShowModalDialog(dialog) == wxID_OK && dialog.GetSelection() >= 0) {
      chosen = static_cast<std::size_t>(dialog.GetSelection());
    } else if (cancel == StreamChoiceCancel::KeepsCarousel) {
      choice.cancelled = true;
      return choice;
    }
  }
  choice.page = std::make_unique<TTXCarousel>();
  LoadStreamPage(*choice.page, stream, pages[chosen].magazinePage, narrowPath, LocaleNarrow(name));
  // The page number is kept rather than its index in `pages`.
  choice.source = {narrowPath, LocaleNarrow(name), pages[chosen].magazinePage};
  choice.notice = DamageNotice(stream.Counts(), pages[chosen].magazinePage, pages.size());
  return choice;
}
