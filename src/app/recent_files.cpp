// SPDX-License-Identifier: GPL-3.0-or-later
#include "recent_files.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <utility>

namespace {

// The group of the configuration that holds the list, as file1 to file9.
const char kRecentFilesGroup[] = "/RecentFiles";

}  // namespace

std::shared_ptr<RecentFiles> RecentFiles::Shared(std::shared_ptr<wxConfigBase> config) {
  static std::weak_ptr<RecentFiles> shared;
  std::shared_ptr<RecentFiles> files = shared.lock();
  // A window on another configuration (another HOME) has a list of its own.
  if (files == nullptr || files->m_Config != config) {
    files = std::make_shared<RecentFiles>(std::move(config));
    shared = files;
  }
  return files;
}

RecentFiles::RecentFiles(std::shared_ptr<wxConfigBase> config)
    : m_Config(std::move(config)), m_History(kMaxFiles, kFirstId) {
  // Pages of the same name in several folders are common: the menu shows
  // every entry's folder.
  m_History.SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);
  const wxString path = m_Config->GetPath();
  m_Config->SetPath(kRecentFilesGroup);
  m_History.Load(*m_Config);
  m_Config->SetPath(path);
}

RecentFiles::~RecentFiles() {
  // A configuration file that cannot be written is not reported.
  wxLogNull quiet;
  m_Config.reset();
}

void RecentFiles::UseMenu(wxMenu* menu) {
  m_History.UseMenu(menu);
  m_History.AddFilesToMenu(menu);
}

void RecentFiles::RemoveMenu(wxMenu* menu) { m_History.RemoveMenu(menu); }

void RecentFiles::Add(const wxString& path) {
  wxFileName name(path);
  name.MakeAbsolute();
  m_History.AddFileToHistory(name.GetFullPath());
  Save();
}

void RecentFiles::Remove(std::size_t index) {
  if (index >= Count()) return;
  m_History.RemoveFileFromHistory(index);
  Save();
}

void RecentFiles::Forget(const wxString& path) {
  wxFileName name(path);
  name.MakeAbsolute();
  for (std::size_t index = 0; index < Count(); ++index) {
    if (File(index) == name.GetFullPath()) {
      Remove(index);
      return;
    }
  }
}

void RecentFiles::Clear() {
  while (Count() > 0) m_History.RemoveFileFromHistory(0);
  Save();
}

void RecentFiles::Save() {
  wxLogNull quiet;
  const wxString path = m_Config->GetPath();
  m_Config->SetPath(kRecentFilesGroup);
  m_History.Save(*m_Config);
  m_Config->SetPath(path);
  m_Config->Flush();
}

RecentFilesMenu::RecentFilesMenu(std::shared_ptr<RecentFiles> files, wxMenu* menu)
    : m_Files(std::move(files)), m_Menu(menu) {
  m_Files->UseMenu(m_Menu);
}

RecentFilesMenu::~RecentFilesMenu() { m_Files->RemoveMenu(m_Menu); }

bool PageFileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) { return m_Open(files); }
