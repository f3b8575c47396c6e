#pragma once

// What every action-command overlay shares: the states its update runs through, the
// anchor its HUD slides in on, the HUD elements it owns, the outcome bytes of the battle
// record it reports in, and its table of eight values by difficulty. The overlays live
// one at a time at 0x802A9000, each in a source file of its own section; these helpers
// are the one frame they are all built on.

#include <cstdint>
#include <initializer_list>

#include "battle_actors/action_command.h"
#include "game_data/battle_record.h"
#include "recomp/guest_memory.h"

namespace game {

// The states of every command's update.
inline constexpr int16_t kCommandShow = 0, kCommandSlideIn = 1, kCommandPrepare = 10, kCommandInput = 11,
                         kCommandLinger = 12;
inline constexpr int16_t kCommandLingerFrames = 5;

// The HUD anchor: off the left edge at init, sliding right by a step a frame to its place.
inline constexpr int16_t kCommandHudStartX = -48, kCommandHudX = 50, kCommandHudSlideStep = 20;
inline constexpr int16_t kCommandHudY = 80;

// The flags every command's element is created with: hidden, and drawn only by the
// command's own draw.
inline constexpr uint32_t kCommandElementHidden = 0x02, kCommandElementOwnDraw = 0x80;
inline constexpr uint32_t kCommandElementFlags = kCommandElementHidden | kCommandElementOwnDraw;

// The hint popup kept on screen while the command runs.
inline constexpr int32_t kCommandPopupKept = 99;

// The input bits the commands read.
inline constexpr uint32_t kCommandButtonA = 0x8000, kCommandStickLeft = 0x40000, kCommandStickRight = 0x80000;

// The looping sound of the meter commands; its pitch follows the fill.
inline constexpr int32_t kCommandMeterSound = static_cast<int32_t>(0x80000041);
inline constexpr int32_t kCommandMeterPitchPerPercent = 12;
inline constexpr int16_t kCommandMeterFull = 10000;

// The ratings a command writes into the battle's action_rating.
inline constexpr int8_t kRatingGood = 1, kRatingFailed = -1, kRatingBelowGood = -2, kRatingFarBelowGood = -4,
                        kRatingNone = 0, kRatingPending = 127;

// True when action commands are off: the result is 0 and the slot does nothing more.
bool command_mode_off(guest::Rdram rdram);

// A new element of the command at (x, y), with `flags`, draw-order key `key` and, when
// `opaque`, full opacity.
int32_t create_command_element(guest::Rdram rdram, guest::addr_t script, int32_t x, int32_t y,
                               uint32_t flags = kCommandElementFlags, int32_t key = 0, bool opaque = true);

// Opacity 255 for elements 0 to count - 1, each unhidden when the HUD is shown.
void show_command_elements(guest::Rdram rdram, int32_t count);
// Element `k` unhidden when the HUD is shown.
void reveal_command_element(guest::Rdram rdram, int32_t k);
// Element `k` at (hud_x + dx, hud_y + dy).
void place_command_element(guest::Rdram rdram, int32_t k, int32_t dx, int32_t dy);
void draw_command_elements(guest::Rdram rdram, std::initializer_list<int32_t> elements);
void destroy_command_elements(guest::Rdram rdram, int32_t count);

// One step of the slide-in: the anchor right by a step, up to its place.
void slide_command_hud(guest::Rdram rdram);

// The command's table entry for its difficulty.
int32_t command_table_entry(guest::Rdram rdram);

// The linger: counts the phase timer down and frees the command at 0.
void linger_command(guest::Rdram rdram);

// The fill in percent (10000 is 100).
inline int32_t command_meter_percent(const ActionCommandState& state) { return state.meter_fill() / 100; }

}  // namespace game
