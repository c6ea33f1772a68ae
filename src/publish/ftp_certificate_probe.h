// SPDX-License-Identifier: GPL-3.0-or-later
// Reads an FTP server's TLS certificate without trusting it and without
// logging in, to show it to the user when it could not be verified.
#pragma once

#include "publish/remote_address.h"
#include "publish/server_certificate.h"
#include "publish/upload_limits.h"

class TransferControl;

// Connects, asks for AUTH TLS and reads the certificate that the server
// shows, then ends the connection: no user name or password is set on it,
// and it stops at a public key pin that no key matches, which libcurl checks
// before any login. The certificate's fields are empty (the fingerprint too)
// when the server could not be reached or showed none. `problem` is left for
// the caller.
ServerCertificate ReadFtpServerCertificate(const ServerAddress& server, const UploadLimits& limits,
                                           TransferControl* control);
