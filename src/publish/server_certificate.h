// SPDX-License-Identifier: GPL-3.0-or-later
// A TLS server's certificate as the user is shown it, when it cannot be
// verified: why not, what it says, and the fingerprint of its public key by
// which the user may trust it for that server, as SSH keeps host keys.
#pragma once

#include <string>
#include <string_view>

struct ServerCertificate {
  // The SHA-256 of the certificate's public key (its DER SubjectPublicKeyInfo)
  // as 32 upper-case hex pairs joined by ':'; empty when it could not be read.
  std::string fingerprint;
  std::string subject;  // as libcurl's certificate information gives them
  std::string issuer;
  std::string expires;
  // Why it was refused, one sentence; empty when it was not checked.
  std::string problem;
};

// The fingerprint of the public key of the first certificate in `pem`, as
// above; false, with `fingerprint` untouched, when the text holds no
// certificate that can be read.
bool PublicKeyFingerprint(std::string_view pem, std::string& fingerprint);

// The value of CURLOPT_PINNEDPUBLICKEY ("sha256//" and the digest in base64)
// for a fingerprint as above; empty when `fingerprint` is not one (as a
// hand-edited configuration may hold).
std::string PinnedKeyOption(std::string_view fingerprint);

// A pin that no public key matches: a connection made with it ends right
// after the server has shown its certificate, before any login.
std::string UnmatchablePinnedKeyOption();

// Why the certificate did not verify, as one sentence, from OpenSSL's verify
// result that libcurl reports (CURLINFO_SSL_VERIFYRESULT) and libcurl's
// error text.
std::string CertificateProblem(long verifyResult, const std::string& errorText);
