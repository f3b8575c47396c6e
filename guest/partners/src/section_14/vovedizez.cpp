// Partner overlay of vovedizez, a walking partner: the common members with the walking
// follow and the entity whirl, and the tattle, its ability, which picks the message
// that describes what the player is looking at.

#include "partners/vovedizez.h"

#include "../overlay_shape.h"
#include "boot_core/time_freeze.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/partners.h"
#include "calls/player_movement.h"
#include "calls/script_api.h"
#include "calls/script_interpreter.h"
#include "data/partners.h"
#include "field_actions/action_updates.h"
#include "game_data/camera.h"
#include "game_data/encounter_records.h"
#include "game_data/entities.h"
#include "game_data/player_record.h"
#include "game_data/room_loading.h"
#include "game_data/status_bar.h"
#include "game_states/encounters.h"
#include "script_api/speech_natives.h"
#include "script_interpreter/event_trigger.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Picks one message for the tattle and leaves it in the calling script's local word 0.
// SelectTattleMsg runs frame after frame: it gives up unless the partner is on the floor and input
// is free, then takes an input lock, waits briefly, freezes time and finds the message through
// select or, when the player was talking, through talk. EndTattle has to follow to undo the freeze
// and the lock, and pre_battle does the same when a battle cuts in. The overlay's state words
// carry the lock and the talk mode between these calls.
constexpr partners::OverlayShape kVovedizez{partners::Follow::kWalking, 1, data::vovedizez_whirl_record.address,
                                            data::vovedizez_whirl_step_increment.address};

constexpr int32_t kVovedizezId = 1;
constexpr int32_t kEntityTarget = 0x4000, kNpcTarget = 0x2000;
constexpr int32_t kRoomTattle = 0x1B0025;      // with the player's second flag 0x10
// Addresses read as signed words lie far below this: 0x802BD100 is -2144612096, while the message
// id 0x1B0025 is 1769509.
constexpr int32_t kLeastMessage = -270000000;  // smaller tattle values are function addresses
constexpr uint32_t kPlayer2Talking = 0x20, kPlayer2Flag10 = 0x10;
constexpr int32_t kTriggerSlots = 64;
constexpr uint32_t kInteractionTrigger = 0x100;

// A special message for an entity by the player's two level bytes.
struct LevelTattle {
  int32_t type;
  bool second_level;  // byte +0x01, else byte +0x00
  int8_t least, most;
  int32_t message;
};
// The first row whose type and level range fit wins. For type 36, boots level 1 gives 0x1B0018,
// level 2 gives 0x1B0019 and other levels keep the listed message; 127 leaves a range open at the
// top.
constexpr LevelTattle kLevelTattles[] = {
    {9, false, 2, 127, 0x1B000D}, {10, false, 2, 127, 0x1B000F}, {22, true, 1, 127, 0x1B0002},
    {25, true, 1, 127, 0x1B0002}, {23, true, 2, 127, 0x1B0004},  {26, true, 2, 127, 0x1B0004},
    {36, false, 1, 1, 0x1B0018},  {36, false, 2, 2, 0x1B0019},   {37, false, 1, 1, 0x1B001B},
    {37, false, 2, 2, 0x1B001C},  {49, false, 2, 127, 0x1B001E},
};
constexpr int32_t kOpenedEntityType = 50, kOpenedEntityMessage = 0x1B0016;

// The field s is the script's first scratch word, so a state written to it lasts until the next
// call.
struct Tattle {
  guest::Rdram rdram;
  ScriptInstance script;
  guest::Field<int32_t> s;
  void set(int32_t message, int32_t from_trigger) const {
    script.localWords(0) = message;
    script.localWords(1) = from_trigger;
  }
};

// A tattle value: a message id, or the address of a function that returns one; 0 none.
void take_tattle_value(const Tattle& t, int32_t value) {
  if (value == 0)
    return;
  if (value >= kLeastMessage)
    t.set(value, 0);
  else
    t.script.localWords(0) = guest::call_pointer<int32_t()>(t.rdram, static_cast<guest::addr_t>(value));
}

// The entity's message, when its type has one; false otherwise.
bool entity_tattle(const Tattle& t, int32_t target) {
  const int32_t type = call::entity_type_of(t.rdram, target);
  for (guest::addr_t entry = data::kVovedizezEntityTattles;; entry += 8) {
    const int32_t listed = guest::load<int32_t>(t.rdram, entry);
    if (listed == -1)
      return false;
    if (listed != type)
      continue;
    int32_t message = guest::load<int32_t>(t.rdram, entry + 4);
    const PlayerStatsRecord stats = player_stats(t.rdram);
    for (const LevelTattle& special : kLevelTattles) {
      const int8_t level = special.second_level ? stats.hammer_level() : stats.boots_level();
      if (special.type == type && level >= special.least && level <= special.most) {
        message = special.message;
        break;
      }
    }
    // Tested after the level rows so that it overrides whatever they chose.
    if (type == kOpenedEntityType) {
      const Entity entity = call::entity_lookup(t.rdram, target);
      if (guest::load<int32_t>(t.rdram, entity.data_buffer() + 0x10) == -1)
        message = kOpenedEntityMessage;
    }
    t.set(message, 0);
    return true;
  }
}

