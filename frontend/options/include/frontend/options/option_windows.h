#pragma once

// The option windows of the Graphics, Audio and Controls menus, the texture tools
// and the commands that open them.

namespace frontend::options {

void open_graphics_options();
void open_audio_options();
void open_input_options();
void open_gamepad_rebind();
void open_texture_window();

// Live texture replacement on or off (the window's check box and F2).
void set_live_replacement(bool on);
bool live_replacement();
// Starts the Pelago tool beside the program, after telling the player what it lacks.
void launch_pelago_tool();

// Registers the menu commands and F2 with the game window. Runs by itself when the
// program starts; calling it again changes nothing.
void install_option_windows();

}  // namespace frontend::options
