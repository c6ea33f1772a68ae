// SPDX-License-Identifier: GPL-3.0-or-later
// The fingerprint of a server's certificate on arbitrary bytes: taken as the
// PEM text that libcurl hands over, and as the DER inside such a text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "publish/server_certificate.h"

namespace {

std::string Base64(std::string_view bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 2]);
    text += kAlphabet[value >> 18 & 63];
    text += kAlphabet[value >> 12 & 63];
    text += i + 1 < bytes.size() ? kAlphabet[value >> 6 & 63] : '=';
    text += i + 2 < bytes.size() ? kAlphabet[value & 63] : '=';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string fingerprint;
  if (PublicKeyFingerprint(bytes, fingerprint) && PinnedKeyOption(fingerprint).empty()) __builtin_trap();
  const std::string pem = "-----BEGIN CERTIFICATE-----\n" + Base64(bytes) + "\n-----END CERTIFICATE-----\n";
  if (PublicKeyFingerprint(pem, fingerprint) && PinnedKeyOption(fingerprint).empty()) __builtin_trap();
  PinnedKeyOption(bytes);
  return 0;
}
