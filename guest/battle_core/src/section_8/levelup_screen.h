#pragma once

// The level-up screen's steps of the victory celebration: the screen built, the panels
// sliding in, the choice, the raise, the blink and fade out, and the message of a stat that
// cannot rise, and its drawing.

#include "game_data/battle_record.h"
#include "recomp/guest_function.h"

namespace game::levelup {

void build_screen(guest::Rdram rdram);
void slide_in(guest::Rdram rdram);
void choose(guest::Rdram rdram, BattleRecord battle);
void raise(guest::Rdram rdram, BattleRecord battle);
void blink_and_fade(guest::Rdram rdram, BattleRecord battle);
void close_screen(guest::Rdram rdram);
void show_capped(guest::Rdram rdram);
void wait_capped(guest::Rdram rdram);
// The screen's drawing in each of its steps.
void draw(guest::Rdram rdram);

}  // namespace game::levelup
