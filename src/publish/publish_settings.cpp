// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/publish_settings.h"

#include "publish/credential_store.h"

PublishSettings ReadPublishSettings(const SettingsStore& config, CredentialStore& credentials) {
  PublishSettings settings;
  settings.server = config.Read(kFtpServerKey);
  settings.username = config.Read(kFtpUsernameKey);
  settings.remote = config.Read(kFtpRemoteKey);

  StoredLogin login;
  if (credentials.Load(kFtpPasswordService, login) == CredentialLookup::kFound) {
    settings.password = login.password;
  } else {
    settings.password = config.Read(kLegacyFtpPasswordKey);
  }
  return settings;
}

bool StorePublishSettings(const PublishSettings& settings, SettingsStore& config,
                          CredentialStore& credentials) {
  // Failures to write the configuration are not reported to the user.
  config.Write(kFtpServerKey, settings.server);
  config.Write(kFtpUsernameKey, settings.username);
  config.Write(kFtpRemoteKey, settings.remote);

  if (!credentials.Save(kFtpPasswordService, {settings.username, settings.password})) return false;
  config.Delete(kLegacyFtpPasswordKey);
  return true;
}
