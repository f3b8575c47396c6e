#pragma once

// The audio engine's start-up, its per-frame updates and its resets: the entries the
// main thread, the frame step and the game initialisation call. They grow here with
// the engine.

#include "guest/function.h"

namespace game {

void audio_engine_init(guest::Rdram rdram);
void bgm_update_music_control(guest::Rdram rdram);
void ambient_sound_update(guest::Rdram rdram);
void sound_loops_update(guest::Rdram rdram);
void sound_loops_stop_all(guest::Rdram rdram);
void music_players_init(guest::Rdram rdram);
void ambient_sound_init(guest::Rdram rdram);
void sound_manager_init(guest::Rdram rdram);

}  // namespace game
