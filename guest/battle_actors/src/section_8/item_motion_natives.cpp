/*
 * Moves a dropped item in battle and times the waits on it, on behalf of battle scripts. A native
 * that answers kScriptBlocked is called again, so one call makes one step, and whatever must last
 * between calls sits in the script's scratch words or in the shared countdowns. The bounce and the
 * flight look their item up through the same script local on each call. When the bounce ends it
 * refills the countdowns, which the wait native then runs down by one per call.
 */
#include "battle_actors/item_motion_natives.h"

#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/item_entities.h"
#include "script_interpreter/native.h"

namespace game {

namespace item_motion_natives {

constexpr int32_t kItemLocal = 10, kCountdownLocal = 14;
constexpr int32_t kFalling = 0, kFirstBounce = 1, kSecondBounce = 2, kLanded = 3;
constexpr int32_t kFirstBounceSpeed = 8, kSecondBounceSpeed = 4;
constexpr double kFirstBounceStep = 1.5;
constexpr int32_t kFlightSteps = 10;
constexpr float kFlightRaise = 12.0f, kFlightBack = 5.0f, kFlightLift = 5.0f;

ItemEntity script_item(guest::Rdram rdram, ScriptInstance script) {
  return call::item_entity_lookup(rdram, script.localWords(kItemLocal));
}

// One bounce step: the speed falls by one and moves the item up or down, x moves right
// by `step`; true when the item came down below the floor (it is put on it).
bool bounce_step(ItemEntity item, guest::Field<uint32_t> speed_word, double step) {
  // The word is stored unsigned but holds a signed speed that goes below zero on the way down.
  const int32_t speed = static_cast<int32_t>(speed_word.get()) - 1;
  speed_word = static_cast<uint32_t>(speed);
  item.position_y() = item.position_y() + static_cast<float>(speed);
  item.position_x() = static_cast<float>(static_cast<double>(item.position_x()) + step);
  // A height of exactly 0 still counts as in the air. From a start speed of 8 the steps are 7, 6
  // and so on; y peaks at 28, is back at 0 after the step of -7, and the sixteenth step, -8,
  // lands.
  if (item.position_y() >= 0.0f)
    return false;
  item.position_y() = 0.0f;
  return true;
}

}  // namespace item_motion_natives

int32_t BounceDroppedItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace item_motion_natives;
  const ItemEntity item = script_item(rdram, script);
  const guest::Field<uint32_t> speed = script.scratch(0), phase = script.scratch(1);
  if (isInitialCall) {
    speed = 0;
    phase = kFalling;
  }
  switch (static_cast<int32_t>(phase.get())) {
    case kFalling: {
      // The first fall does not use bounce_step because x must stay still here.
      const int32_t now = static_cast<int32_t>(speed.get()) - 1;
      const float y = item.position_y() + static_cast<float>(now);
      if (y >= 0.0f) {
        speed = static_cast<uint32_t>(now);
        item.position_y() = y;
      } else {
        item.position_y() = 0.0f;
        speed = kFirstBounceSpeed;
        phase = kFirstBounce;
      }
      return kScriptBlocked;
    }
    case kFirstBounce:
      if (bounce_step(item, speed, kFirstBounceStep)) {
        speed = kSecondBounceSpeed;
        phase = kSecondBounce;
      }
      return kScriptBlocked;
    case kSecondBounce:
      if (bounce_step(item, speed, data::btl_item_second_bounce_step(rdram)))
        phase = kLanded;
      return kScriptBlocked;
    case kLanded:
      // Runs one call after the second landing, so the countdowns start only once the item lies
      // still.
      for (int32_t i = 0; i < kItemCountdowns; ++i)
        data::btl_item_countdowns(rdram, i) = kItemCountdownStart;
      return kScriptDoneGoOn;
    default:
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80261DF4, BounceDroppedItem)

int32_t FlyItemToPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace item_motion_natives;
  const ItemEntity item = script_item(rdram, script);
  const guest::Field<uint32_t> done = script.scratch(0), steps = script.scratch(1);
  if (isInitialCall) {
    done = 0;
    steps = kFlightSteps;
  }
  if (done.get() != 0)
    return done.get() == 1 ? kScriptDoneGoOn : kScriptBlocked;
  const Vec3f player = BattleActor(rdram, battle_record(rdram).player_actor()).position();
  // The target is worked out again on each call, so the item follows a player who moves during the
  // flight.
  const float tx = player.x(), ty = player.y().get() + kFlightRaise, tz = player.z().get() - kFlightBack;
  const int32_t left = static_cast<int32_t>(steps.get());
  const float n = static_cast<float>(left);
  // Dividing what is left of the way by the steps left gives even steps: a tenth first, then a
  // ninth of the rest, and with n at 1 the whole rest.
  const float x = item.position_x() + (tx - item.position_x()) / n;
  const float y = item.position_y() + (ty - item.position_y()) / n;
  item.position_x() = x;
  item.position_y() = y;
  item.position_z() = item.position_z() + (tz - item.position_z()) / n;
  const float distance = call::planar_distance(rdram, x, y, tx, ty);
  // The lift shrinks with the distance still to go, which bends the path into an arc and adds
  // nothing once x and y have reached the target.
  item.position_y() = y + distance / kFlightLift;
  if (left == 1)
    done = 1;
  steps = static_cast<uint32_t>(left - 1);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80261FB4, FlyItemToPlayer)

int32_t WaitItemSlotTimer(guest::Rdram rdram, ScriptInstance script, bool) {
  // The scripts name countdowns 0 to 2; any other index has none to wait on.
  const int32_t index = script.localWords(item_motion_natives::kCountdownLocal);
  if (index < 0 || index >= kItemCountdowns)
    return kScriptDoneGoOn;
  const guest::Field<int32_t> countdown = data::btl_item_countdowns(rdram, index);
  // A countdown of 3 blocks for three calls and lets the script go on at the fourth. Scripts
  // naming the same index run down the same word.
  if (countdown.get() == 0)
    return kScriptDoneGoOn;
  countdown = countdown.get() - 1;
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802620F8, WaitItemSlotTimer)

}  // namespace game
