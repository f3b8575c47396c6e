#pragma once

// A lost connection to the X server (the server gone, or its socket closed under a
// message box or the game window) ends the program as its fatal path does: one line on
// standard error and status 1, without the exit handlers that Xlib's own handler runs
// through exit() (a graphics driver's may wait there for good).

namespace frontend {

// Installs the handler for every X connection of the process. SDL may install its own
// while its video starts: the front end calls this again once it has.
void install_x_connection_loss_handler();

}  // namespace frontend