// Tries the sources in a fixed order: entity, NPC, the flag 0x10 message, trigger, room. An entity
// type without a message falls through to the later tests, but an NPC target ends the search
// there.
int32_t select(const Tattle& t) {
  const int32_t target = data::partner_1_interact_target(t.rdram);
  // The sign is tested first because -1, no target, has every bit set and would pass both masks.
  if (target >= 0 && (target & kEntityTarget) != 0 && entity_tattle(t, target))
    return kScriptDoneGoOn;
  if (target >= 0 && (target & kNpcTarget) != 0) {
    // The low 13 bits are the NPC id: 0x2005 asks for NPC 5.
    const NpcRecord npc = call::find_npc_by_id(t.rdram, target & 0x1FFF);
    data::vovedizez_npc(t.rdram) = npc.address();
    const EnemyRecord enemy = call::find_enemy_by_npc_id(t.rdram, npc.npc_id());
    take_tattle_value(t, enemy.extra_word());
    return kScriptDoneGoOn;
  }
  if (data::vovedizez_flag_10(t.rdram) != 0) {
    t.set(kRoomTattle, 0);
    return kScriptDoneGoOn;
  }
  if (target >= 0) {
    const int32_t message = call::world_vovedizez_get_trigger_tattle(t.rdram, target);
    if (message != 0) {
      t.set(message, 1);
      return kScriptDoneGoOn;
    }
  }
  // The room's description word may also be a function's address, so it goes through
  // take_tattle_value.
  take_tattle_value(t, static_cast<int32_t>(call::get_loaded_map_config(t.rdram).description()));
  return kScriptDoneGoOn;
}

// Blocks while the enemy's extra word is 0, so the script asks again on the next frame, through
// kTattleTalk, until a message has been put there.
int32_t talk(const Tattle& t) {
  const NpcRecord npc(t.rdram, data::vovedizez_npc(t.rdram));
  const EnemyRecord enemy = call::find_enemy_by_npc_id(t.rdram, npc.npc_id());
  if (enemy.extra_word() == 0)
    return kScriptBlocked;
  t.set(enemy.extra_word(), 0);
  return kScriptDoneGoOn;
}

}  // namespace

// The first slot that fits decides. An extra word of 0 looks the same as no trigger, so select
// then moves on to the room's message.
int32_t world_vovedizez_get_trigger_tattle(guest::Rdram rdram, int32_t collider) {
  for (int32_t slot = 0; slot < kTriggerSlots; ++slot) {
    const EventTrigger trigger = call::trigger_in_slot(rdram, slot);
    // The address is tested first because an empty slot has no record to read.
    if (trigger.address() != 0 && (trigger.triggerFlags() & kInteractionTrigger) != 0 &&
        trigger.triggerTarget() == collider)
      return trigger.extraRawWord();
  }
  return 0;
}
GUEST_FUNCTION(kVovedizezSection, 0x802BD100, world_vovedizez_get_trigger_tattle)

void world_vovedizez_init(guest::Rdram, NpcRecord npc) {
  npc.collision_height() = 24;
  npc.collision_diameter() = 20;
}
GUEST_FUNCTION(kVovedizezSection, 0x802BD174, world_vovedizez_init)

int32_t world_vovedizez_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // Written on each frame of the hop, so a target left from before is dropped until the partner
  // has landed.
  data::partner_1_interact_target(rdram) = -1;
  return partners::take_out(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kVovedizezSection, 0x802BD188, world_vovedizez_TakeOut)

int32_t world_vovedizez_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::whirl_update(rdram, kVovedizez, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kVovedizezSection, 0x802BD1D0, world_vovedizez_Update)

void world_vovedizez_end_whirl(guest::Rdram rdram, NpcRecord npc) { partners::end_whirl(rdram, kVovedizez, npc); }
GUEST_FUNCTION(kVovedizezSection, 0x802BD564, world_vovedizez_end_whirl)

int32_t world_vovedizez_can_use_ability(guest::Rdram rdram, NpcRecord npc) {
  if (partner_action(rdram).partner_ability_active() != 0)
    return 0;
  // Both bits are masked and only one is compared, so kNpcOnFloor must be set and
  // kNpcNoFloorHandling must be clear.
  return (npc.flags() & (kNpcOnFloor | kNpcNoFloorHandling)) == kNpcOnFloor ? 1 : 0;
}
GUEST_FUNCTION(kVovedizezSection, 0x802BD5A8, world_vovedizez_can_use_ability)

