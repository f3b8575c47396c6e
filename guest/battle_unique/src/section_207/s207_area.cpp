// Battle area s207's aimed effect 0x5C, sine scaler and effect setter.

#include "battle_unique/s207_area.h"

#include "battle_unique/area_records.h"
#include "calls/boot_core.h"
#include "game_data/effect_spawn.h"
#include "script_interpreter/native.h"

namespace game {

namespace s207_area {

// Raises the point that is aimed at, not the place of the effect, which uses kLiftY. For ty = 10
// the aim is at height 50 while the effect is spawned at height 70.
constexpr float kAimLift = 40.0f;
constexpr float kBackX = 10.0f, kLiftY = 60.0f, kForwardZ = 20.0f;
constexpr int32_t kEffect5CVariant = 0, kEffect5CDuration = 40;
constexpr float kEffect5CScale = 2.5f;
constexpr int32_t kInnerColour = 2, kOuterColour = 80;
// kTurn is a full turn in radians, to five decimals, used to convert degrees: 90 * 6.28318 / 360
// gives 1.570795.
constexpr float kTurn = 6.28318f, kDegreesPerTurn = 360.0f;

// Reads a source and a target point, spawns effect 0x5C near the target and then writes the angle
// from source to target and two colours into the new instance's data. The source influences the
// angle only, not the place. Three natives below share this body.
int32_t spawn_aimed_effect_5c(guest::Rdram rdram, ScriptInstance script) {
  ScriptArgs args(script);
  const float sx = static_cast<float>(args.next_int());
  const float sy = static_cast<float>(args.next_int());
  // The read keeps the argument reader in step: without it the source's third coordinate would be
  // taken for tx and the later values would shift by one.
  args.next_int();  // read, and of no effect
  const float tx = static_cast<float>(args.next_int());
  const float ty = static_cast<float>(args.next_int());
  const float tz = static_cast<float>(args.next_int());
  // The angle is measured in the x/y plane, from the source to the target raised by 40. The z
  // values take no part in it.
  const float heading = call::angle_to_point(rdram, sx, sy, tx, ty + kAimLift);
  // The place is the target plus fixed offsets: a target of (100, 0, 5) spawns the effect at (90,
  // 60, 25).
  const guest::addr_t instance = effects::spawn_effect_5c(rdram, kEffect5CVariant, tx - kBackX, ty + kLiftY,
                                                          tz + kForwardZ, kEffect5CScale, kEffect5CDuration);
  const AreaEffectData effect = area_effect_data(rdram, static_cast<int32_t>(instance));
  // The spawn call has no parameter for the angle or the colours, so they are filled in once the
  // instance exists.
  effect.value_38() = heading;
  // Each of the two colours gets one value for all three of its components: 2, 2, 2 here and 80,
  // 80, 80 below.
  for (int32_t i = 0; i < 3; ++i)
    effect.colour_18(i) = kInnerColour;
  for (int32_t i = 0; i < 3; ++i)
    effect.colour_28(i) = kOuterColour;
  return kScriptDoneGoOn;
}

// Replaces an angle in degrees, held in a script variable, by its sine times the amplitude. An
// angle of 30 with amplitude 10 leaves about 5 in the variable.
int32_t scale_by_sine(guest::Rdram rdram, ScriptInstance script) {
  ScriptArgs args(script);
  const ScriptVar value = args.next_var();
  const float amplitude = args.next_float();
  // The variable is both input and output, so the angle is lost after the call. The script has to
  // set it again before the next one, or the scaled sine would be taken as the angle.
  const float degrees = value.get_float();
  value.set_float(call::sine_radians(rdram, degrees * kTurn / kDegreesPerTurn) * amplitude);
  return kScriptDoneGoOn;
}

}  // namespace s207_area

// This native and the next two differ only in the address they are registered at; a change to the
// shared body reaches all three.
int32_t SpawnEffect5CAimed_80218058(guest::Rdram rdram, ScriptInstance script, bool) {
  return s207_area::spawn_aimed_effect_5c(rdram, script);
}
GUEST_SCRIPT_NATIVE(kS207AreaSection, 0x80218058, SpawnEffect5CAimed_80218058)

int32_t SpawnEffect5CAimed_80218884(guest::Rdram rdram, ScriptInstance script, bool) {
  return s207_area::spawn_aimed_effect_5c(rdram, script);
}
GUEST_SCRIPT_NATIVE(kS207AreaSection, 0x80218884, SpawnEffect5CAimed_80218884)

int32_t b_area_s207_SpawnAimedEffect5C(guest::Rdram rdram, ScriptInstance script, bool) {
  return s207_area::spawn_aimed_effect_5c(rdram, script);
}
GUEST_SCRIPT_NATIVE(kS207AreaSection, 0x802184E4, b_area_s207_SpawnAimedEffect5C)

int32_t b_area_s207_ScaleBySine_80218258(guest::Rdram rdram, ScriptInstance script, bool) {
  return s207_area::scale_by_sine(rdram, script);
}
GUEST_SCRIPT_NATIVE(kS207AreaSection, 0x80218258, b_area_s207_ScaleBySine_80218258)

int32_t b_area_s207_ScaleBySine_802186D8(guest::Rdram rdram, ScriptInstance script, bool) {
  return s207_area::scale_by_sine(rdram, script);
}
GUEST_SCRIPT_NATIVE(kS207AreaSection, 0x802186D8, b_area_s207_ScaleBySine_802186D8)

int32_t b_area_s207_SetEffectPosAndData38(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The effect argument comes first, then the position as three integers and last the float for
  // value_38.
  const AreaEffectData effect = area_effect_data(rdram, args.next_int());
  const int32_t x = args.next_int();
  const int32_t y = args.next_int();
  const int32_t z = args.next_int();
  // The three coordinates were read into locals beforehand, which keeps their order; they replace
  // the old position and are not added to it.
  effect.position().set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  effect.value_38() = args.next_float();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS207AreaSection, 0x80218404, b_area_s207_SetEffectPosAndData38)

}  // namespace game
