// SPDX-License-Identifier: GPL-3.0-or-later
// The questions that an FTP publish leaves for the user, when the server
// offers no TLS or shows a certificate that cannot be verified: asked by the
// window, before any password has gone to the server, and then the publish
// again with the answer.
#pragma once

#include <string>

#include "publish/ftp_server_trust.h"
#include "publish/publish_page.h"
#include "publish/transfer_result.h"

enum class PublishQuestionKind {
  kNone,
  kAllowPlain,               // the server offers no TLS: may the login go in clear?
  kTrustCertificate,         // may its certificate, which did not verify, be trusted by its key?
  kTrustChangedCertificate,  // the same for a certificate other than the one trusted before
};

// A question with Yes and No; the texts are untranslated UTF-8.
struct PublishQuestion {
  PublishQuestionKind kind = PublishQuestionKind::kNone;
  std::string message;
  std::string caption;
  bool noIsDefault = false;  // Yes is the risky answer
  std::string declined;      // for the status bar after No: nothing was sent
};

// The question that the ended publish of `job` leaves, if any.
PublishQuestion QuestionAfterPublish(PublishOutcome outcome, const PublishJob& job,
                                     const TransferResult& result);

// What the publish showed of the server, whatever the user answers: a
// server that accepted AUTH TLS offers TLS from then on.
FtpServerTrust TrustAfterPublish(FtpServerTrust trust, const TransferResult& result);

// The trust after the user's Yes to `kind` about `result`: the login may go
// in clear, or the certificate shown is trusted by its key.
FtpServerTrust TrustAfterYes(PublishQuestionKind kind, FtpServerTrust trust, const TransferResult& result);
