// SPDX-License-Identifier: GPL-3.0-or-later
// Runs GLib asynchronous calls with a time limit, for services on the session
// bus that may never answer: a keyring waiting for an unlock prompt, or a bus
// that is gone. The caller's own main loop is never iterated, so no window
// event is handled while a call is waiting.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <memory>

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// Starts one asynchronous call with the given cancellable, callback and data.
using AsyncStart = std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>;

// A sequence of calls that share one deadline. While it exists, a private
// main context is the thread's default, so GLib delivers the calls' results
// only to it.
class BoundedGlibCalls {
 public:
  explicit BoundedGlibCalls(std::chrono::milliseconds limit);
  ~BoundedGlibCalls();
  BoundedGlibCalls(const BoundedGlibCalls&) = delete;
  BoundedGlibCalls& operator=(const BoundedGlibCalls&) = delete;

  // Runs `start` and returns the call's result for its finish function, or
  // nullptr when the deadline passed first; the call is then cancelled.
  GObjectPtr<GAsyncResult> Run(const AsyncStart& start);

 private:
  std::chrono::steady_clock::time_point m_Deadline;
};
