// SPDX-License-Identifier: GPL-3.0-or-later
#include "wx_settings_store.h"

#include <wx/fileconf.h>
#include <wx/filename.h>

// Passes reads, writes and deletes on to the configuration object, converting between UTF-8 and
// wxString; a missing entry reads as an empty string.
std::string WxSettingsStore::Read(const std::string& key) const {
  return m_Config.Read(wxString::FromUTF8(key), wxString()).utf8_string();
}

bool WxSettingsStore::Write(const std::string& key, const std::string& value) {
  return m_Config.Write(wxString::FromUTF8(key), wxString::FromUTF8(value));
}

bool WxSettingsStore::Delete(const std::string& key) {
  // With false, the entry's group stays even when its last entry is gone.
  return m_Config.DeleteEntry(wxString::FromUTF8(key), false);
}

std::shared_ptr<wxConfigBase> CreateEditorConfig() {
  // The file follows HOME, which may change between windows (the tests' own).
  static std::weak_ptr<wxConfigBase> shared;
  static wxString sharedPath;
  const wxString path = wxFileConfig::GetLocalFileName("wxMIV");
  // The weak pointer doesn't keep the object alive: a new one is made once the last holder has let
  // go, or when the path has changed, even if an old one is still held.
  if (std::shared_ptr<wxConfigBase> config = shared.lock(); config != nullptr && path == sharedPath)
    return config;
  const wxFileName file(path);
  if (!file.DirExists()) wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  std::shared_ptr<wxConfigBase> config = std::make_shared<wxConfig>("wxMIV", wxEmptyString, wxEmptyString,
                                                                    wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  shared = config;
  sharedPath = path;
  return config;
}
