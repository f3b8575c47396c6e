#pragma once

// The spinning bar of NPCs: a straight spoke of NPCs turning about a fixed centre that
// hurts the player on contact and counts the clean passes it makes over the player, and
// the rooms' handler of its events (each pass speeds it up, the tenth starts the room's
// goal script and lets it coast to a stop, a hit turns it back at its starting speed).

#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

// The room's configuration of a bar, seven words in its data.
struct SpinningBarConfig : guest::Record<SpinningBarConfig, 0x1C> {
  using Record::Record;
  GUEST_ARRAY(int32_t, centre, 0x00, 3);
  GUEST_FIELD(int32_t, speed, 0x0C);  // degrees a frame
  GUEST_FIELD(int32_t, first_npc, 0x10);
  GUEST_FIELD(int32_t, npc_count, 0x14);
  GUEST_FIELD(uint32_t, callback, 0x18);  // 0: none
};

// The bar's state, from the game heap; its address is in the calling script's scratch
// word 1.
struct SpinningBarState : guest::Record<SpinningBarState, 0x30> {
  using Record::Record;
  GUEST_FIELD(int32_t, flags, 0x00);
  GUEST_ARRAY(float, centre, 0x04, 3);
  GUEST_FIELD(float, speed, 0x10);
  GUEST_FIELD(int32_t, first_npc, 0x14);
  GUEST_FIELD(int32_t, npc_count, 0x18);
  GUEST_FIELD(uint32_t, callback, 0x1C);
  GUEST_FIELD(int32_t, passes, 0x20);
  GUEST_FIELD(float, previous_difference, 0x24);
  GUEST_FIELD(float, angle, 0x28);  // degrees, in [0, 360)
  GUEST_FIELD(uint32_t, config, 0x2C);
};
inline constexpr int32_t kSpinningBarNoPlacement = 0x1, kSpinningBarNoContact = 0x2;
// The events the bar reports to its callback.
inline constexpr int32_t kSpinningBarFrame = 0, kSpinningBarPass = 1, kSpinningBarHit = 2;
inline constexpr int32_t kSpinningBarGoalPasses = 10, kSpinningBarSoundEntries = 11;

struct SpinningBarCopy {
  guest::addr_t sound_table;  // 11 sound ids, one a pass count from 0 to 10
};
// (configuration): builds the bar on the initial call; each unfrozen frame places its
// NPCs, tests contact, turns it (a sound at each full turn), hurts the player or counts
// a pass, and reports to the callback. Returns 0 on every call.
int32_t RunSpinningNpcBar(guest::Rdram rdram, const SpinningBarCopy& copy, ScriptInstance script, bool isInitialCall);

struct SpinningBarHandlerCopy {
  guest::addr_t goal_script;
};
void spinning_bar_event_handler(guest::Rdram rdram, const SpinningBarHandlerCopy& copy, SpinningBarState state,
                                int32_t event);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, sound_table) {section, address, {sound_table}},
inline constexpr guest::CopyRow<SpinningBarCopy> kRunSpinningNpcBarCopies[] = {
#include "copies/RunSpinningNpcBar.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, goal_script) {section, address, {goal_script}},
inline constexpr guest::CopyRow<SpinningBarHandlerCopy> kSpinningBarEventHandlerCopies[] = {
#include "copies/spinning_bar_event_handler.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kRunSpinningNpcBarCounts[] = {
#include "copies/RunSpinningNpcBar.inc"
};
inline constexpr guest::CopyCount kSpinningBarEventHandlerCounts[] = {
#include "copies/spinning_bar_event_handler.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kRunSpinningNpcBarSize =
#include "copies/RunSpinningNpcBar.inc"
    ;
inline constexpr uint32_t kSpinningBarEventHandlerSize =
#include "copies/spinning_bar_event_handler.inc"
    ;
#undef COPY_SIZE

}  // namespace game
