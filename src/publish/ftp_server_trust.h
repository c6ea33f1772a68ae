// SPDX-License-Identifier: GPL-3.0-or-later
// What the user decided about each FTP server, and what each server showed
// of itself, kept in the configuration from one publish to the next.
#pragma once

#include <string>

class SettingsStore;

// The group of the servers' entries: one group per server under it, named
// by ServerRecordName.
constexpr const char* kFtpServersGroup = "/wxmiv/FTP/Servers";

struct FtpServerTrust {
  // The user let the login and the page go unencrypted to this server, which
  // offered no TLS when asked.
  bool plainAllowed = false;
  // The server has accepted AUTH TLS before: from then on it gets no login
  // without TLS, whatever was allowed before.
  bool offeredTls = false;
  // The fingerprint of the public key whose certificate the user trusted for
  // this server (ServerCertificate::fingerprint); empty for none, when the
  // certificate must verify.
  std::string trustedKey;

  bool operator==(const FtpServerTrust& other) const {
    return plainAllowed == other.plainAllowed && offeredTls == other.offeredTls &&
           trustedKey == other.trustedKey;
  }
  bool operator!=(const FtpServerTrust& other) const { return !(*this == other); }
};

// The name of a server's group: its host in lower case, every byte but
// letters, digits, '.' and '-' as "%XX", then '_' and the port (21 where the
// setting names none), so that "Example.org" and "example.org:21" share one.
// Empty for a setting that names no server.
std::string ServerRecordName(const std::string& serverSetting);

// The server's entries; all unset for a server never seen, or a setting that
// names none.
FtpServerTrust ReadServerTrust(const SettingsStore& config, const std::string& serverSetting);
// Writes them, removing the entries that are unset.
void WriteServerTrust(SettingsStore& config, const std::string& serverSetting, const FtpServerTrust& trust);
