// SPDX-License-Identifier: GPL-3.0-or-later
// The publish settings: where Publish sends the saved page file, and how
// they persist between runs.
#pragma once

#include <array>
#include <string>

#include "publish/secret_text.h"

class CredentialStore;

// Configuration keys of the settings, absolute paths in the group "/wxmiv/FTP".
constexpr const char* kFtpServerKey = "/wxmiv/FTP/Server";
constexpr const char* kFtpUsernameKey = "/wxmiv/FTP/Username";
constexpr const char* kFtpRemoteKey = "/wxmiv/FTP/Remote";
// The publishing method, as the word of its PublishMethodInfo; a missing or
// unknown word means FTP, as before methods could be chosen.
constexpr const char* kPublishMethodKey = "/wxmiv/FTP/Method";
// FTP: a file of the certificates (PEM) of the authorities that a server's
// certificate may chain to, besides the system's own: a private CA.
constexpr const char* kFtpCaFileKey = "/wxmiv/FTP/CaFile";
// Older versions kept the password here in clear. It is read, never written,
// and removed once the password is in the credential store.
constexpr const char* kLegacyFtpPasswordKey = "/wxmiv/FTP/Password";

// The ways of publishing, in the order of the settings dialog's list.
enum class PublishMethod {
  kFtp,
  kSftp,
  kMivScheduler,
  kRavo,
  kLocalFolder,
  kMrgSerial,
  kMrgNetwork,
  kAstetSerial,
};

struct PublishMethodInfo {
  PublishMethod method;
  const char* label;  // untranslated; "RAVO " carries its trailing space
  const char* word;   // the method's value in the configuration
  bool available;     // false: listed, but this version cannot publish that way
};

constexpr std::array<PublishMethodInfo, 8> kPublishMethods{{
    {PublishMethod::kFtp, "FTP", "ftp", true},
    {PublishMethod::kSftp, "SFTP", "sftp", true},
    {PublishMethod::kMivScheduler, "MIV Scheduler", "miv-scheduler", false},
    {PublishMethod::kRavo, "RAVO ", "ravo", false},
    {PublishMethod::kLocalFolder, "Local folder", "local-folder", true},
    {PublishMethod::kMrgSerial, "MRG Serial", "mrg-serial", false},
    {PublishMethod::kMrgNetwork, "MRG Network", "mrg-network", false},
    {PublishMethod::kAstetSerial, "Astet serial", "astet-serial", false},
}};

const PublishMethodInfo& MethodInfo(PublishMethod method);
// The method of a configuration word; FTP for anything else.
PublishMethod MethodFromWord(const std::string& word);

// All strings are UTF-8 and start empty; none is validated, so an empty value
// only fails when publishing.
struct PublishSettings {
  std::string server;  // host name or address, optionally ":port"
  std::string username;
  SecretText password;  // kept in memory; the configuration never gets it
  // FTP and SFTP: the remote folder that takes the file, with or without its
  // trailing "/". Local folder: the folder's full path.
  std::string remote;
  PublishMethod method = PublishMethod::kFtp;
  // FTP: the CA file (kFtpCaFileKey); empty for the system's authorities alone.
  std::string caFile{};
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

// The settings as a main window reads them when it is built: method, server,
// user name, remote folder and CA file from the configuration, the password from the
// credential store, or else from the older configuration entry.
PublishSettings ReadPublishSettings(const SettingsStore& config, CredentialStore& credentials);

// Stores settings accepted in the dialog: method, server, user name, remote
// folder and CA file in the configuration, user name and password in the
// credential store. Only once the credential store has the password is the
// older configuration entry removed; when it cannot save it, the password
// lives on only in the window's memory. Returns whether the credential store
// saved the password.
bool StorePublishSettings(const PublishSettings& settings, SettingsStore& config,
                          CredentialStore& credentials);
