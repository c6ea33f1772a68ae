// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/credential_store.h"

#include <libsecret/secret.h>

#include <memory>

#include "page/diagnostics.h"
#include "publish/bounded_glib_call.h"

namespace {

// Stores, finds and removes logins in the desktop's secret service through libsecret. Save, Load
// and Clear each create a BoundedGlibCalls, connect, and pass their further asynchronous calls
// through it, so the steps of one operation share one deadline. A call that gets no answer yields
// an empty result, and its finish function is then skipped. Failures go to the diagnostic stream
// and come back to the caller as false or kFailed.
constexpr const char* kServiceAttribute = "service";
constexpr const char* kUserAttribute = "user";
constexpr const char* kItemLabel = "wxMIV FTP login";

// Items of this program carry the schema name, so another program's entry
// with the same attributes is never read or removed.
const SecretSchema* LoginSchema() {
  // Built once, on first use; the pointer handed out stays valid because the object is static.
  static const SecretSchema schema = [] {
    // Zeroing the whole struct leaves a null name after the two attributes, which is how libsecret
    // finds the end of the list.
    SecretSchema s{};
    s.name = "org.wxmiv.FtpLogin";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {kServiceAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {kUserAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

struct HashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using HashTablePtr = std::unique_ptr<GHashTable, HashTableUnref>;

struct SecretValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using SecretValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;

// Drops the reference on each item and frees the list nodes. GLib represents an empty list as
// null, so an empty ItemListPtr can mean "no items" and cannot signal an error by itself.
struct ItemListFree {
  void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using ItemListPtr = std::unique_ptr<GList, ItemListFree>;

// The table keeps pointers into the strings: they must outlive it.
HashTablePtr Attributes(const std::string& service, const std::string* user) {
  // Created without destroy functions, so releasing the table frees neither keys nor values; the
  // casts only satisfy GLib's non-const parameters.
  HashTablePtr table(g_hash_table_new(g_str_hash, g_str_equal));
  g_hash_table_insert(table.get(), const_cast<char*>(kServiceAttribute), const_cast<char*>(service.c_str()));
  // Without a user the table names the service alone, and a search with it matches entries of
  // every user name.
  if (user != nullptr) {
    g_hash_table_insert(table.get(), const_cast<char*>(kUserAttribute), const_cast<char*>(user->c_str()));
  }
  return table;
}

std::string ItemUser(SecretItem* item) {
  const HashTablePtr attributes(secret_item_get_attributes(item));
  const auto* user = static_cast<const char*>(g_hash_table_lookup(attributes.get(), kUserAttribute));
  // The name is copied into the returned string before the table that owns it is released. An item
  // without the attribute gives an empty name.
  return user != nullptr ? user : "";
}

// Writes why a call failed. GLib's messages name the bus or the object, not
// the secret.
void ReportFailure(const char* step, const GObjectPtr<GAsyncResult>& result, const GError* error) {
  // The missing result is tested first, because after a timeout no finish function has run and
  // error is still null.
  Diag() << "[SecretServiceStore] " << step << ": "
         << (!result            ? "no answer in time"
             : error != nullptr ? error->message
                                : "failed")
         << "\n";
}

GObjectPtr<SecretService> ConnectService(BoundedGlibCalls& calls) {
  auto result = calls.Run([](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
    // The session is requested together with the connection, since secrets are transferred through
    // one when an item is stored or loaded.
    secret_service_get(SECRET_SERVICE_OPEN_SESSION, cancellable, ready, data);
  });
  GError* error = nullptr;
  GObjectPtr<SecretService> service(result ? secret_service_get_finish(result.get(), &error) : nullptr);
  // Ownership is taken only after the finish call has had its chance to set the error; the raw
  // pointer stays readable until this function returns.
  const GErrorPtr owned(error);
  if (!service) ReportFailure("connect", result, error);
  return service;
}

// The items of this program for `service`. With `loadSecrets` the secrets of
// unlocked items come along; locked items are never unlocked here.
bool SearchItems(BoundedGlibCalls& calls, SecretService* secretService, const std::string& service,
                 bool loadSecrets, ItemListPtr& items) {
  const HashTablePtr attributes = Attributes(service, nullptr);
  const auto flags = static_cast<SecretSearchFlags>(
      SECRET_SEARCH_ALL | (loadSecrets ? SECRET_SEARCH_LOAD_SECRETS : SECRET_SEARCH_NONE));
  // Capturing by reference works because Run invokes the lambda before it returns.
  auto result = calls.Run([&](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
    secret_service_search(secretService, LoginSchema(), attributes.get(), flags, cancellable, ready, data);
  });
  GError* error = nullptr;
  items.reset(result ? secret_service_search_finish(secretService, result.get(), &error) : nullptr);
  const GErrorPtr owned(error);
  // A null list alone is no failure, as it also means that nothing matched. Callers therefore get
  // success with empty items, which Load turns into kMissing.
  if (!result || error != nullptr) {
    ReportFailure("search", result, error);
    return false;
  }
  return true;
}

// The default collection, if it exists and is unlocked; asking for anything
// else would raise a prompt.
GObjectPtr<SecretCollection> WritableCollection(BoundedGlibCalls& calls, SecretService* secretService) {
  auto result = calls.Run([&](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
    secret_collection_for_alias(secretService, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable,
                                ready, data);
  });
  GError* error = nullptr;
  GObjectPtr<SecretCollection> collection(result ? secret_collection_for_alias_finish(result.get(), &error)
                                                 : nullptr);
  const GErrorPtr owned(error);
  if (!result || error != nullptr) {
    ReportFailure("default keyring", result, error);
    return nullptr;
  }
  // A null collection without an error means that no collection has the default alias, so this
  // case is told apart from a failed call.
  if (!collection) {
    Diag() << "[SecretServiceStore] default keyring: there is none\n";
    return nullptr;
  }
  if (secret_collection_get_locked(collection.get())) {
    Diag() << "[SecretServiceStore] default keyring: locked\n";
    return nullptr;
  }
  return collection;
}

bool CreateItem(BoundedGlibCalls& calls, SecretCollection* collection, const std::string& service,
                const StoredLogin& login) {
  // Both attributes go into the item, and SECRET_ITEM_CREATE_REPLACE overwrites only an item that
  // matches both. Saving one service first for user A and then for user B thus leaves two items,
  // which Save reduces afterwards.
  const HashTablePtr attributes = Attributes(service, &login.username);
  const SecretValuePtr value(
      secret_value_new(login.password.c_str(), static_cast<gssize>(login.password.size()), "text/plain"));
  auto result = calls.Run([&](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
    secret_item_create(collection, LoginSchema(), attributes.get(), kItemLabel, value.get(),
                       SECRET_ITEM_CREATE_REPLACE, cancellable, ready, data);
  });
  GError* error = nullptr;
  const GObjectPtr<SecretItem> item(result ? secret_item_create_finish(result.get(), &error) : nullptr);
  const GErrorPtr owned(error);
  if (!item) ReportFailure("store", result, error);
  return item != nullptr;
}

bool DeleteItem(BoundedGlibCalls& calls, SecretItem* item) {
  auto result = calls.Run([&](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
    secret_item_delete(item, cancellable, ready, data);
  });
  GError* error = nullptr;
  // Without a result the finish call is skipped and deleted is false, which is reported as a
  // timeout.
  const bool deleted = result && secret_item_delete_finish(item, result.get(), &error);
  const GErrorPtr owned(error);
  if (!deleted) ReportFailure("remove", result, error);
  return deleted;
}

}  // namespace

SecretServiceStore::SecretServiceStore(std::chrono::milliseconds limit) : m_Limit(limit) {}

bool SecretServiceStore::Save(const std::string& service, const StoredLogin& login) {
  // Declared first, so it is destroyed last and its context stays the thread's default while the
  // objects below are released. The limit covers the whole sequence: of 3000 ms, a connection that
  // takes 2000 ms leaves 1000 ms for everything after it.
  BoundedGlibCalls calls(m_Limit);
  const GObjectPtr<SecretService> secretService = ConnectService(calls);
  if (!secretService) return false;
  const GObjectPtr<SecretCollection> collection = WritableCollection(calls, secretService.get());
  // The new entry is stored before older ones are removed, so a failure here leaves the earlier
  // login in place. From this point on, a false return can also mean that the new login was stored
  // but the cleanup did not finish.
  if (!collection || !CreateItem(calls, collection.get(), service, login)) return false;

  // Replacing matches every attribute, so the entry saved under an earlier
  // user name is still there: remove it to keep one entry per service.
  ItemListPtr items;
  if (!SearchItems(calls, secretService.get(), service, false, items)) return false;
  for (GList* node = items.get(); node != nullptr; node = node->next) {
    auto* item = static_cast<SecretItem*>(node->data);
    // Passes over the entry just written, and over locked ones, which stay in the keyring.
    if (secret_item_get_locked(item) || ItemUser(item) == login.username) continue;
    if (!DeleteItem(calls, item)) return false;
  }
  return true;
}

CredentialLookup SecretServiceStore::Load(const std::string& service, StoredLogin& login) {
  BoundedGlibCalls calls(m_Limit);
  const GObjectPtr<SecretService> secretService = ConnectService(calls);
  if (!secretService) return CredentialLookup::kFailed;
  ItemListPtr items;
  if (!SearchItems(calls, secretService.get(), service, true, items)) return CredentialLookup::kFailed;
  // The search succeeded and matched nothing, which is a different answer from a keyring that
  // could not be asked.
  if (!items) return CredentialLookup::kMissing;

  for (GList* node = items.get(); node != nullptr; node = node->next) {
    auto* item = static_cast<SecretItem*>(node->data);
    const SecretValuePtr value(secret_item_get_secret(item));
    // A locked item comes without its secret, so the loop goes on to the next one; the first
    // readable item is used.
    if (secret_item_get_locked(item) || !value) continue;
    gsize length = 0;
    const gchar* secret = secret_value_get(value.get(), &length);
    // login is written only here, so it keeps its old contents unless kFound is returned.
    login.username = ItemUser(item);
    // From libsecret's own protected memory straight into ours.
    login.password = SecretText(secret, length);
    return CredentialLookup::kFound;
  }
  // Reached when items matched but none was both unlocked and supplied with a secret.
  Diag() << "[SecretServiceStore] load: the entry is locked\n";
  return CredentialLookup::kFailed;
}

bool SecretServiceStore::Clear(const std::string& service) {
  BoundedGlibCalls calls(m_Limit);
  const GObjectPtr<SecretService> secretService = ConnectService(calls);
  if (!secretService) return false;
  // Naming only the service makes the removal cover entries under any user name.
  const HashTablePtr attributes = Attributes(service, nullptr);
  auto result = calls.Run([&](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
    secret_service_clear(secretService.get(), LoginSchema(), attributes.get(), cancellable, ready, data);
  });
  // False without an error means there was nothing to remove.
  GError* error = nullptr;
  // The returned flag is dropped on purpose; only a missing result or an error counts as failure,
  // so clearing a service with no entry succeeds.
  if (result) secret_service_clear_finish(secretService.get(), result.get(), &error);
  const GErrorPtr owned(error);
  if (!result || error != nullptr) {
    ReportFailure("clear", result, error);
    return false;
  }
  return true;
}
