// SPDX-License-Identifier: GPL-3.0-or-later
// Where the FTP login is kept between runs: the desktop's credential store,
// never the configuration file.
#pragma once

#include <chrono>
#include <string>

#include "publish/secret_text.h"

// The service name of the one entry that holds the FTP user name and password.
constexpr const char* kFtpPasswordService = "/wxmiv/FTP/Password";

struct StoredLogin {
  std::string username;
  SecretText password;
};

enum class CredentialLookup {
  kFound,    // the entry was read
  kMissing,  // the store answered and has no entry for the service
  kFailed,   // the store did not answer, in time or at all, or is locked
};

// A credential store with one entry per service name. Strings are UTF-8.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // Saves `login` as the service's only entry; false when it could not.
  virtual bool Save(const std::string& service, const StoredLogin& login) = 0;
  // Fills `login` only when the result is kFound.
  virtual CredentialLookup Load(const std::string& service, StoredLogin& login) = 0;
  // Removes the service's entry; true also when there was none.
  virtual bool Clear(const std::string& service) = 0;
};

// The desktop's Secret Service (GNOME Keyring, KWallet and others) through
// libsecret. It never asks the user anything: a locked keyring, or one that
// has no default collection yet, counts as a failure rather than raising an
// unlock prompt, and a call that is not answered within the time limit is
// given up. Diagnostic lines name the failure, never the password.
class SecretServiceStore : public CredentialStore {
 public:
  explicit SecretServiceStore(std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

  bool Save(const std::string& service, const StoredLogin& login) override;
  CredentialLookup Load(const std::string& service, StoredLogin& login) override;
  bool Clear(const std::string& service) override;

 private:
  std::chrono::milliseconds m_Limit;
};
