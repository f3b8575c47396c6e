// The desktop's own file chooser, reached through its portal on the session bus
// (GLib's D-Bus client). The desktop offers one when the bus's portal answers for its
// file chooser; otherwise the built-in dialog serves.
//
// A request follows the portal's protocol: the caller names a token, listens for the
// Response signal on the request object that token gives, calls OpenFile or SaveFile,
// and waits for the answer in a main context of its own. The wait also ends when the
// portal leaves the bus, so a portal that dies never leaves the caller waiting.

#include "platform/portal_file_chooser.h"

#include <gio/gio.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>
#include <system_error>

namespace platform {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooserInterface = "org.freedesktop.portal.FileChooser";
// How long the portal may take to say that it is there (it may be started on demand).
constexpr int kProbeMilliseconds = 5000;

// A session bus is named: without one GLib would try to start a bus of its own.
bool session_bus_named() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0')
    return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  return runtime != nullptr && *runtime != '\0' &&
         std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error);
}

// A connection of the dialog's own, never GLib's shared one: its signals reach this
// thread's context alone, and nothing of it outlives the dialog (or a fork).
GDBusConnection* connect_session_bus() {
  GError* error = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  GDBusConnection* bus = nullptr;
  if (address != nullptr) {
    bus = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    g_free(address);
  }
  g_clear_error(&error);
  return bus;
}

bool portal_answers(GDBusConnection* bus) {
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_sync(bus, kPortalName, kPortalPath, "org.freedesktop.DBus.Properties", "Get",
                                  g_variant_new("(ss)", kChooserInterface, "version"), G_VARIANT_TYPE("(v)"),
                                  G_DBUS_CALL_FLAGS_NONE, kProbeMilliseconds, nullptr, &error);
  if (reply == nullptr) {
    g_clear_error(&error);
    return false;
  }
  g_variant_unref(reply);
  return true;
}

// One filter as the portal takes it: (label, [(0, glob), ...]). Patterns match
// either case, as the built-in dialog does.
GVariant* filter_variant(const FileFilter& filter) {
  GVariantBuilder patterns;
  g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
  if (filter.extensions.empty())
    g_variant_builder_add(&patterns, "(us)", 0u, "*");
  for (const std::string& extension : filter.extensions) {
    std::string upper = extension;
    for (char& c : upper)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    g_variant_builder_add(&patterns, "(us)", 0u, ("*" + extension).c_str());
    if (upper != extension)
      g_variant_builder_add(&patterns, "(us)", 0u, ("*" + upper).c_str());
  }
  return g_variant_new("(s@a(us))", filter.label.c_str(), g_variant_builder_end(&patterns));
}

enum class ChooserKind { OpenFile, SaveFile, Folder };

struct PendingAnswer {
  bool done = false;
  bool vanished = false;
  guint32 response = 2;  // 0 chosen, 1 cancelled, 2 ended otherwise
  GVariant* results = nullptr;
};

void on_response(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                 gpointer data) {
  auto* pending = static_cast<PendingAnswer*>(data);
  if (pending->done || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})")))
    return;
  g_variant_get(parameters, "(u@a{sv})", &pending->response, &pending->results);
  pending->done = true;
}

void on_portal_vanished(GDBusConnection*, const gchar*, gpointer data) {
  auto* pending = static_cast<PendingAnswer*>(data);
  pending->vanished = true;
  pending->done = true;
}

// The request object a token gives: the caller's unique name without ':' and with '_'
// for '.', then the token.
std::string request_path(GDBusConnection* bus, const std::string& token) {
  std::string caller = g_dbus_connection_get_unique_name(bus) + 1;
  for (char& c : caller) {
    if (c == '.')
      c = '_';
  }
  return std::string(kPortalPath) + "/request/" + caller + "/" + token;
}

GVariant* request_options(ChooserKind kind, const std::string& token, const std::vector<FileFilter>& filters) {
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
  if (kind == ChooserKind::Folder) {
    g_variant_builder_add(&options, "{sv}", "directory", g_variant_new_boolean(TRUE));
  }
  if (!filters.empty()) {
    GVariantBuilder all;
    g_variant_builder_init(&all, G_VARIANT_TYPE("a(sa(us))"));
    for (const FileFilter& filter : filters)
      g_variant_builder_add_value(&all, filter_variant(filter));
    g_variant_builder_add(&options, "{sv}", "filters", g_variant_builder_end(&all));
    g_variant_builder_add(&options, "{sv}", "current_filter", filter_variant(filters.front()));
  }
  return g_variant_builder_end(&options);
}

