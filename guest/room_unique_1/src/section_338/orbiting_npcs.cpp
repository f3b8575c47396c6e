// Room s338's orbiting NPCs and their effects.

#include "room_unique_1/room_s338.h"

#include <bit>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace room_s338_orbit {

// Carries a room's NPCs round a tilted circle until they sink and slow down, hides them again, and
// adds bobbing and some one-shot effect, tint and camera calls. A function that returns
// kScriptBlocked is called again, so the orbit keeps its progress in script words and its angle
// and speed in the NPC's mover target. An orbit call sets the NPC's position first and moves the
// angle on last. The bobbing function never reports that it is done, so it runs until its script
// is stopped.
constexpr int32_t kAppearSound = static_cast<int32_t>(0xB000001E);
constexpr float kHiddenY = -1000.0f;
constexpr float kCentreZ = -50.0f, kRadius = 70.0f, kTilt = 0.15f;
constexpr float kHighOrbit = 100.0f, kSinkRate = 0.3f;
constexpr float kLowOrbit = 45.999996f;  // where the sinking leaves it
constexpr float kOrbitSpeed = 3.0f, kSlowing = 0.03f;
// Slot n starts 153 + 51 x n degrees round the circle: slot 0 at 153, slot 2 at 255. Seven slots
// take up 357 of the 360 degrees.
constexpr float kSlotSpacing = 51.0f, kSlotStart = 153.0f;
constexpr int32_t kSparkleEvery = 13;
constexpr int32_t kHighCalls = 256, kSinkCalls = 180;
// Script words of the orbit: state, NPC id, slot, call count; local words 14 (calls spent
// sinking) and 15 (the appearance delay).
constexpr int kState = 0, kNpc = 1, kSlot = 2, kCount = 3;
constexpr int kSinking = 14, kDelay = 15;

// An NPC goes through these in order and never back: hidden for its delay, circling high, coming
// down, then losing speed at the low height until the speed is below zero.
enum OrbitState : int32_t { kWaiting = 0, kCircling = 1, kSinkingDown = 2, kSlowingDown = 3 };

// The NPC's orbit angle and speed (degrees, degrees a call) live in its mover target's
// first two words.
auto orbit_angle(NpcRecord npc) { return npc.target().x(); }
// Both helpers return the field itself, so assigning to the result writes the guest record.
auto orbit_speed(NpcRecord npc) { return npc.target().y(); }

// Puts the NPC on the circle round (0, -50) at base height h, higher on the far side.
void place_on_orbit(guest::Rdram rdram, NpcRecord npc, int32_t slot, float h) {
  // The point starts from the centre again on each call, since the move below shifts x and z in
  // place; otherwise the NPC would wander off the circle.
  npc.pos().x() = 0.0f;
  npc.pos().z() = kCentreZ;
  npc.pos().y() = h;
  call::move_point_by_heading(rdram, npc.pos().x().address(), npc.pos().z().address(), kRadius,
                              orbit_angle(npc) + kSlotStart + kSlotSpacing * static_cast<float>(slot));
  // Needs the z that the move has just set. At z = 20 the term is (-50 - 20 + 70) x 0.15 = 0, at z
  // = -120 it is 140 x 0.15 = 21, so h is the lowest height of the circle.
  npc.pos().y() = npc.pos().y() + ((kCentreZ - npc.pos().z()) + kRadius) * kTilt;
}

void sparkle(guest::Rdram rdram, NpcRecord npc, int32_t kind, float rise, float spread) {
  effects::spawn_sparkles(rdram, kind, npc.pos().x(), npc.pos().y() + rise, npc.pos().z(), spread);
}

// Sound and sparkles both use the NPC's current position, so the NPC must be placed before this is
// called.
void appear(guest::Rdram rdram, NpcRecord npc, float spread) {
  call::sound_play_positional(rdram, kAppearSound, 0, npc.pos().x(), npc.pos().y(), npc.pos().z());
  sparkle(rdram, npc, 0, 20.0f, spread);
}

}  // namespace room_s338_orbit

