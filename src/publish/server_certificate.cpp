// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/server_certificate.h"

#include <glib.h>

#include <array>
#include <cstddef>
#include <memory>

namespace {

constexpr std::size_t kDigestSize = 32;
using Digest = std::array<unsigned char, kDigestSize>;

constexpr unsigned char kDerSequence = 0x30;
constexpr unsigned char kDerInteger = 0x02;
constexpr unsigned char kDerExplicitVersion = 0xA0;  // [0] EXPLICIT of a v2 or v3 certificate

// One element of DER: its tag, and where it and its contents lie.
struct DerElement {
  unsigned char tag = 0;
  std::size_t begin = 0;
  std::size_t contentBegin = 0;
  std::size_t end = 0;
};

// Reads the element at `at`, which must end by `limit`. False for a header or
// contents that run past it, an indefinite length (not DER) or a length of
// more than four bytes, and tags above 30, which no part of a certificate
// that is looked at here has.
bool ReadElement(const std::string& der, std::size_t at, std::size_t limit, DerElement& element) {
  if (at >= limit || limit - at < 2) return false;
  const auto tag = static_cast<unsigned char>(der[at]);
  if ((tag & 0x1F) == 0x1F) return false;
  std::size_t position = at + 1;
  const auto first = static_cast<unsigned char>(der[position++]);
  std::size_t length = first;
  if (first >= 0x80) {
    const std::size_t lengthBytes = first & 0x7F;
    if (lengthBytes == 0 || lengthBytes > 4 || limit - position < lengthBytes) return false;
    length = 0;
    for (std::size_t i = 0; i < lengthBytes; ++i) {
      length = length << 8 | static_cast<unsigned char>(der[position++]);
    }
  }
  if (limit - position < length) return false;
  element = {tag, at, position, position + length};
  return true;
}

// The bytes of the SubjectPublicKeyInfo of a DER certificate: the seventh
// field of its TBSCertificate, or the sixth where the version is left out.
bool PublicKeyInfo(const std::string& der, std::string& keyInfo) {
  DerElement certificate;
  DerElement toBeSigned;
  if (!ReadElement(der, 0, der.size(), certificate) || certificate.tag != kDerSequence) return false;
  if (!ReadElement(der, certificate.contentBegin, certificate.end, toBeSigned) ||
      toBeSigned.tag != kDerSequence) {
    return false;
  }
  DerElement field;
  std::size_t at = toBeSigned.contentBegin;
  if (!ReadElement(der, at, toBeSigned.end, field)) return false;
  if (field.tag == kDerExplicitVersion) {
    at = field.end;
    if (!ReadElement(der, at, toBeSigned.end, field)) return false;
  }
  // The serial number, the signature algorithm, the issuer, the validity
  // and the subject come before the key.
  if (field.tag != kDerInteger) return false;
  for (int skipped = 0; skipped < 4; ++skipped) {
    at = field.end;
    if (!ReadElement(der, at, toBeSigned.end, field) || field.tag != kDerSequence) return false;
  }
  if (!ReadElement(der, field.end, toBeSigned.end, field) || field.tag != kDerSequence) return false;
  keyInfo = der.substr(field.begin, field.end - field.begin);
  return true;
}

// The DER bytes of the first certificate of a PEM text.
bool FirstCertificate(std::string_view pem, std::string& der) {
  constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
  constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
  const std::size_t begin = pem.find(kBegin);
  if (begin == std::string_view::npos) return false;
  const std::size_t body = begin + kBegin.size();
  const std::size_t end = pem.find(kEnd, body);
  if (end == std::string_view::npos) return false;
  std::string text;
  for (const char c : pem.substr(body, end - body)) {
    const bool base64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/' || c == '=';
    if (base64) {
      text += c;
    } else if (c != '\n' && c != '\r' && c != ' ' && c != '\t') {
      return false;
    }
  }
  if (text.empty() || text.size() % 4 != 0) return false;
  gsize length = 0;
  const std::unique_ptr<guchar, decltype(&g_free)> bytes(g_base64_decode(text.c_str(), &length), &g_free);
  if (!bytes || length == 0) return false;
  der.assign(reinterpret_cast<const char*>(bytes.get()), length);
  return true;
}

std::string HexPairs(const Digest& digest) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const unsigned char byte : digest) {
    if (!text.empty()) text += ':';
    text += kHex[byte >> 4];
    text += kHex[byte & 0x0F];
  }
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string PinOf(const Digest& digest) {
  const std::unique_ptr<gchar, decltype(&g_free)> encoded(g_base64_encode(digest.data(), digest.size()),
                                                          &g_free);
  return std::string("sha256//") + encoded.get();
}

// OpenSSL's X509_V_ERR_ codes, as CURLINFO_SSL_VERIFYRESULT reports them.
constexpr long kUnableToGetIssuerCertificate = 2;
constexpr long kSignatureFailure = 7;
constexpr long kNotYetValid = 9;
constexpr long kExpired = 10;
constexpr long kSelfSigned = 18;
constexpr long kSelfSignedInChain = 19;
constexpr long kUnableToGetLocalIssuer = 20;
constexpr long kUnableToVerifyLeafSignature = 21;
constexpr long kRevoked = 23;

}  // namespace

bool PublicKeyFingerprint(std::string_view pem, std::string& fingerprint) {
  std::string der;
  std::string keyInfo;
  if (!FirstCertificate(pem, der) || !PublicKeyInfo(der, keyInfo)) return false;
  const std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum(g_checksum_new(G_CHECKSUM_SHA256),
                                                                        &g_checksum_free);
  g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(keyInfo.data()),
                    static_cast<gssize>(keyInfo.size()));
  Digest digest{};
  gsize length = digest.size();
  g_checksum_get_digest(checksum.get(), digest.data(), &length);
  if (length != digest.size()) return false;
  fingerprint = HexPairs(digest);
  return true;
}

std::string PinnedKeyOption(std::string_view fingerprint) {
  // 32 pairs and 31 colons.
  if (fingerprint.size() != kDigestSize * 3 - 1) return "";
  Digest digest{};
  for (std::size_t i = 0; i < kDigestSize; ++i) {
    const int high = HexValue(fingerprint[i * 3]);
    const int low = HexValue(fingerprint[i * 3 + 1]);
    if (high < 0 || low < 0 || (i + 1 < kDigestSize && fingerprint[i * 3 + 2] != ':')) return "";
    digest[i] = static_cast<unsigned char>(high << 4 | low);
  }
  return PinOf(digest);
}

std::string UnmatchablePinnedKeyOption() { return PinOf(Digest{}); }

std::string CertificateProblem(long verifyResult, const std::string& errorText) {
  // libcurl checks the name itself, once the chain has verified, and leaves
  // the verify result as it was.
  if (errorText.find("subject name") != std::string::npos ||
      errorText.find("host name") != std::string::npos) {
    return "It is made out to another name than the server's.";
  }
  switch (verifyResult) {
    case kSelfSigned: return "It is self-signed: no authority that this computer trusts vouches for it.";
    case kSelfSignedInChain:
    case kUnableToGetIssuerCertificate:
    case kUnableToGetLocalIssuer:
    case kUnableToVerifyLeafSignature:
      return "It was issued by an authority that this computer does not know, such as a private CA.";
    case kNotYetValid: return "It is not valid yet: is this computer's clock right?";
    case kExpired: return "It has expired.";
    case kRevoked: return "It has been revoked.";
    case kSignatureFailure: return "Its signature does not match its contents.";
    default: break;
  }
  return "The check said: " + errorText + ".";
}
