// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/libcurl_start.h"

#include <curl/curl.h>

// Initialises libcurl on the first call; later calls return that same outcome.
bool LibcurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}