int32_t room_s338_EnableModelTintMode3(guest::Rdram rdram, ScriptInstance, bool) {
  call::all_models_set_tint_mode(rdram, 3);
  guest::store<uint8_t>(rdram, data::current_model_byte(rdram), 3);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomS338Section, 0x80240388, room_s338_EnableModelTintMode3)

int32_t room_s338_SpawnEnergyOrbWave(guest::Rdram rdram, ScriptInstance, bool) {
  effects::spawn_energy_orb_wave(rdram, 4, 0.0f, 0.0f, 0.0f, 0.3f, 30);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomS338Section, 0x802404A0, room_s338_SpawnEnergyOrbWave)

int32_t room_s338_SetCameraParamFromLocal(guest::Rdram rdram, ScriptInstance script, bool) {
  // Local word 0 holds an argument word: a number, or a variable that holds one.
  const int32_t value = call::evt_resolve_int(rdram, script, script.localWords(0));
  // The script can pass only a whole number here, so it counts in thousandths: 1500 becomes 1.5.
  cameras(rdram, 0).own_settings().pitch() = static_cast<float>(value) * 0.001f;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomS338Section, 0x802404E8, room_s338_SetCameraParamFromLocal)

int32_t room_s338_SparkleAtNpc(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, args.next_int());
  room_s338_orbit::sparkle(rdram, npc, 3, 10.0f, 10.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomS338Section, 0x80240530, room_s338_SparkleAtNpc)

int32_t room_s338_OrbitNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace room_s338_orbit;
  // The arguments (NPC id, slot, delay) are read on the first call only; later calls use the
  // copies in the script words.
  if (isInitialCall) {
    ScriptArgs args(script);
    script.scratch(kNpc) = static_cast<uint32_t>(args.next_int());
    script.scratch(kSlot) = static_cast<uint32_t>(args.next_int());
    script.localWords(kDelay) = args.next_int();
    script.scratch(kState) = kWaiting;
    script.scratch(kCount) = 0;
  }
  int32_t result = kScriptBlocked;
  const NpcRecord npc = call::find_npc_by_id(rdram, static_cast<int32_t>(script.scratch(kNpc)));
  const auto slot = static_cast<int32_t>(script.scratch(kSlot));
  const auto count = static_cast<int32_t>(script.scratch(kCount));
  const auto sparkle_rule = [&] {
    // The slot staggers the sparkles: slot 0 drops them at counts 26 and 39, slot 1 one call
    // earlier at 25 and 38.
    if ((slot + count) % kSparkleEvery == 0)
      sparkle(rdram, npc, 3, 10.0f, 10.0f);
  };
  switch (static_cast<int32_t>(script.scratch(kState))) {
    case kWaiting:
      npc.pos().x() = 0.0f;
      npc.pos().y() = kHiddenY;
      npc.pos().z() = kCentreZ;
      orbit_speed(npc) = kOrbitSpeed;
      // The angle comes from the count, not from the moment of appearing, so NPCs started together
      // stay in step whatever their delays. A delay of 5 makes the NPC appear at angle 15.
      orbit_angle(npc) = static_cast<float>(count * 3);
      // With a delay of zero or less the NPC appears on the first call, and the hidden position
      // set above is overwritten at once.
      if (count >= script.localWords(kDelay)) {
        place_on_orbit(rdram, npc, slot, kHighOrbit);
        appear(rdram, npc, 20.0f);
        script.scratch(kState) = kCircling;
      }
      break;
    case kCircling:
      place_on_orbit(rdram, npc, slot, kHighOrbit);
      sparkle_rule();
      // The count includes the wait, so NPCs started together begin to sink together, provided
      // their delays are at most 256.
      if (count > kHighCalls) {
        script.scratch(kState) = kSinkingDown;
        script.localWords(kSinking) = 0;
      }
      break;
    case kSinkingDown: {
      const int32_t m = script.localWords(kSinking);
      // The height falls by 0.3 a call: m = 0 gives 100, m = 100 gives 70.
      place_on_orbit(rdram, npc, slot, kHighOrbit - static_cast<float>(m) * kSinkRate);
      sparkle_rule();
      script.localWords(kSinking) = m + 1;
      // The old m is tested, so m = 181 is still placed, at 100 - 54.3 = 45.7, before the next
      // state takes over with kLowOrbit.
      if (m > kSinkCalls) {
        script.scratch(kState) = kSlowingDown;
        script.localWords(kSinking) = 0;
      }
      break;
    }
    case kSlowingDown:
      // Going from 3 degrees a call down by 0.03 each time, the NPC coasts for about a hundred
      // calls before the test below ends the orbit.
      orbit_speed(npc) = orbit_speed(npc) - kSlowing;
      place_on_orbit(rdram, npc, slot, kLowOrbit);
      sparkle_rule();
      if (orbit_speed(npc) < 0.0f)
        result = kScriptDoneGoOn;
      break;
    default:
      break;
  }
  script.scratch(kCount) = static_cast<uint32_t>(count + 1);
  // While waiting this agrees with the value set on the next call: at count 4 the angle is 12 + 3
  // = 15, which is 5 x 3.
  orbit_angle(npc) = orbit_angle(npc) + orbit_speed(npc);
  return result;
}
GUEST_SCRIPT_NATIVE(kRoomS338Section, 0x802405F0, room_s338_OrbitNpc)

