// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/publish_settings.h"

#include "publish/credential_store.h"

// Translates the publish settings between memory, the configuration and the credential store. The
// method is kept as its word from kPublishMethods, and unknown methods or words fall back to FTP,
// the table's first row. Reading tries the credential store for the password before the older
// entry.
const PublishMethodInfo& MethodInfo(PublishMethod method) {
  for (const PublishMethodInfo& info : kPublishMethods) {
    if (info.method == method) return info;
  }
  return kPublishMethods[0];
}

PublishMethod MethodFromWord(const std::string& word) {
  for (const PublishMethodInfo& info : kPublishMethods) {
    if (word == info.word) return info.method;
  }
  return PublishMethod::kFtp;
}

PublishSettings ReadPublishSettings(const SettingsStore& config, CredentialStore& credentials) {
  PublishSettings settings;
  settings.method = MethodFromWord(config.Read(kPublishMethodKey));
  settings.server = config.Read(kFtpServerKey);
  settings.username = config.Read(kFtpUsernameKey);
  settings.remote = config.Read(kFtpRemoteKey);
  settings.caFile = config.Read(kFtpCaFileKey);

  StoredLogin login;
  if (credentials.Load(kFtpPasswordService, login) == CredentialLookup::kFound) {
    settings.password = login.password;
  } else {
    // Reached when the lookup finds nothing and when it fails; without the older entry the
    // password is empty.
    settings.password = config.Read(kLegacyFtpPasswordKey);
  }
  return settings;
}

bool StorePublishSettings(const PublishSettings& settings, SettingsStore& config,
                          CredentialStore& credentials) {
  // Failures to write the configuration are not reported to the user.
  config.Write(kPublishMethodKey, MethodInfo(settings.method).word);
  config.Write(kFtpServerKey, settings.server);
  config.Write(kFtpUsernameKey, settings.username);
  config.Write(kFtpRemoteKey, settings.remote);
  // An empty path is stored as no entry, which reads back as empty.
  if (settings.caFile.empty()) {
    config.Delete(kFtpCaFileKey);
  } else {
    config.Write(kFtpCaFileKey, settings.caFile);
  }

  // Must precede the deletion: until the save succeeds, the older entry may be the only stored
  // password.
  if (!credentials.Save(kFtpPasswordService, {settings.username, settings.password})) return false;
  config.Delete(kLegacyFtpPasswordKey);
  return true;
}
