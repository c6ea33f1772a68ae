// SPDX-License-Identifier: GPL-3.0-or-later
// What the uploads share: the page file's bytes, libcurl's start, the
// handle's owner, a transfer that can be followed and stopped from another
// thread, and the reading of libcurl's results.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "publish/libcurl_start.h"
#include "publish/remote_address.h"
#include "publish/transfer_result.h"
#include "publish/upload_limits.h"

class TransferControl;

struct CurlCleanup {
  void operator()(CURL* curl) const { Libcurl().easy_cleanup(curl); }
};
using CurlPtr = std::unique_ptr<CURL, CurlCleanup>;

struct SlistFree {
  void operator()(curl_slist* list) const { Libcurl().slist_free_all(list); }
};
using SlistPtr = std::unique_ptr<curl_slist, SlistFree>;
// The commands as a libcurl list, for CURLOPT_QUOTE and its kin.
SlistPtr Commands(std::initializer_list<std::string> commands);

// Runs the transfer set up on `curl` to its end. With a control, the
// transfer reports its progress there and ends with CURLE_ABORTED_BY_CALLBACK
// once the control is cancelled; without one, it runs like curl_easy_perform.
CURLcode PerformTransfer(CURL* curl, TransferControl* control);

// `text` with every occurrence of `secret` replaced by "***": a server's
// reply or libcurl's message may quote what it was sent.
std::string WithoutSecret(std::string text, std::string_view secret);

// Reads the whole file; false when it cannot be opened or read, or is not a
// regular file (a FIFO would never end).
bool ReadLocalFile(const std::string& path, std::string& bytes);

// The bytes of an upload, handed to libcurl's read function.
struct UploadSource {
  const std::string& bytes;
  TransferControl* control = nullptr;  // told how far the upload got
  std::size_t offset = 0;
  bool asked = false;  // libcurl asked for bytes: the remote file was opened
};
// A CURLOPT_READFUNCTION for an UploadSource.
std::size_t ReadUploadBytes(char* buffer, std::size_t size, std::size_t count, void* data);

// A result of a publish that failed before libcurl was asked to do anything.
TransferResult Failure(TransferFailure failure, CURLcode code, const std::string& text);

// The result of a publish that could not start libcurl, told on `log`.
TransferResult CurlStartFailure(std::ostream& log);

// What every upload needs before it connects: the server setting read (with
// `defaultPort` where it names none), a remote name that can be sent, and the
// local file's bytes. False with the failure in `failure` when one of them
// cannot be had.
bool PrepareUpload(const std::string& serverSetting, int defaultPort, const std::string& remoteName,
                   const std::string& localPath, ServerAddress& server, std::string& bytes,
                   TransferResult& failure);

// The options both protocols share: a direct connection whatever proxy the
// environment names, no .netrc, no signals, and the limits on connecting,
// the server's answers and a stalled transfer.
void SetCommonOptions(CURL* curl, const UploadLimits& limits);

// Runs `commands` on the server at `address` (a folder) without a transfer,
// on the connection of the upload or on a new one where that one is gone,
// within the cleanup limit. Not cancellable: these steps are short, and they
// keep the server's folder in order.
bool RunCommandsAt(CURL* curl, const std::string& address, std::initializer_list<std::string> commands,
                   const UploadLimits& limits);

// Removes the unfinished upload `temporaryName` with `command` run at the
// folder `address`, and tells on `log` whether it went.
bool RemoveUnfinishedUpload(CURL* curl, const std::string& address, const std::string& command,
                            const std::string& temporaryName, const UploadLimits& limits, std::ostream& log);

// The failure that a libcurl result stands for, common to FTP and SFTP;
// `started` tells whether the page had begun to travel, which makes a time-out
// a transfer that was too slow rather than a server that did not answer.
TransferFailure FailureOfCurlCode(CURLcode code, bool started);
