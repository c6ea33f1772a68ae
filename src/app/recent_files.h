// SPDX-License-Identifier: GPL-3.0-or-later
// The page files opened last, shared by every main window of the program and
// kept in the editor's configuration; and the drop target that opens the
// page files dropped on a window.
#pragma once

#include <wx/config.h>
#include <wx/dnd.h>
#include <wx/filehistory.h>
#include <wx/menu.h>

#include <functional>
#include <memory>

class RecentFiles {
 public:
  static constexpr int kMaxFiles = 9;
  // The menu ids of the entries, newest first.
  static constexpr int kFirstId = wxID_FILE1;

  // The list of the program's windows, read from `config` when no window
  // holds one.
  static std::shared_ptr<RecentFiles> Shared(std::shared_ptr<wxConfigBase> config);

  explicit RecentFiles(std::shared_ptr<wxConfigBase> config);
  ~RecentFiles();
  RecentFiles(const RecentFiles&) = delete;
  RecentFiles& operator=(const RecentFiles&) = delete;

  // `menu` shows the entries from now on, until RemoveMenu.
  void UseMenu(wxMenu* menu);
  void RemoveMenu(wxMenu* menu);

  // Puts `path` (made absolute) at the top of the list; the tenth entry
  // drops off. Each change is written to the configuration at once.
  void Add(const wxString& path);
  void Remove(std::size_t index);
  // Takes `path` (made absolute) off the list, if it is there.
  void Forget(const wxString& path);
  void Clear();
  std::size_t Count() const { return m_History.GetCount(); }
  wxString File(std::size_t index) const { return m_History.GetHistoryFile(index); }

 private:
  void Save();

  std::shared_ptr<wxConfigBase> m_Config;
  wxFileHistory m_History;
};

// A window's File > Recent files submenu: shows the shared list while it lives.
class RecentFilesMenu {
 public:
  RecentFilesMenu(std::shared_ptr<RecentFiles> files, wxMenu* menu);
  ~RecentFilesMenu();
  RecentFilesMenu(const RecentFilesMenu&) = delete;
  RecentFilesMenu& operator=(const RecentFilesMenu&) = delete;

  RecentFiles& Files() { return *m_Files; }

 private:
  std::shared_ptr<RecentFiles> m_Files;
  wxMenu* m_Menu;  // owned by the menu bar
};

// Hands the names of the files dropped on a window to `open`, which says
// whether it took them.
class PageFileDropTarget : public wxFileDropTarget {
 public:
  explicit PageFileDropTarget(std::function<bool(const wxArrayString&)> open) : m_Open(std::move(open)) {}
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

 private:
  std::function<bool(const wxArrayString&)> m_Open;
};
