#pragma once

// Room mac_00's own code: a table of 36 topics unlocked by the game's progress value,
// the next one to tell picked (a new one first, else one at random not told in this
// cycle), counted and the cycle reset; the owner encounter's battle set from a table by
// save byte 28; the player's HP dropped to 1; and model 214 drawn behind a depth mask.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kMac00Section, 307);

// A topic: its result word and progress threshold, and the argument words of the
// variables that say it is unlocked, has been told once, and has been told in this cycle.
struct Mac00Topic : guest::Record<Mac00Topic, 0x14> {
  using Record::Record;
  GUEST_FIELD(int32_t, result, 0x00);
  GUEST_FIELD(int32_t, threshold, 0x04);
  GUEST_FIELD(int32_t, unlocked_var, 0x08);
  GUEST_FIELD(int32_t, told_once_var, 0x0C);
  GUEST_FIELD(int32_t, told_in_cycle_var, 0x10);
};
inline constexpr int32_t kMac00Topics = 36;

// An entry of the encounter value table, by save byte 28.
struct EncounterValueEntry : guest::Record<EncounterValueEntry, 0x04> {
  using Record::Record;
  GUEST_FIELD(int16_t, value, 0x02);
};

GUEST_DATA(kMac00Section, 0x80248F18, mac_00_topics, guest::addr_t)
GUEST_DATA(kMac00Section, 0x8024A630, mac_00_encounter_values, guest::addr_t)

inline Mac00Topic mac_00_topic(guest::Rdram rdram, int32_t row) {
  return Mac00Topic(rdram, data::mac_00_topics + Mac00Topic::kSize * static_cast<uint32_t>(row));
}

// Script functions (all return 2).
int32_t mac_00_ResolveColliderArgument(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_00_DoNothing(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_00_ResetTopicCycle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_00_UnlockTopicsByProgress(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_00_PickTopic(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_00_CountUntoldTopics(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_00_SetOwnerEncounterValue(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t mac_00_SetPlayerHpToOne(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// A display-list function: appends at the display-list head.
void mac_00_draw_depth_masked_model(guest::Rdram rdram);

}  // namespace game
