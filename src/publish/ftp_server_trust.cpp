// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/ftp_server_trust.h"

#include "publish/publish_settings.h"
#include "publish/remote_address.h"

namespace {

constexpr const char* kPlainAllowed = "PlainAllowed";
constexpr const char* kOfferedTls = "OfferedTls";
constexpr const char* kTrustedKey = "TrustedKey";
constexpr const char* kYes = "yes";

std::string Key(const std::string& record, const char* entry) {
  // With record "example.org_21" and entry "TrustedKey" this gives
  // "/wxmiv/FTP/Servers/example.org_21/TrustedKey".
  return std::string(kFtpServersGroup) + "/" + record + "/" + entry;
}

void WriteOrDelete(SettingsStore& config, const std::string& key, const std::string& value) {
  // An unset value leaves no entry behind, so a flag that goes back to false loses its earlier
  // "yes".
  if (value.empty()) {
    config.Delete(key);
  } else {
    config.Write(key, value);
  }
}

}  // namespace

std::string ServerRecordName(const std::string& serverSetting) {
  ServerAddress address;
  if (!ParseServerSetting(serverSetting, kDefaultFtpPort, address)) return "";
  static const char kHex[] = "0123456789abcdef";
  std::string name;
  for (const char c : address.host) {
    // Where char is signed, a byte above 0x7F would be negative and index kHex out of range below.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'A' && byte <= 'Z') {
      name += static_cast<char>(byte - 'A' + 'a');
    } else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '.' || byte == '-') {
      name += c;
    } else {
      // A '/' would otherwise add a level to the key. '_' is encoded as well ("%5f"), so the only
      // '_' in a record name is the one before the port.
      name += '%';
      name += kHex[byte >> 4];
      name += kHex[byte & 0x0F];
    }
  }
  return name + "_" + std::to_string(address.port);
}

FtpServerTrust ReadServerTrust(const SettingsStore& config, const std::string& serverSetting) {
  FtpServerTrust trust;
  const std::string record = ServerRecordName(serverSetting);
  if (record.empty()) return trust;
  // Only the exact text "yes" sets a flag; any other value reads as false.
  trust.plainAllowed = config.Read(Key(record, kPlainAllowed)) == kYes;
  trust.offeredTls = config.Read(Key(record, kOfferedTls)) == kYes;
  trust.trustedKey = config.Read(Key(record, kTrustedKey));
  return trust;
}

void WriteServerTrust(SettingsStore& config, const std::string& serverSetting, const FtpServerTrust& trust) {
  const std::string record = ServerRecordName(serverSetting);
  // A setting that names no server is skipped silently; the caller gets no sign that nothing was
  // stored.
  if (record.empty()) return;
  // All three entries are replaced together, so a caller changing one must pass the others as
  // ReadServerTrust returned them.
  WriteOrDelete(config, Key(record, kPlainAllowed), trust.plainAllowed ? kYes : "");
  WriteOrDelete(config, Key(record, kOfferedTls), trust.offeredTls ? kYes : "");
  WriteOrDelete(config, Key(record, kTrustedKey), trust.trustedKey);
}
