// The desktop's own file chooser, reached through its portal on the session bus
// (libportal). The desktop offers one when the bus's portal answers for its file
// chooser; otherwise the built-in dialog serves.

#include "platform/portal_file_chooser.h"

#include <libportal/portal.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <system_error>

namespace platform {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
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

bool portal_answers(GDBusConnection* bus) {
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_sync(bus, kPortalName, kPortalPath, "org.freedesktop.DBus.Properties", "Get",
                                  g_variant_new("(ss)", "org.freedesktop.portal.FileChooser", "version"),
                                  G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, kProbeMilliseconds, nullptr, &error);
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

struct PendingChoice {
  XdpPortal* portal = nullptr;
  bool done = false;
  GVariant* result = nullptr;
  GError* error = nullptr;
};

void on_chosen(GObject*, GAsyncResult* result, gpointer data) {
  auto* pending = static_cast<PendingChoice*>(data);
  pending->result = xdp_portal_open_file_finish(pending->portal, result, &pending->error);
  pending->done = true;
}

// The portal's answer: the first chosen file, or a cancel.
OpenFileResult answer_of(GVariant* result) {
  OpenFileResult answer{OpenFileStatus::Cancelled, {}};
  const char** uris = nullptr;
  if (g_variant_lookup(result, "uris", "^a&s", &uris) && uris != nullptr && uris[0] != nullptr) {
    if (gchar* path = g_filename_from_uri(uris[0], nullptr, nullptr)) {
      answer = {OpenFileStatus::Chosen, path};
      g_free(path);
    }
  }
  g_free(uris);
  return answer;
}

}  // namespace

std::optional<OpenFileResult> open_file_through_portal(const char* title, const std::vector<FileFilter>& filters) {
  if (filters.empty() || !session_bus_named())
    return std::nullopt;
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus == nullptr) {
    g_clear_error(&error);
    return std::nullopt;
  }
  const bool offered = portal_answers(bus);
  g_object_unref(bus);
  if (!offered)
    return std::nullopt;

  // The portal's answer arrives as a signal, dispatched in this thread's own context.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  PendingChoice pending;
  pending.portal = xdp_portal_new();
  GVariantBuilder all;
  g_variant_builder_init(&all, G_VARIANT_TYPE("a(sa(us))"));
  for (const FileFilter& filter : filters)
    g_variant_builder_add_value(&all, filter_variant(filter));
  xdp_portal_open_file(pending.portal, nullptr, title, g_variant_builder_end(&all), filter_variant(filters.front()),
                       nullptr, XDP_OPEN_FILE_FLAG_NONE, nullptr, on_chosen, &pending);
  while (!pending.done)
    g_main_context_iteration(context, TRUE);

  std::optional<OpenFileResult> answer;
  if (pending.result != nullptr) {
    answer = answer_of(pending.result);
    g_variant_unref(pending.result);
  } else if (g_error_matches(pending.error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    answer = OpenFileResult{OpenFileStatus::Cancelled, {}};
  }
  // Any other failure: the built-in dialog asks instead.
  g_clear_error(&pending.error);
  g_object_unref(pending.portal);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return answer;
}

}  // namespace platform
