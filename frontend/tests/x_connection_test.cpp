// A lost connection to the X server ends the process as the fatal path does, where
// Xlib's own handler would call exit() and run the exit handlers (a graphics driver's
// may then wait for good, as lavapipe's did after the no-sound message box).

#include "frontend/x_connection.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/testing/child_process.h"
#include "platform/testing/xvfb_server.h"

// Last: its macros (None, Bool, Status) would rename the test framework's names.
#include <X11/Xlib.h>

namespace frontend {
namespace {

TEST(XConnection, ALostConnectionEndsTheProcessWithoutItsExitHandlers) {
  platform::testing::XvfbServer server;
  ASSERT_TRUE(server.running()) << "Xvfb could not be started";
  const platform::testing::ChildResult child = platform::testing::run_in_child(
      [] {
        signal(SIGPIPE, SIG_IGN);
        std::atexit([] { std::fputs("the exit handlers ran\n", stderr); });
        install_x_connection_loss_handler();
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        // The server's replies can no longer be read: the next round trip finds the
        // connection lost.
        ::shutdown(ConnectionNumber(display), SHUT_RD);
        XSync(display, False);
        std::fputs("the round trip came back\n", stderr);
      },
      std::chrono::seconds(60));
  EXPECT_EQ(child.exit_code, 1) << child.err;
  EXPECT_EQ(child.err, "The connection to the X server was lost.\n");
}

}  // namespace
}  // namespace frontend
