#include "frontend/x_connection.h"

#include <X11/Xlib.h>

#include <cstdio>

#include "platform/fatal_exit.h"

namespace frontend {
namespace {

// Xlib ends the process itself when this returns: it never does.
int on_connection_lost(Display*) {
  std::fputs("The connection to the X server was lost.\n", stderr);
  platform::fatal_exit(1);
}

}  // namespace

void install_x_connection_loss_handler() { XSetIOErrorHandler(on_connection_lost); }

}  // namespace frontend
