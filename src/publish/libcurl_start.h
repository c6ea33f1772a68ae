// SPDX-License-Identifier: GPL-3.0-or-later
// libcurl, opened and started for the whole process when a transfer first
// needs it: the editor starts without loading it and the two dozen libraries
// it brings with it, which no page needs until it is published.
#pragma once

#include <curl/curl.h>

// The functions of libcurl that the uploads call.
struct LibcurlFunctions {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
  CURLcode (*easy_perform)(CURL* handle);
  CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
  const char* (*easy_strerror)(CURLcode code);
  void (*easy_cleanup)(CURL* handle);
  curl_slist* (*slist_append)(curl_slist* list, const char* text);
  void (*slist_free_all)(curl_slist* list);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM* multi, CURL* handle);
  CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* handle);
  CURLMcode (*multi_perform)(CURLM* multi, int* running);
  CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeoutMs, int* events);
  CURLMcode (*multi_wakeup)(CURLM* multi);
  CURLMsg* (*multi_info_read)(CURLM* multi, int* queued);
  CURLMcode (*multi_cleanup)(CURLM* multi);
};

// Opens and starts libcurl once for the process; false when it could not
// (the library is missing, or its start failed).
bool LibcurlReady();

// libcurl's functions; only after LibcurlReady() gave true.
const LibcurlFunctions& Libcurl();
