// The desktop's file chooser portal, played by a small stand-in on a session bus of
// the test's own (dbus-daemon): it answers the chooser's version and OpenFile as a
// desktop's portal does, with a Response signal on the request's object, and writes
// down what it was asked.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialogs.h"
#include "platform/portal_file_chooser.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kChooserXml =
    "<node><interface name='org.freedesktop.portal.FileChooser'>"
    "<method name='OpenFile'><arg type='s' name='parent_window' direction='in'/>"
    "<arg type='s' name='title' direction='in'/><arg type='a{sv}' name='options' direction='in'/>"
    "<arg type='o' name='handle' direction='out'/></method>"
    "<method name='SaveFile'><arg type='s' name='parent_window' direction='in'/>"
    "<arg type='s' name='title' direction='in'/><arg type='a{sv}' name='options' direction='in'/>"
    "<arg type='o' name='handle' direction='out'/></method>"
    "<property name='version' type='u' access='read'/></interface></node>";

struct StandIn {
  std::vector<std::string> answers;  // one per request, in order: a URI, "cancel" or "silent"
  fs::path record;                   // what the portal was asked, every request appended
  size_t next = 0;
};

void on_call(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar* method,
             GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  StandIn& stand_in = *static_cast<StandIn*>(data);
  const std::string answer = stand_in.answers[std::min(stand_in.next++, stand_in.answers.size() - 1)];
  const gchar* parent = nullptr;
  const gchar* title = nullptr;
  GVariant* options = nullptr;
  g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
  const gchar* token = "t";
  g_variant_lookup(options, "handle_token", "&s", &token);
  gchar* printed = g_variant_print(options, FALSE);
  std::ofstream(stand_in.record, std::ios::app) << method << "\n" << title << "\n" << printed << "\n";
  g_free(printed);
  // The request's object: the caller's unique name without ':' and with '_' for '.'.
  std::string caller = sender + 1;
  for (char& c : caller) {
    if (c == '.')
      c = '_';
  }
  const std::string handle = std::string("/org/freedesktop/portal/desktop/request/") + caller + "/" + token;
  g_variant_unref(options);
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
  if (answer == "silent")
    return;  // a chooser that never answers
  GVariantBuilder results;
  g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
  guint32 response = 1;
  if (answer != "cancel") {
    const gchar* uris[] = {answer.c_str(), nullptr};
    g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, 1));
    response = 0;
  }
  g_dbus_connection_emit_signal(bus, sender, handle.c_str(), "org.freedesktop.portal.Request", "Response",
                                g_variant_new("(ua{sv})", response, &results), nullptr);
}

GVariant* on_get(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**, gpointer) {
  return g_variant_new_uint32(3);
}

// Serves the portal on the bus at DBUS_SESSION_BUS_ADDRESS until killed; `ready` is
// written once it owns the portal's name.
[[noreturn]] void serve_portal(StandIn stand_in, const fs::path& ready) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kChooserXml, nullptr);
  static const GDBusInterfaceVTable vtable = {on_call, on_get, nullptr, {}};
  g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", node->interfaces[0], &vtable, &stand_in,
                                    nullptr, nullptr);
  GVariant* owned =
      g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), nullptr,
                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  if (owned != nullptr)
    g_variant_unref(owned);
  std::ofstream(ready) << "ready\n";
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  _exit(0);
}

