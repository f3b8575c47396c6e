#pragma once

// The game window has one presenter. Until the renderer exists the menu bar draws
// itself through SDL's renderer; once the renderer's device exists, the menu bar's
// frames are handed to the renderer, which draws them into every frame it presents.

#include <mutex>

struct ImDrawData;

namespace frontend {

// Registers the renderer hooks that draw the menu bar; called before the renderer is
// made.
void install_menu_overlay();
// True from the moment the renderer's device exists until its teardown.
bool renderer_presents();
// Held by whoever presents the game window through SDL, so that the renderer never
// starts presenting in the middle of it.
std::mutex& window_presenter_mutex();
// The frame the renderer draws from now on (null: nothing over the game). The menu
// bar's ImGui context must be current.
void publish_menu_frame(const ImDrawData* data);

}  // namespace frontend
