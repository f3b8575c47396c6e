#pragma once

// The program's frames as a test that drives it from outside sees them: when the
// environment's "TARVOLO_FRAME_VIEWS" names a file, every window's last frame view is
// kept there (platform::gui::keep_frame_views_in), and so is what the game's
// controller reads last took, as the view of the window "game pad": its buttons under
// "buttons", four hexadecimal digits. A test then sends a key once the game has read
// the one before; a player leaves the variable unset. The game's steps so far are the
// view of the window "game steps", under "steps": a controller read can take a key's
// release and its next press between two steps, so a test waits for a step between them.
// Beside them, under "loaded states" and "saved states", the save states loaded and
// saved so far, each once its memory is in place or copied, so that a test looks at a
// loaded state's game only from then on; of the last of them (recomp::StateWait), under
// "state frames" the game frames it waited from its request until it was taken, under
// "state ms" the host time between, in milliseconds, under "state stand ms" the part of
// it the game stood for the moment to be made (from the begin of the step that took it;
// the copy of guest memory and a save's file after it), under
// "state pace ms" how long the three game steps just before its request took, under
// "state step ms" the longest of them, and under "state gap ms" the longest time between
// two game steps around it (empty until the step after the one that took it has begun).

#include <cstdint>

namespace frontend {

inline constexpr const char* kFrameViewsVariable = "TARVOLO_FRAME_VIEWS";
inline constexpr const char* kGamePadView = "game pad";
inline constexpr const char* kGameStepsView = "game steps";

// Keeps the frame views in the file the environment names, if it names one.
void keep_frame_views_from_environment();

// The buttons a controller read of the game took, shown whenever they change while
// the frames are observed.
void show_pad_read(uint16_t buttons);

// One more step of the game done, with the save states taken so far, shown while the
// frames are observed.
void show_game_step();

}  // namespace frontend
