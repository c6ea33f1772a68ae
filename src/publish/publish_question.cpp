// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/publish_question.h"

namespace {

// Turns a failed FTP publish into a question for the user, and the answer into the trust for the
// next try. QuestionAfterPublish picks the question from the failure kind; its kind then goes to
// TrustAfterYes with the same result, so that the key stored is the one the user was shown. The
// trust functions work on copies and save nothing: the caller must keep what they return and put
// it into the next job.
std::string CertificateLines(const ServerCertificate& certificate) {
  std::string lines;
  if (!certificate.subject.empty()) lines += "Made out to: " + certificate.subject + "\n";
  if (!certificate.issuer.empty()) lines += "Issued by: " + certificate.issuer + "\n";
  if (!certificate.expires.empty()) lines += "Valid until: " + certificate.expires + "\n";
  return lines;
}

// A Yes to this sets plainAllowed in TrustAfterYes. That is a lasting permission, which is why the
// text asks for "now and from now on".
PublishQuestion AllowPlain(const std::string& server) {
  PublishQuestion question;
  question.kind = PublishQuestionKind::kAllowPlain;
  question.caption = "Publish without encryption?";
  question.message =
      "The FTP server " + server +
      " offers no encryption (TLS).\n\n"
      "If you publish to it anyway, your user name and password and the page go over the network "
      "unencrypted: anyone who can watch the network between this computer and the server can read the "
      "password.\n\n"
      "Publish to this server without encryption, now and from now on?";
  question.declined = "Page not sent: the server offers no encryption, and the password was kept back";
  return question;
}

// For a server whose certificate did not verify. The fingerprint must not be empty, which
// QuestionAfterPublish ensures, since it is both what the user compares and what a Yes stores.
PublishQuestion TrustCertificate(const std::string& server, const ServerCertificate& certificate) {
  PublishQuestion question;
  question.kind = PublishQuestionKind::kTrustCertificate;
  question.caption = "Trust this certificate?";
  question.message =
      "The FTP server " + server + " offers encryption, but its certificate could not be verified. " +
      certificate.problem + "\n\n" + CertificateLines(certificate) +
      "SHA-256 fingerprint of its public key:\n" + certificate.fingerprint +
      "\n\n"
      "Compare the fingerprint with the one that the server's administrator gives you. If they "
      "are the same, the certificate can be trusted for this server from now on; a server "
      "that shows another one then gets no password. (A certificate of a private authority "
      "can also be trusted by naming that authority's certificate as CA file in Publish "
      "settings.)\n\n"
      "Trust this certificate for " +
      server + "?";
  question.declined =
      "Page not sent: the server's certificate is not trusted, and the password was kept back";
  return question;
}

// Shows the old and the new fingerprint together, so that the user can have both checked. The old
// one comes from the job's trust, the new one from the result.
PublishQuestion TrustChangedCertificate(const std::string& server, const std::string& trustedKey,
                                        const ServerCertificate& certificate) {
  PublishQuestion question;
  question.kind = PublishQuestionKind::kTrustChangedCertificate;
  question.caption = "The server's certificate has changed";
  question.message = "The FTP server " + server +
                     " shows another certificate than the one trusted for it.\n\n"
                     "Its certificate may have been renewed, or someone may be posing as the server to catch "
                     "the password. Ask the server's administrator before you answer Yes.\n\n"
                     "Fingerprint trusted for it:\n" +
                     trustedKey + "\nFingerprint of the public key shown now:\n" + certificate.fingerprint +
                     "\n\n" + CertificateLines(certificate) + "\nTrust the new certificate for " + server +
                     " from now on?";
  // Makes an unthinking Enter keep the old trust; the other two questions leave this false.
  question.noIsDefault = true;
  question.declined =
      "Page not sent: the server's new certificate is not trusted, and the password was kept back";
  return question;
}

}  // namespace

PublishQuestion QuestionAfterPublish(PublishOutcome outcome, const PublishJob& job,
                                     const TransferResult& result) {
  // An empty question has the kind kNone. Other methods, successes and cancels leave nothing to
  // ask.
  if (outcome != PublishOutcome::kFailed || job.settings.method != PublishMethod::kFtp) return {};
  const std::string& server = job.settings.server;
  switch (result.failure) {
    case TransferFailure::kTlsNotOffered: return AllowPlain(server);
    case TransferFailure::kCertificateRefused:
      // Without a fingerprint there is nothing to compare or to store as the trusted key, so the
      // failure stays a plain failure.
      if (result.certificate.fingerprint.empty()) return {};
      return TrustCertificate(server, result.certificate);
    case TransferFailure::kCertificateChanged:
      if (result.certificate.fingerprint.empty()) return {};
      return TrustChangedCertificate(server, job.trust.trustedKey, result.certificate);
    default: return {};
  }
}

FtpServerTrust TrustAfterPublish(FtpServerTrust trust, const TransferResult& result) {
  // Only ever set, not cleared: one publish that gets no TLS must not wipe out the knowledge that
  // the server offered it before.
  if (result.tlsOffered) trust.offeredTls = true;
  return trust;
}

FtpServerTrust TrustAfterYes(PublishQuestionKind kind, FtpServerTrust trust, const TransferResult& result) {
  switch (kind) {
    case PublishQuestionKind::kAllowPlain: trust.plainAllowed = true; break;
    case PublishQuestionKind::kTrustCertificate:
    case PublishQuestionKind::kTrustChangedCertificate:
      // Replaces the key held before, as the trust has room for one; after a changed certificate
      // the old fingerprint is gone.
      trust.trustedKey = result.certificate.fingerprint;
      // A server that showed a certificate offers TLS.
      trust.offeredTls = true;
      break;
    case PublishQuestionKind::kNone: break;
  }
  return trust;
}
