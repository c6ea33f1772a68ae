// SPDX-License-Identifier: GPL-3.0-or-later
// The publish settings: where Publish uploads the saved page file, and how
// they persist between runs.
#pragma once

#include <string>

class CredentialStore;

// Configuration keys of the settings, absolute paths in the group "/wxmiv/FTP".
constexpr const char* kFtpServerKey = "/wxmiv/FTP/Server";
constexpr const char* kFtpUsernameKey = "/wxmiv/FTP/Username";
constexpr const char* kFtpRemoteKey = "/wxmiv/FTP/Remote";
// Older versions kept the password here in clear. It is read, never written,
// and removed once the password is in the credential store.
constexpr const char* kLegacyFtpPasswordKey = "/wxmiv/FTP/Password";

// All four are UTF-8 and start empty; none is validated, so an empty value
// only fails when publishing.
struct PublishSettings {
  std::string server;  // host name or address, optionally ":port"
  std::string username;
  std::string password;  // kept in memory; the configuration never gets it
  std::string remote;    // remote folder, with its trailing "/"; the file name is appended directly
};

// The configuration store of string entries (the editor's wxConfig).
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The entry's value; the empty string when there is none.
  virtual std::string Read(const std::string& key) const = 0;
  virtual bool Write(const std::string& key, const std::string& value) = 0;
  // Removes the entry; false when there was none or it could not be removed.
  virtual bool Delete(const std::string& key) = 0;
};

// The settings as a main window reads them when it is built: server, user
// name and remote folder from the configuration, the password from the
// credential store, or else from the older configuration entry.
PublishSettings ReadPublishSettings(const SettingsStore& config, CredentialStore& credentials);

// Stores settings accepted in the dialog: server, user name and remote folder
// in the configuration, user name and password in the credential store. Only
// once the credential store has the password is the older configuration
// entry removed; when it cannot save it, the password lives on only in the
// window's memory. Returns whether the credential store saved the password.
bool StorePublishSettings(const PublishSettings& settings, SettingsStore& config,
                          CredentialStore& credentials);