// Asks the portal and waits for its answer in the thread's own context: the answer's
// results, or none when the portal failed or left before answering. `cancelled` tells
// a cancel from a failure.
GVariant* ask(GDBusConnection* bus, ChooserKind kind, const char* title, const std::vector<FileFilter>& filters,
              bool& cancelled) {
  static std::atomic<unsigned> requests{0};
  const std::string token = "velt" + std::to_string(requests.fetch_add(1));
  std::string path = request_path(bus, token);
  PendingAnswer pending;
  // Subscribed before the call, so that an answer given at once is not missed.
  guint subscription =
      g_dbus_connection_signal_subscribe(bus, nullptr, "org.freedesktop.portal.Request", "Response", path.c_str(),
                                         nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_response, &pending, nullptr);
  const guint watch = g_bus_watch_name_on_connection(bus, kPortalName, G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
                                                     on_portal_vanished, &pending, nullptr);
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, kPortalName, kPortalPath, kChooserInterface, kind == ChooserKind::SaveFile ? "SaveFile" : "OpenFile",
      g_variant_new("(ss@a{sv})", "", title, request_options(kind, token, filters)), G_VARIANT_TYPE("(o)"),
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (reply == nullptr) {
    g_clear_error(&error);
    pending.done = true;
  } else {
    const gchar* handle = nullptr;
    g_variant_get(reply, "(&o)", &handle);
    // An older portal names a request object of its own.
    if (path != handle) {
      g_dbus_connection_signal_unsubscribe(bus, subscription);
      path = handle;
      subscription =
          g_dbus_connection_signal_subscribe(bus, nullptr, "org.freedesktop.portal.Request", "Response", path.c_str(),
                                             nullptr, G_DBUS_SIGNAL_FLAGS_NONE, on_response, &pending, nullptr);
    }
    g_variant_unref(reply);
  }
  while (!pending.done)
    g_main_context_iteration(g_main_context_get_thread_default(), TRUE);
  g_bus_unwatch_name(watch);
  g_dbus_connection_signal_unsubscribe(bus, subscription);
  cancelled = !pending.vanished && pending.response == 1;
  if (pending.response != 0 && pending.results != nullptr) {
    g_variant_unref(pending.results);
    pending.results = nullptr;
  }
  return pending.results;
}

// A chosen path that the caller may use: a local file URI, and for a folder an existing
// folder, for a file to save to one that is not a folder and whose folder exists.
bool usable(ChooserKind kind, const std::filesystem::path& path) {
  std::error_code error;
  switch (kind) {
    case ChooserKind::OpenFile:
      return true;
    case ChooserKind::Folder:
      return std::filesystem::is_directory(path, error);
    case ChooserKind::SaveFile:
      return path.has_filename() && !std::filesystem::is_directory(path, error) &&
             std::filesystem::is_directory(path.parent_path(), error);
  }
  return false;
}

// The portal's answer: the first chosen URI as a path, refused when it is not a local
// file or not of the kind asked for; a cancel when nothing was chosen.
OpenFileResult answer_of(ChooserKind kind, GVariant* results) {
  OpenFileResult answer{OpenFileStatus::Cancelled, {}};
  const char** uris = nullptr;
  if (g_variant_lookup(results, "uris", "^a&s", &uris) && uris != nullptr && uris[0] != nullptr) {
    gchar* host = nullptr;
    gchar* path = g_filename_from_uri(uris[0], &host, nullptr);
    const bool local = path != nullptr && (host == nullptr || std::string(host) == "localhost");
    if (local && usable(kind, path)) {
      answer = {OpenFileStatus::Chosen, path};
    } else {
      answer = {OpenFileStatus::Refused, uris[0]};
    }
    g_free(path);
    g_free(host);
  }
  g_free(uris);
  return answer;
}

std::optional<OpenFileResult> choose_through_portal(ChooserKind kind, const char* title,
                                                    const std::vector<FileFilter>& filters) {
  if (!session_bus_named())
    return std::nullopt;
  // The portal's answer arrives as a signal, dispatched in this thread's own context.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  std::optional<OpenFileResult> answer;
  GDBusConnection* bus = connect_session_bus();
  if (bus != nullptr && portal_answers(bus)) {
    bool cancelled = false;
    if (GVariant* results = ask(bus, kind, title, filters, cancelled)) {
      answer = answer_of(kind, results);
      g_variant_unref(results);
    } else if (cancelled) {
      answer = OpenFileResult{OpenFileStatus::Cancelled, {}};
    }
    // Any other failure: the built-in dialog asks instead.
  }
  if (bus != nullptr) {
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
  }
  // Whatever the connection still dispatches here goes with the context.
  while (g_main_context_iteration(context, FALSE)) {
  }
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return answer;
}

}  // namespace

std::optional<OpenFileResult> open_file_through_portal(const char* title, const std::vector<FileFilter>& filters) {
  if (filters.empty())
    return std::nullopt;
  return choose_through_portal(ChooserKind::OpenFile, title, filters);
}

std::optional<OpenFileResult> save_file_through_portal(const char* title, const std::vector<FileFilter>& filters) {
  if (filters.empty())
    return std::nullopt;
  return choose_through_portal(ChooserKind::SaveFile, title, filters);
}

std::optional<OpenFileResult> pick_folder_through_portal(const char* title) {
  return choose_through_portal(ChooserKind::Folder, title, {});
}

}  // namespace platform
