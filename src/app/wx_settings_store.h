// SPDX-License-Identifier: GPL-3.0-or-later
// The publish settings' configuration store on the toolkit's configuration
// object, and the creation of that object.
#pragma once

#include <wx/config.h>

#include <memory>
#include <string>

#include "publish/publish_settings.h"

// Entries of `config`, with keys and values as UTF-8.
class WxSettingsStore : public SettingsStore {
 public:
  explicit WxSettingsStore(wxConfigBase& config) : m_Config(config) {}

  std::string Read(const std::string& key) const override;
  bool Write(const std::string& key, const std::string& value) override;
  bool Delete(const std::string& key) override;

 private:
  wxConfigBase& m_Config;
};

// The configuration of the application "wxMIV": the file .wxMIV in the
// user's home folder, which is made first when it is missing (the toolkit
// never makes a folder for its file and would lose every write). Every
// window of the program shares one object for the file: each object holds
// the whole file and writes it whole, so that one window's object would put
// back what another had changed. The object goes, and writes what is left,
// with its last holder.
std::shared_ptr<wxConfigBase> CreateEditorConfig();
