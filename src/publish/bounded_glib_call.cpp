// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/bounded_glib_call.h"

namespace {

// One context for every call of the process: a call given up on may still
// deliver its result later, and then does so harmlessly into the next wait.
GMainContext* CallContext() {
  static const std::unique_ptr<GMainContext, decltype(&g_main_context_unref)> context(g_main_context_new(),
                                                                                      &g_main_context_unref);
  return context.get();
}

struct PendingCall {
  GObjectPtr<GAsyncResult> result;
};

// The callback owns one reference to the pending call, so a result that comes
// after the waiter has given up lands in memory that is still alive.
void OnCallReady(GObject*, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<std::shared_ptr<PendingCall>> pending(
      static_cast<std::shared_ptr<PendingCall>*>(data));
  (*pending)->result.reset(G_ASYNC_RESULT(g_object_ref(result)));
}

gboolean OnDeadline(gpointer flag) {
  *static_cast<bool*>(flag) = true;
  return G_SOURCE_REMOVE;
}

}  // namespace

BoundedGlibCalls::BoundedGlibCalls(std::chrono::milliseconds limit)
    : m_Deadline(std::chrono::steady_clock::now() + limit) {
  g_main_context_push_thread_default(CallContext());
}

BoundedGlibCalls::~BoundedGlibCalls() { g_main_context_pop_thread_default(CallContext()); }

GObjectPtr<GAsyncResult> BoundedGlibCalls::Run(const AsyncStart& start) {
  const auto remaining =
      std::chrono::duration_cast<std::chrono::milliseconds>(m_Deadline - std::chrono::steady_clock::now());
  if (remaining.count() <= 0) return nullptr;

  auto pending = std::make_shared<PendingCall>();
  const GObjectPtr<GCancellable> cancellable(g_cancellable_new());
  start(cancellable.get(), &OnCallReady, std::make_unique<std::shared_ptr<PendingCall>>(pending).release());

  bool expired = false;
  GSource* timer = g_timeout_source_new(static_cast<guint>(remaining.count()));
  g_source_set_callback(timer, &OnDeadline, &expired, nullptr);
  g_source_attach(timer, CallContext());
  while (!pending->result && !expired) g_main_context_iteration(CallContext(), TRUE);
  g_source_destroy(timer);
  g_source_unref(timer);

  if (!pending->result) {
    g_cancellable_cancel(cancellable.get());
    return nullptr;
  }
  return std::move(pending->result);
}
