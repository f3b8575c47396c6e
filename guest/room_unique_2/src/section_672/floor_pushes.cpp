// Room omo_09's pushing floors and its three-wheel scoring.

#include "room_unique_2/floor_pushes.h"

#include <algorithm>

#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/room_unique_2.h"
#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace omo_09_floors {

// Pushes the player and the partner along with the floor each stands on, and scores three wheels
// from their angles. The push finds an actor's floor by matching its collider against a table,
// then takes that floor's x and z step: the player gets it through the push fields, the partner as
// a direct change of position. omo_09_check_player_state runs first and can call the whole push
// off. Wheel scoring is separate and leaves its results in the script's local words.
constexpr int32_t kPartnerNpc = -4;
constexpr uint32_t kPlayerUnpushable = 0x20;
constexpr int8_t kPartnersThatHold[2] = {1, 7};
// Abilities by kind: 9 carries the player along its probe, 8 pushes nobody, 2 keeps the
// partner where it is.
constexpr uint8_t kCarryingAbility = 9, kStillAbility = 8, kPartnerHeldAbility = 2;
constexpr uint8_t kCarriedPose = 0x80;
constexpr float kProbeLength = 1000.0f;
constexpr guest::GlobalArray<int32_t, 8> kWheels[3] = {data::omo_09_wheel_symbols_0, data::omo_09_wheel_symbols_1,
                                                       data::omo_09_wheel_symbols_2};

// The table holds x and z steps in turn, so floor 3 has x at entry 6 and z at entry 7.
float step_x(guest::Rdram rdram, int32_t i) { return data::omo_09_push_steps(rdram, 2 * i); }
float step_z(guest::Rdram rdram, int32_t i) { return data::omo_09_push_steps(rdram, 2 * i + 1); }

}  // namespace omo_09_floors

// Returns 1 when nobody is to be pushed. Partners 1 and 7 count only while an ability is active;
// merely having them out gives 0.
int32_t omo_09_check_player_state(guest::Rdram rdram) {
  using namespace omo_09_floors;
  if ((player_record_ptr(rdram).flags() & kPlayerUnpushable) != 0)
    return 1;
  const int8_t partner = player_stats(rdram).current_partner();
  return partner_action(rdram).partner_ability_active() != 0 &&
                 (partner == kPartnersThatHold[0] || partner == kPartnersThatHold[1])
             ? 1
             : 0;
}
GUEST_FUNCTION(kOmo09Section, 0x80240000, omo_09_check_player_state)

int32_t omo_09_ApplyFloorPush(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace omo_09_floors;
  const NpcRecord partner = call::find_npc_by_id(rdram, kPartnerNpc);
  // Cleared before the early returns, so a 1 from an earlier call can't linger. Only the carrying
  // branch sets it again.
  script.localWords(0) = 0;
  if (call::omo_09_check_player_state(rdram) == 1)
    return kScriptDoneGoOn;
  const PlayerRecord player = player_record_ptr(rdram);
  const uint8_t kind = partner_action(rdram).partner_ability_id(), in_use = partner_action(rdram).partner_ability_active();
  // In this branch the floor comes from a probe at the player's position, not from the contact
  // record, and the partner is left alone.
  if (kind == kCarryingAbility && in_use != 0 && player.alpha() == kCarriedPose) {
    guest::Frame frame(rdram);
    const auto point = frame.alloc<Vec3f>(), results = frame.alloc<Vec3f>();
    // The probe takes guest addresses, so its inputs and results have to live in a guest frame,
    // not in C++ locals.
    const guest::Field<float> length(rdram, frame.bytes(8));
    const guest::addr_t last = frame.bytes(4);
    point.set(player.pos_x(), player.pos_y(), player.pos_z());
    length = kProbeLength;
    const int32_t hit = call::player_probe_floor_facing(rdram, player, point.x().address(), point.y().address(),
                                                        point.z().address(), length.address(), results.x().address(),
                                                        results.y().address(), results.z().address(), last);
    for (int32_t i = 0; i < kOmo09PushFloors; ++i) {
      if (data::omo_09_push_colliders(rdram, i) == hit) {
        player.push_x() = step_x(rdram, i);
        player.push_z() = step_z(rdram, i);
      }
    }
    // Set even when the probe hit none of the pushing floors.
    script.localWords(0) = 1;
    return kScriptDoneGoOn;
  }
  if (kind == kStillAbility && in_use != 0)
    return kScriptDoneGoOn;
  const PlayerContactRecord contact = player_contact(rdram);
  for (int32_t i = 0; i < kOmo09PushFloors; ++i) {
    const int32_t collider = data::omo_09_push_colliders(rdram, i);
    // The step is assigned, not added, so a floor that matches both contact fields still pushes
    // once.
    if (collider == contact.floor_collider() || collider == contact.takeoff_collider()) {
      player.push_x() = step_x(rdram, i);
      player.push_z() = step_z(rdram, i);
    }
    // Ability 2 holds back only the partner; the player's push above still applies.
    if (collider == partner.floor_collider() && !(kind == kPartnerHeldAbility && in_use != 0)) {
      partner.pos().x() = partner.pos().x() + step_x(rdram, i);
      partner.pos().z() = partner.pos().z() + step_z(rdram, i);
      // The partner was moved directly, not by following, so its trail is reset after the move.
      call::partner_reset_follow_trail(rdram, partner);
    }
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kOmo09Section, 0x80240078, omo_09_ApplyFloorPush)

int32_t omo_09_ScoreThreeWheels(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace omo_09_floors;
  ScriptArgs args(script);
  int32_t symbols[3];
  for (int k = 0; k < 3; ++k) {
    const int32_t angle = args.next_int();
    // Eight sectors of 45 degrees: 100 gives entry 2, and 405 wraps to 45 and gives entry 1. The
    // test for -1 is needed because -1 would otherwise divide down to entry 0.
    symbols[k] = angle == -1 ? 0 : kWheels[k](rdram, (angle % 360) / 45);
  }
  // Sorting brings equal symbols together, so two comparisons find any pair and the middle symbol
  // is part of it: 5, 2, 5 becomes 2, 5, 5, which scores 2 with symbol 5.
  std::sort(symbols, symbols + 3);
  const bool low_pair = symbols[0] == symbols[1], high_pair = symbols[1] == symbols[2];
  script.localWords(10) = low_pair && high_pair ? 3 : low_pair || high_pair ? 2 : 0;
  // Written even without a match, so it names a matched symbol only when local word 10 isn't 0.
  script.localWords(11) = symbols[1];
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kOmo09Section, 0x802402D0, omo_09_ScoreThreeWheels)

}  // namespace game
