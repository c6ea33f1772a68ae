// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/libcurl_start.h"

#include <dlfcn.h>

namespace {

// The library's own soname: the one the build's headers belong to.
constexpr const char* kLibcurl = "libcurl.so.4";

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  // Function is deduced from the table's member, so the cast takes its signature from there; dlsym
  // checks only the name, not the type.
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

bool Open(LibcurlFunctions& f) {
  // Kept open for the rest of the process, as a linked library would be.
  void* library = dlopen(kLibcurl, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  // The chain stops at the first name that is not found, which leaves the later pointers null and
  // the table only partly filled.
  return Resolve(library, "curl_global_init", f.global_init) &&
         Resolve(library, "curl_easy_init", f.easy_init) &&
         Resolve(library, "curl_easy_setopt", f.easy_setopt) &&
         Resolve(library, "curl_easy_perform", f.easy_perform) &&
         Resolve(library, "curl_easy_getinfo", f.easy_getinfo) &&
         Resolve(library, "curl_easy_strerror", f.easy_strerror) &&
         Resolve(library, "curl_easy_cleanup", f.easy_cleanup) &&
         Resolve(library, "curl_slist_append", f.slist_append) &&
         Resolve(library, "curl_slist_free_all", f.slist_free_all) &&
         Resolve(library, "curl_multi_init", f.multi_init) &&
         Resolve(library, "curl_multi_add_handle", f.multi_add_handle) &&
         Resolve(library, "curl_multi_remove_handle", f.multi_remove_handle) &&
         Resolve(library, "curl_multi_perform", f.multi_perform) &&
         Resolve(library, "curl_multi_poll", f.multi_poll) &&
         Resolve(library, "curl_multi_wakeup", f.multi_wakeup) &&
         Resolve(library, "curl_multi_info_read", f.multi_info_read) &&
         Resolve(library, "curl_multi_cleanup", f.multi_cleanup);
}

// Every pointer is null until LibcurlReady has run.
LibcurlFunctions g_functions{};

}  // namespace

bool LibcurlReady() {
  // The static is initialised once, even when several threads arrive together, and a failure is
  // kept: later calls return false without trying again. global_init is called only after Open
  // succeeded, as its pointer could be null otherwise.
  static const bool ready = Open(g_functions) && g_functions.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

// Loads nothing itself: LibcurlReady must have returned true before a function is called through
// this table, which is why UploadFileByFtp checks it first.
const LibcurlFunctions& Libcurl() { return g_functions; }
