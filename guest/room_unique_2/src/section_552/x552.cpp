// Room x552's fog settings and ramps, its blend of the sprites' ambient colour, and an
// NPC moved about a centre.

#include "../section_550/room_fog_setup.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "hud_sprites/sprite_shading.h"
#include "room_unique_2/x550_x552.h"
#include "script_interpreter/native.h"

namespace game {

namespace x552_room {

using room_fog_setup::FogSetup;
// Sets the room's fog, ramps its near distance or background amount, blends the sprites' ambient
// colour and moves an NPC on an arc. The two fog ramps share step_ramp() and its scratch words,
// which they fill from arguments on the initial call. The blend and the arc keep their progress in
// the script's local words instead. The stepping functions block until their last step is done.
constexpr FogSetup kClear{990, 1000, {0, 8, 24, 255}, {24, 24, 24}, false, 0, 0, {}, 0};
constexpr FogSetup kDim{980, 1000, {0, 8, 24, 255}, {24, 24, 24}, false, 0, 0, {}, 232};

// step_ramp() needs kValue, kEnd and kStep filled beforehand; kFar serves the fog distance ramp
// alone.
enum Scratch : int32_t { kFar = 0, kValue = 1, kEnd = 2, kStep = 3 };
constexpr uint16_t kBlending = 0x1;
constexpr int32_t kBlendCalls = 20;

// The ramp's next value toward its end; true once the end is reached.
bool step_ramp(ScriptInstance script, int32_t& v) {
  const auto step = static_cast<int32_t>(script.scratch(kStep));
  const auto end = static_cast<int32_t>(script.scratch(kEnd));
  v = static_cast<int32_t>(script.scratch(kValue)) + step;
  // The sign of the step picks the test. From 1000 to 980 by -5 the values are 995, 990, 985 and
  // 980, so the fourth call finishes. A step of 0 counts as upward and never finishes from below
  // the end.
  const bool reached = step < 0 ? v <= end : v >= end;
  if (reached)
    v = end;
  script.scratch(kValue) = static_cast<uint32_t>(v);
  return reached;
}

}  // namespace x552_room

int32_t x552_SetFogClearBackground(guest::Rdram rdram, ScriptInstance, bool) {
  room_fog_setup::apply(rdram, x552_room::kClear);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kX552Section, 0x80240000, x552_SetFogClearBackground)

int32_t x552_SetFogDimBackground(guest::Rdram rdram, ScriptInstance, bool) {
  room_fog_setup::apply(rdram, x552_room::kDim);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kX552Section, 0x80240064, x552_SetFogDimBackground)

int32_t x552_StepFogNear(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace x552_room;
  if (isInitialCall) {
    // The script passes start, end, far and step in this order, and they are read just once.
    ScriptArgs args(script);
    script.scratch(kValue) = static_cast<uint32_t>(args.next_int());
    script.scratch(kEnd) = static_cast<uint32_t>(args.next_int());
    script.scratch(kFar) = static_cast<uint32_t>(args.next_int());
    script.scratch(kStep) = static_cast<uint32_t>(args.next_int());
  }
  int32_t v = 0;
  const bool reached = step_ramp(script, v);
  call::fog_distances_set(rdram, v, static_cast<int32_t>(script.scratch(kFar)));
  return reached ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kX552Section, 0x802400CC, x552_StepFogNear)

int32_t x552_StepBackgroundFog(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace x552_room;
  if (isInitialCall) {
    ScriptArgs args(script);
    script.scratch(kValue) = static_cast<uint32_t>(args.next_int());
    script.scratch(kEnd) = static_cast<uint32_t>(args.next_int());
    script.scratch(kStep) = static_cast<uint32_t>(args.next_int());
  }
  int32_t v = 0;
  const bool reached = step_ramp(script, v);
  game_status(rdram).background_status() = static_cast<int16_t>(v);
  return reached ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kX552Section, 0x8024019C, x552_StepBackgroundFog)

int32_t x552_BlendSpriteAmbient(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace x552_room;
  if (isInitialCall) {
    ScriptArgs args(script);
    for (int32_t c = 0; c < 3; ++c)
      script.localWords(c) = args.next_int();
    const ShadingProfile profile = shading_profile_current(rdram);
    // The starting colour is saved because the profile's ambient is overwritten on each call;
    // blending from the live value would compound the steps.
    for (int32_t c = 0; c < 3; ++c)
      script.localWords(3 + c) = profile.ambient(c).get();
    script.localWords(6) = 0;
    profile.flags() = static_cast<uint16_t>(profile.flags() | kBlending);
  }
  // The count passed to the blend runs from 1 to 20, so the 20th call is the one that lands on the
  // target.
  const int32_t e = script.localWords(6).get() + 1;
  script.localWords(6) = e;
  for (int32_t c = 0; c < 3; ++c) {
    const float v = call::update_lerp(rdram, 0, static_cast<float>(script.localWords(3 + c).get()),
                                      static_cast<float>(script.localWords(c).get()), e, kBlendCalls);
    shading_profile_current(rdram).ambient(c) = static_cast<uint8_t>(guest::trunc_w(v));
  }
  if (e != kBlendCalls)
    return kScriptBlocked;
  // The blending flag is dropped only when the target's first component is 255; after a blend to
  // another value it stays set.
  if (script.localWords(0).get() == 255) {
    const ShadingProfile profile = shading_profile_current(rdram);
    profile.flags() = static_cast<uint16_t>(profile.flags() & ~kBlending);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kX552Section, 0x8024025C, x552_BlendSpriteAmbient)

int32_t x552_OrbitNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc(rdram, call::resolve_script_npc(rdram, script, script.localWords(0)));
  const auto local = [&](int32_t n) { return script.localWords(n).get(); };
  if (isInitialCall) {
    // Local 5 is the number of moving calls and local 7 what is left of them. Locals 1 and 2 are
    // the centre's x and z.
    script.localWords(7) = local(5);
    // The radius is the NPC's distance from the centre at the start, cut to a whole number: 42.7
    // becomes 42, which draws the NPC slightly inward.
    script.localWords(8) = guest::trunc_w(call::planar_distance(
        rdram, npc.pos().x(), npc.pos().z(), static_cast<float>(local(1)), static_cast<float>(local(2))));
  }
  if (local(7) <= 0)
    return kScriptDoneGoOn;
  // The calls left serve as the elapsed time, so the sweep starts at the angle in local 4 and
  // heads back toward the one in local 3. With 30 in local 5, thirty calls move the NPC and the
  // next one ends the function.
  const float theta = call::update_lerp(rdram, 0, static_cast<float>(local(3)), static_cast<float>(local(4)),
                                        local(7), local(5));
  guest::Frame frame(rdram);
  // sincos_degrees writes its results through guest addresses, so they need room in guest memory.
  const guest::addr_t sine = frame.bytes(4), cosine = frame.bytes(4);
  call::sincos_degrees(rdram, theta, sine, cosine);
  const float radius = static_cast<float>(local(8));
  npc.pos().x() = static_cast<float>(local(1)) + radius * guest::load<float>(rdram, sine);
  npc.pos().z() = static_cast<float>(local(2)) + radius * guest::load<float>(rdram, cosine);
  script.localWords(7) = local(7) - 1;
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kX552Section, 0x802404A8, x552_OrbitNpc)

}  // namespace game