int32_t room_s338_VanishNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace room_s338_orbit;
  if (isInitialCall) {
    ScriptArgs args(script);
    script.scratch(1) = static_cast<uint32_t>(args.next_int());
    const NpcRecord npc = call::find_npc_by_id(rdram, static_cast<int32_t>(script.scratch(1)));
    call::sound_play_positional(rdram, kAppearSound, 0, npc.pos().x(), npc.pos().y(), npc.pos().z());
    sparkle(rdram, npc, 0, 20.0f, 10.0f);
    // The NPC stays visible while the effect starts: the calls see 3, 2 and 1 and block, and the
    // fourth sees 0 and hides it.
    script.scratch(0) = 3;
  }
  const NpcRecord npc = call::find_npc_by_id(rdram, static_cast<int32_t>(script.scratch(1)));
  const uint32_t left = script.scratch(0);
  script.scratch(0) = left - 1;
  if (left != 0)
    return kScriptBlocked;
  npc.pos().y() = kHiddenY;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomS338Section, 0x80240BD8, room_s338_VanishNpc)

int32_t room_s338_BobOwnerNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // Words: the bobbing angle (a float), the NPC, the start delay.
  if (isInitialCall) {
    const int32_t owner = script.ownerNpcId();
    // The word holds the float's bit pattern, so it has to be written and read through bit_cast
    // alike.
    script.scratch(1) = std::bit_cast<uint32_t>(0.0f);
    script.scratch(2) = call::find_npc_by_id_or_null(rdram, owner).address();
    // The table counts from 0, so owner 1 reads entry 0.
    script.scratch(3) = static_cast<uint32_t>(static_cast<int32_t>(data::room_s338_bob_delays(rdram, owner - 1)));
  }
  const auto delay = static_cast<int32_t>(script.scratch(3));
  if (delay != 0) {
    script.scratch(3) = static_cast<uint32_t>(delay - 1);
    return kScriptBlocked;
  }
  const NpcRecord npc(rdram, script.scratch(2));
  const float angle = std::bit_cast<float>(script.scratch(1).get());
  // Truncation leaves only -1, 0 and 1: at 36 degrees 0.88 becomes 0, at 54 degrees 1.21 becomes
  // 1.
  npc.draw_offset_y() = static_cast<int8_t>(guest::trunc_w(call::sine_degrees(rdram, angle) * 1.5f));
  script.scratch(1) = std::bit_cast<uint32_t>(call::wrap_angle_360(rdram, angle + 18.0f));
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kRoomS338Section, 0x80240CB0, room_s338_BobOwnerNpc)

}  // namespace game
