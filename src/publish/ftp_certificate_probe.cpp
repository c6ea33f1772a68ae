// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/ftp_certificate_probe.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "publish/upload_support.h"

namespace {

// The value of "Name:value" among libcurl's fields of one certificate.
std::string Field(const curl_slist* fields, const char* name) {
  // The ':' must follow the name directly, so "Cert" finds "Cert:abc" and returns "abc" but passes
  // over "Certificate:abc". Once strncmp matches, data[length] is at worst the terminating zero,
  // so the read stays inside the string.
  const std::size_t length = std::strlen(name);
  for (const curl_slist* field = fields; field != nullptr; field = field->next) {
    if (std::strncmp(field->data, name, length) == 0 && field->data[length] == ':') {
      return field->data + length + 1;
    }
  }
  // An absent field and an empty value look the same to the caller.
  return "";
}

}  // namespace

ServerCertificate ReadFtpServerCertificate(const ServerAddress& server, const UploadLimits& limits,
                                           TransferControl* control) {
  ServerCertificate certificate;
  CurlPtr curl(Libcurl().easy_init());
  if (!curl) return certificate;
  const std::string address = FtpAddress(server, "");
  const std::string pin = UnmatchablePinnedKeyOption();
  CURL* handle = curl.get();
  Libcurl().easy_setopt(handle, CURLOPT_URL, address.c_str());
  Libcurl().easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp");
  Libcurl().easy_setopt(handle, CURLOPT_NOBODY, 1L);
  // A server that refuses AUTH TLS ends the transfer here instead of going on in clear.
  Libcurl().easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  Libcurl().easy_setopt(handle, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
  // Read, not trusted: the pin ends the connection whatever the certificate.
  Libcurl().easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 0L);
  Libcurl().easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 0L);
  Libcurl().easy_setopt(handle, CURLOPT_PINNEDPUBLICKEY, pin.c_str());
  // Has to be set before the transfer, or libcurl gathers no chain to read afterwards.
  Libcurl().easy_setopt(handle, CURLOPT_CERTINFO, 1L);
  SetCommonOptions(handle, limits);
  // The larger of the two limits caps the whole exchange; response is converted first because
  // std::max needs both arguments of one type.
  Libcurl().easy_setopt(
      handle, CURLOPT_TIMEOUT_MS,
      static_cast<long>(std::max(limits.connect, std::chrono::milliseconds(limits.response)).count()));
  // The result is dropped on purpose: the pin makes an error the expected end, and the certificate
  // chain tells whether anything was read.
  PerformTransfer(handle, control);

  // The chain belongs to the handle, so its fields are copied into strings before `curl` releases
  // it.
  curl_certinfo* chain = nullptr;
  if (Libcurl().easy_getinfo(handle, CURLINFO_CERTINFO, &chain) != CURLE_OK || chain == nullptr ||
      chain->num_of_certs < 1) {
    return certificate;
  }
  // Entry 0 is the server's own certificate; the issuers' follow it.
  const curl_slist* fields = chain->certinfo[0];
  // Without a fingerprint the subject, issuer and expiry stay empty too.
  if (!PublicKeyFingerprint(Field(fields, "Cert"), certificate.fingerprint)) return certificate;
  certificate.subject = Field(fields, "Subject");
  certificate.issuer = Field(fields, "Issuer");
  certificate.expires = Field(fields, "Expire date");
  return certificate;
}
