#include "battle_script_api/status_points.h"

#include "battle_script_api/battle_script_args.h"

namespace game {

namespace status_points {

constexpr int32_t kHpBarFull = 25;

int16_t truncated(float v) { return static_cast<int16_t>(static_cast<int32_t>(v)); }

// The point from `at` and the blueprint's offsets plus the shift; an actor hanging from
// the ceiling has it below `at` by its height, with the blueprint's y offset taken off
// when `hanging_offset` (the shift-less placers) and neither offset nor shift otherwise.
void place(BattleActor actor, Vec3f at, int32_t shift_x, int32_t shift_y, bool hanging_offset) {
  const ActorBlueprint blueprint = actor.blueprint();
  const auto bx = static_cast<float>(blueprint.status_point_x());
  const auto by = static_cast<float>(blueprint.status_point_y());
  actor.status_point(0) = truncated(at.x() + bx + static_cast<float>(shift_x));
  actor.status_point(2) = truncated(at.z());
  float y = at.y() + by + static_cast<float>(shift_y);
  if ((actor.flags() & BattleActor::kUpsideDown) != 0) {
    y = at.y() - static_cast<float>(actor.size_y());
    if (hanging_offset)
      y = y - by;
  }
  actor.status_point(1) = truncated(y);
}

// An actor without a maximum HP shows an empty bar rather than a division by zero.
void refresh_hp_bar(BattleActor actor) {
  const int32_t max_hp = actor.max_hp();
  actor.hp_bar_fill() = static_cast<int8_t>(max_hp != 0 ? actor.hp() * kHpBarFull / max_hp : 0);
}

int32_t place_from(ScriptInstance script, Vec3f (*position)(BattleActor)) {
  const BattleActor actor = BattleScriptArgs(script).next_actor();
  if (!actor)
    return kScriptDoneGoOn;
  place(actor, position(actor), 0, 0, true);
  refresh_hp_bar(actor);
  return kScriptDoneGoOn;
}
Vec3f home_of(BattleActor actor) { return actor.home(); }
Vec3f position_of(BattleActor actor) { return actor.position(); }

}  // namespace status_points

int32_t PlaceStatusPointAtStation(guest::Rdram, ScriptInstance script, bool) {
  return status_points::place_from(script, status_points::home_of);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026D664, PlaceStatusPointAtStation)

int32_t PlaceStatusPointAtLocation(guest::Rdram, ScriptInstance script, bool) {
  return status_points::place_from(script, status_points::position_of);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026D7A8, PlaceStatusPointAtLocation)

// The shifts are kept as bytes and used as read back; the HP bar is left as it is.
int32_t PutStatusPointShift(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t shift_x = args.next_int();
  const int32_t shift_y = args.next_int();
  if (!actor)
    return kScriptDoneGoOn;
  actor.status_point_shift(0) = static_cast<int8_t>(shift_x);
  actor.status_point_shift(1) = static_cast<int8_t>(shift_y);
  status_points::place(actor, actor.home(), actor.status_point_shift(0), actor.status_point_shift(1), false);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026D940, PutStatusPointShift)

int32_t PutStatusDisplayShifts(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  int32_t c[4];
  for (int32_t& v : c)
    v = args.next_int();
  if (!actor)
    return kScriptDoneGoOn;
  for (int32_t i = 0; i < 4; ++i)
    actor.status_icon_correction(i) = static_cast<int8_t>(c[i]);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026DA94, PutStatusDisplayShifts)

}  // namespace game
