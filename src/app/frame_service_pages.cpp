// SPDX-License-Identifier: GPL-3.0-or-later
// View > DRCS pages: the DRCS and object pages that the page's DRCS
// characters and objects come from, for a page file, which cannot hold
// them. They are kept in the editor's settings under the page file's
// absolute path, never in the page file.
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <string>

#include "command_ids.h"
#include "page/page_load_outcome.h"
#include "page/ttx_carousel.h"
#include "page_view.h"
#include "user_prompts.h"
#include "wxmiv_frame.h"

namespace {

const wxString kServicePagesGroup = "/ServicePages/";
const char* const kKindKeys[kServicePageKinds] = {"NormalDrcs", "GlobalDrcs", "PublicObjects",
                                                  "GlobalObjects"};

ServicePageKind KindAt(int index) { return static_cast<ServicePageKind>(index); }

// A path as a settings key: its bytes in hexadecimal, so that no slash in
// it starts a group of its own.
wxString KeyOfPath(const wxString& path) {
  const wxScopedCharBuffer utf8 = path.utf8_str();
  wxString key;
  for (std::size_t i = 0; i < utf8.length(); ++i)
    key += wxString::Format("%02x", static_cast<unsigned char>(utf8[i]));
  return key;
}

}  // namespace

// No item has a key: the menu waits until a menu is first opened.
void wxMIVFrame::FillServicePagesMenu(wxMenu& menu) {
  const CommandIds& ids = Ids();
  menu.Append(ids.loadServicePage[0], _("Load DRCS page..."),
              _("Read the page's own DRCS page from a page file"));
  menu.Append(ids.loadServicePage[1], _("Load global DRCS page..."),
              _("Read the service's global DRCS page from a page file"));
  menu.Append(ids.swapDrcsPages, _("Swap DRCS pages"),
              _("The DRCS page and the global DRCS page change places"));
  menu.Append(ids.clearDrcsPages, _("Clear DRCS pages"), _("Show the page without DRCS pages"));
  menu.AppendSeparator();
  menu.Append(ids.loadServicePage[2], _("Load public object page..."),
              _("Read the page's public object page (POP) from a page file"));
  menu.Append(ids.loadServicePage[3], _("Load global object page..."),
              _("Read the service's global object page (GPOP) from a page file"));
  menu.Append(ids.swapObjectPages, _("Swap object pages"),
              _("The public and the global object page change places"));
  menu.Append(ids.clearObjectPages, _("Clear object pages"), _("Show the page without object pages"));
}

void wxMIVFrame::BindServicePageCommands() {
  const CommandIds& ids = Ids();
  Bind(wxEVT_MENU, &wxMIVFrame::OnLoadServicePage, this, ids.loadServicePage[0], ids.loadServicePage[3]);
  for (const wxWindowID id :
       {ids.swapDrcsPages, ids.clearDrcsPages, ids.swapObjectPages, ids.clearObjectPages})
    Bind(wxEVT_MENU, &wxMIVFrame::OnServicePagesChange, this, id);
}

void wxMIVFrame::OnLoadServicePage(wxCommandEvent& event) {
  const int index = event.GetId() - Ids().loadServicePage[0];
  if (index < 0 || index >= kServicePageKinds) return;
  const wxString titles[kServicePageKinds] = {_("Load DRCS page"), _("Load global DRCS page"),
                                              _("Load public object page"), _("Load global object page")};
  wxFileDialog dialog(this, titles[index], wxEmptyString, wxEmptyString, _("Page files (*)|*"),
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  const FileChoice choice = ChooseFile(dialog);
  if (!choice.chosen) return;
  std::string problem;
  if (!m_Session->ServicePageFiles().Load(KindAt(index), std::string(choice.path.utf8_str()), problem)) {
    ShowStatusNotice(wxString::FromUTF8(problem));
    return;
  }
  RememberServicePages();
  CommandDone();
}

void wxMIVFrame::OnServicePagesChange(wxCommandEvent& event) {
  const CommandIds& ids = Ids();
  ServicePageSlots& pages = m_Session->ServicePageFiles();
  const int id = event.GetId();
  if (id == ids.swapDrcsPages) {
    pages.SwapDrcs();
  } else if (id == ids.clearDrcsPages) {
    pages.Clear(ServicePageKind::NormalDrcs);
    pages.Clear(ServicePageKind::GlobalDrcs);
  } else if (id == ids.swapObjectPages) {
    pages.SwapObjects();
  } else if (id == ids.clearObjectPages) {
    pages.Clear(ServicePageKind::PublicObjects);
    pages.Clear(ServicePageKind::GlobalObjects);
  }
  RememberServicePages();
  CommandDone();
}

wxString wxMIVFrame::ServicePagesKey() const {
  // A page of a stream takes its pages from the stream; a page without a
  // file of its own has nothing to be remembered with.
  const TTXCarousel& carousel = m_Session->Carousel();
  if (!carousel.IsLoaded() || carousel.GetFilename().empty() ||
      carousel.GetLoadOutcome().format == PageFileFormat::T42) {
    return wxString();
  }
  wxFileName file(wxString::FromUTF8(carousel.GetFilename()));
  file.MakeAbsolute();
  return KeyOfPath(file.GetFullPath());
}

void wxMIVFrame::SyncServicePages() {
  const void* shown = &m_Session->Carousel();
  const wxString key = ServicePagesKey();
  if (shown == m_ServicePagesCarousel && key == m_ServicePagesKey) return;
  const bool samePage = shown == m_ServicePagesCarousel;
  m_ServicePagesCarousel = shown;
  m_ServicePagesKey = key;
  if (key.empty()) return;
  // The page saved under another name takes its pages along; a page opened
  // gets those remembered for it.
  if (samePage) {
    RememberServicePages();
  } else {
    RestoreServicePages();
  }
}

void wxMIVFrame::RememberServicePages() {
  if (m_Config == nullptr || m_ServicePagesKey.empty()) return;
  const wxString group = kServicePagesGroup + m_ServicePagesKey;
  const ServicePageSlots& pages = m_Session->ServicePageFiles();
  bool any = false;
  for (int i = 0; i < kServicePageKinds; ++i) {
    const std::string& path = pages.Path(KindAt(i));
    any = any || !path.empty();
    if (!path.empty()) {
      wxFileName file(wxString::FromUTF8(path));
      file.MakeAbsolute();
      m_Config->Write(group + "/" + kKindKeys[i], file.GetFullPath());
    } else {
      m_Config->DeleteEntry(group + "/" + kKindKeys[i], false);
    }
  }
  if (!any) m_Config->DeleteGroup(group);
  m_Config->Flush();
}

void wxMIVFrame::RestoreServicePages() {
  if (m_Config == nullptr || m_ServicePagesKey.empty()) return;
  const wxString group = kServicePagesGroup + m_ServicePagesKey;
  if (!m_Config->HasGroup(group)) return;
  ServicePageSlots& pages = m_Session->ServicePageFiles();
  wxString problems;
  for (int i = 0; i < kServicePageKinds; ++i) {
    const wxString path = m_Config->Read(group + "/" + kKindKeys[i], wxString());
    if (path.empty()) continue;
    std::string problem;
    if (!pages.Load(KindAt(i), std::string(path.utf8_str()), problem)) {
      problems += (problems.empty() ? wxString() : wxString("; ")) + wxString::FromUTF8(problem);
    }
  }
  // A file that is gone or cannot be read is told once and forgotten.
  if (!problems.empty()) {
    ShowStatusNotice(problems + _(": left out of the DRCS pages"));
    RememberServicePages();
  }
}