int32_t world_vovedizez_SelectTattleMsg(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = partners::script_npc(rdram, script);
  const PlayerRecord player = player_record(rdram);
  const Tattle t{rdram, script, guest::Field<int32_t>(rdram, script.scratch(0).address())};
  const guest::Field<int32_t> wait(rdram, script.scratch(1).address());
  const guest::Field<int32_t> seen_locks(rdram, script.scratch(2).address());
  if (isInitialCall) {
    // A running whirl has changed the NPC's flags; they must be back before the floor bit is
    // tested below.
    call::world_vovedizez_end_whirl(rdram, npc);
    data::vovedizez_input_locked(rdram) = 0;
    data::vovedizez_talk_mode(rdram) = 0;
    data::vovedizez_flag_10(rdram) = 0;
    if ((player.flags2() & kPlayer2Talking) != 0) {
      data::vovedizez_talk_mode(rdram) = 1;
      // The NPC is noted now because talk reads it from this word on later calls.
      data::vovedizez_npc(rdram) = guest::load<uint32_t>(rdram, data::talk_npc_pointer(rdram));
    }
    if ((player.flags2() & kPlayer2Flag10) != 0)
      data::vovedizez_flag_10(rdram) = 1;
    t.s = kTattleWait;
  }
  switch (t.s.get()) {
    case kTattleWait:
      if ((npc.flags() & kNpcOnFloor) == 0 || player.input_lock_count() != 0) {
        // No lock has been taken yet, so the input_locked word is still 0 and EndTattle releases
        // nothing.
        script.localWords(0) = -1;
        return kScriptDoneGoOn;
      }
      wait = 3;
      call::player_begin_input_lock(rdram);
      data::vovedizez_input_locked(rdram) = 1;
      // Read after the lock above, so the count includes our own and a higher count later means
      // another holder.
      seen_locks = player.input_lock_count();
      t.s = kTattleSettle;
      return kScriptBlocked;
    case kTattleSettle:
      // The wait of 3 uses up three calls; the fourth compares the locks and the fifth begins the
      // tattle.
      if (wait != 0) {
        wait -= 1;
        return kScriptBlocked;
      }
      if (seen_locks < player.input_lock_count()) {
        script.localWords(0) = -1;
        call::player_end_input_lock(rdram);
        data::vovedizez_input_locked(rdram) = 0;
        return kScriptDoneGoOn;
      }
      t.s = kTattleBegin;
      return kScriptBlocked;
    case kTattleBegin:
      call::set_time_freeze_mode(rdram, 1);
      player.flags() &= ~0x02000000u;
      npc.animation() = 0x10001;
      // With camera yaw 0 and sprite rotation 0 the sum is -90, which wraps to 270.
      npc.yaw() = call::wrap_angle_360(rdram, cameras(rdram, 0).yaw() + player.sprite_rotation() - 90.0f);
      partner_action(rdram).partner_ability_active() = 1;
      call::status_bar_hide(rdram);
      if (data::vovedizez_talk_mode(rdram) == 0) {
        t.s = kTattleSelect;
        return select(t);
      }
      // Cleared first because talk may block for several frames before it writes a message.
      script.localWords(0) = 0;
      t.s = kTattleTalk;
      return talk(t);
    case kTattleSelect:
      return select(t);
    case kTattleTalk:
      return talk(t);
    default:
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(kVovedizezSection, 0x802BD5D8, world_vovedizez_SelectTattleMsg)

int32_t world_vovedizez_EndTattle(guest::Rdram rdram, ScriptInstance, bool) {
  call::set_time_freeze_mode(rdram, 0);
  // The word is cleared along with the lock so that a second call cannot release a lock held by
  // someone else.
  if (data::vovedizez_input_locked(rdram) != 0) {
    data::vovedizez_input_locked(rdram) = 0;
    call::player_end_input_lock(rdram);
  }
  partner_action(rdram).partner_ability_active() = 0;
  partner_action(rdram).partner_ability_id() = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kVovedizezSection, 0x802BDB30, world_vovedizez_EndTattle)

int32_t world_vovedizez_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::put_away(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kVovedizezSection, 0x802BDB84, world_vovedizez_PutAway)

void world_vovedizez_pre_battle(guest::Rdram rdram, NpcRecord npc) {
  const PartnerActionRecord action = partner_action(rdram);
  // A battle may cut in before the script reaches EndTattle, so its undoing is repeated here, with
  // the message dismissed and the follow trail reset as well.
  if (action.partner_ability_active() != 0) {
    call::set_time_freeze_mode(rdram, 0);
    call::player_end_input_lock(rdram);
    data::vovedizez_input_locked(rdram) = 0;
    call::dismiss_current_message(rdram, guest::addr_t{0}, false);
    call::partner_reset_follow_trail(rdram, npc);
    action.partner_ability_active() = 0;
    action.partner_ability_id() = 0;
    call::npc_disable_motion_trail(rdram, npc);
  }
  // Set after the branch, whether or not a tattle was on, so that the 0 written above does not
  // stand.
  action.partner_ability_id() = kVovedizezId;
}
GUEST_FUNCTION(kVovedizezSection, 0x802BDBBC, world_vovedizez_pre_battle)

}  // namespace game