std::string read_file(const fs::path& path) {
  std::ifstream stream(path);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

bool wait_for(const fs::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::error_code error;
  while (!fs::exists(path, error)) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A session bus of the test's own, with or without the portal's stand-in on it.
class PortalFileChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string address = "unix:path=" + (folder_.path() / "bus").string();
    const std::string listen = "--address=" + address;
    const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--nopidfile", listen.c_str(), nullptr};
    // Its notes (an unprivileged daemon cannot raise its file limit) are not the test's.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&bus_, "dbus-daemon", &quiet, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&quiet);
    ASSERT_EQ(spawned, 0) << "dbus-daemon could not be started";
    ASSERT_TRUE(wait_for(folder_.path() / "bus")) << "the bus did not come up";
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  void TearDown() override {
    for (pid_t pid : {portal_, bus_}) {
      if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  void start_portal(const std::vector<std::string>& answers) {
    const fs::path ready = folder_.path() / "ready";
    std::fflush(stdout);
    portal_ = fork();
    if (portal_ == 0)
      serve_portal({answers, record()}, ready);
    ASSERT_TRUE(wait_for(ready)) << "the portal's stand-in did not start";
  }

  fs::path record() const { return folder_.path() / "asked"; }

  const std::vector<platform::FileFilter> filters_ = {{"Orv ROMs (*.z64;*.orv;*.v64)", {".z64", ".orv", ".v64"}},
                                                      {"All Files (*.*)", {}}};
  platform::testing::TempFolder folder_;
  pid_t bus_ = -1;
  pid_t portal_ = -1;
};

TEST_F(PortalFileChooserTest, TheDesktopsChooserPicksTheFileWithTheDialogsTitleAndFilters) {
  start_portal({"file:///home/player/My%20ROMs/game.z64"});
  const auto result = platform::testing::run_in_child([&] {
    const platform::OpenFileResult chosen = platform::open_file("Select your ROM", filters_);
    EXPECT_EQ(chosen.status, platform::OpenFileStatus::Chosen);
    EXPECT_EQ(chosen.path, "/home/player/My ROMs/game.z64");
  });
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  const std::string asked = read_file(record());
  EXPECT_EQ(asked.rfind("OpenFile\nSelect your ROM\n", 0), 0u) << asked;
  for (const char* expected : {"('Orv ROMs (*.z64;*.orv;*.v64)', [(uint32 0, '*.z64'), (0, '*.Z64'), (0, '*.orv'),",
                               "('All Files (*.*)', [(0, '*')])", "'current_filter': <('Orv ROMs"}) {
    EXPECT_NE(asked.find(expected), std::string::npos) << expected << " in " << asked;
  }
}

TEST_F(PortalFileChooserTest, CancellingTheDesktopsChooserCancelsWithoutAnotherDialog) {
  start_portal({"cancel"});
  const auto result = platform::testing::run_in_child([&] {
    // No display: only the portal can answer.
    unsetenv("DISPLAY");
    EXPECT_EQ(platform::open_file("Select your ROM", filters_).status, platform::OpenFileStatus::Cancelled);
  });
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
}

// In a child of its own: GLib's D-Bus thread, once started, would not survive the
// forks of the later tests' stand-ins.
TEST_F(PortalFileChooserTest, ABusWithoutAPortalLeavesTheChoiceToTheBuiltInDialog) {
  const auto result = platform::testing::run_in_child([&] {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::open_file_through_portal("Select your ROM", filters_), std::nullopt);
    // The bus answers that nobody owns the name; a call left unanswered would wait for
    // D-Bus's own 25 s reply timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "the bus says at once";
    EXPECT_EQ(platform::save_file_through_portal("Dump TMEM", filters_), std::nullopt);
    EXPECT_EQ(platform::pick_folder_through_portal("Texture pack folder"), std::nullopt);
    // Without any session bus nothing is asked (and no bus is started for it).
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
    fs::remove(folder_.path() / "bus");
    EXPECT_EQ(platform::open_file_through_portal("Select your ROM", filters_), std::nullopt);
    EXPECT_EQ(platform::pick_folder_through_portal("Texture pack folder"), std::nullopt);
  });
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
}

// Saving: the chosen name in an existing folder is taken, with the dialog's title and
// filters; a folder, a name in a folder that does not exist and anything but a local
// file are refused; a cancel cancels.
TEST_F(PortalFileChooserTest, TheDesktopsChooserNamesAFileToSaveToInAnExistingFolder) {
  const fs::path here = folder_.path();
  fs::create_directories(here / "dumps");
  const std::string base = "file://" + here.string();
  start_portal({base + "/dumps/tmem%201.bin", base + "/dumps", base + "/missing/tmem.bin", "https://example.org/a.bin",
                "file://elsewhere" + here.string() + "/dumps/a.bin", "cancel"});
  const auto result = platform::testing::run_in_child([&] {
    unsetenv("DISPLAY");
    const std::vector<platform::FileFilter> bin = {{"BIN Files", {".bin"}}};
    EXPECT_FALSE(platform::file_dialog_shown());
    const platform::OpenFileResult chosen = platform::save_file("Dump TMEM", bin);
    EXPECT_EQ(chosen.status, platform::OpenFileStatus::Chosen);
    EXPECT_EQ(chosen.path, here / "dumps" / "tmem 1.bin");
    for (const char* refused : {"a folder", "a name in no folder", "a remote file", "a file of another host"}) {
      const platform::OpenFileResult answer = platform::save_file("Dump TMEM", bin);
      EXPECT_EQ(answer.status, platform::OpenFileStatus::Refused) << refused << ": " << answer.path;
    }
    EXPECT_EQ(platform::save_file("Dump TMEM", bin).status, platform::OpenFileStatus::Cancelled);
    EXPECT_FALSE(platform::file_dialog_shown());
  });
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  const std::string asked = read_file(record());
  EXPECT_EQ(asked.rfind("SaveFile\nDump TMEM\n", 0), 0u) << asked;
  EXPECT_NE(asked.find("('BIN Files', [(uint32 0, '*.bin'), (0, '*.BIN')])"), std::string::npos) << asked;
  EXPECT_EQ(asked.find("directory"), std::string::npos) << asked;
}

// A folder: an existing folder is taken, a file or a folder that does not exist is
// refused, a cancel cancels; the request asks for folders and names no filter.
TEST_F(PortalFileChooserTest, TheDesktopsChooserPicksAnExistingFolder) {
  const fs::path here = folder_.path();
  fs::create_directories(here / "packs");
  std::ofstream(here / "packs" / "a.vyz") << "x";
  const std::string base = "file://" + here.string();
  start_portal({base + "/packs/", base + "/packs/a.vyz", base + "/gone", "cancel"});
  const auto result = platform::testing::run_in_child([&] {
    unsetenv("DISPLAY");
    const platform::OpenFileResult chosen = platform::pick_folder("Texture pack folder");
    EXPECT_EQ(chosen.status, platform::OpenFileStatus::Chosen);
    EXPECT_EQ(fs::path(chosen.path).lexically_normal(), (here / "packs/").lexically_normal());
    EXPECT_EQ(platform::pick_folder("Texture pack folder").status, platform::OpenFileStatus::Refused);
    EXPECT_EQ(platform::pick_folder("Texture pack folder").status, platform::OpenFileStatus::Refused);
    EXPECT_EQ(platform::pick_folder("Texture pack folder").status, platform::OpenFileStatus::Cancelled);
  });
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  const std::string asked = read_file(record());
  EXPECT_EQ(asked.rfind("OpenFile\nTexture pack folder\n", 0), 0u) << asked;
  EXPECT_NE(asked.find("'directory': <true>"), std::string::npos) << asked;
  EXPECT_EQ(asked.find("filters"), std::string::npos) << asked;
}

// A portal that leaves the bus while its chooser is open does not leave the dialog
// waiting: the built-in dialog is asked instead (here without a display).
TEST_F(PortalFileChooserTest, APortalThatDiesWhileAskingEndsTheWait) {
  start_portal({"silent"});
  pid_t child = fork();
  if (child == 0) {
    unsetenv("DISPLAY");
    const platform::OpenFileResult result = platform::pick_folder("Texture pack folder");
    _exit(result.status == platform::OpenFileStatus::NoDisplay ? 0 : 1);
  }
  ASSERT_TRUE(wait_for(record())) << "the dialog did not ask";
  kill(portal_, SIGKILL);
  waitpid(portal_, nullptr, 0);
  portal_ = -1;
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
