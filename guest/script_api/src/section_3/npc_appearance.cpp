/*
 * Changes how an NPC looks and plays sounds from where it stands, on a script's request. Apart
 * from ReloadNpcSprite, the natives get their arguments through read_npc_and_ints, which returns
 * the NPC record and a fixed number of integers. They then either write a field of the record or
 * hand the values to an engine call. A null NPC makes the native do nothing, yet the script still
 * goes on, and each native finishes in a single call.
 */
#include "script_api/npc_appearance.h"

#include "calls/audio_engine.h"
#include "calls/game_states.h"
#include "guest/resident_sections.h"
#include "script_words.h"

namespace game {

namespace {

// The NPC argument and `Count` integer arguments after it.
template <int Count>
struct NpcAndInts {
  // May be null, so callers test it before they touch the record or pass it on.
  NpcRecord npc;
  int32_t v[Count];
};
template <int Count>
NpcAndInts<Count> read_npc_and_ints(ScriptInstance script) {
  ScriptArgs args(script);
  // The NPC is the first argument, so this initializer has to take it from the cursor before the
  // loop reads the integers. The values start at zero.
  NpcAndInts<Count> read{next_script_npc(args, script), {}};
  for (int32_t& value : read.v)
    value = args.next_int();
  return read;
}

}  // namespace

// (NPC, animation): the animation word is taken as written; no animation list.
int32_t ReloadNpcSprite(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = next_script_npc(args, script);
  const auto animation = static_cast<uint32_t>(args.next_raw());
  if (npc)
    call::npc_replace_sprite(rdram, npc, animation, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CF208, ReloadNpcSprite)

int32_t ToggleNpcShadow(guest::Rdram rdram, ScriptInstance script, bool) {
  const auto [npc, on] = read_npc_and_ints<1>(script);
  if (!npc)
    return kScriptDoneGoOn;
  // Any nonzero value, negative ones included, turns the shadow on. The binding is a one-element
  // array, hence the index.
  if (on[0] != 0)
    call::npc_enable_shadow(rdram, npc);
  else
    call::npc_disable_shadow(rdram, npc);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CF268, ToggleNpcShadow)

int32_t ToggleNpcMotionTrail(guest::Rdram rdram, ScriptInstance script, bool) {
  const auto [npc, on] = read_npc_and_ints<1>(script);
  if (!npc)
    return kScriptDoneGoOn;
  if (on[0] != 0)
    call::npc_enable_motion_trail(rdram, npc);
  else
    call::npc_disable_motion_trail(rdram, npc);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CF2EC, ToggleNpcMotionTrail)

// (NPC, kind, p1..p4): the sixth value stays the NPC's own.
int32_t ApplyNpcImageEffect(guest::Rdram rdram, ScriptInstance script, bool) {
  const auto [npc, v] = read_npc_and_ints<5>(script);
  // v[0] is the kind and v[1] to v[4] are p1 to p4. The last value is read back from the NPC, so a
  // value stored earlier by SetNpcImageEffectExtra is passed along here.
  if (npc)
    call::npc_set_imgfx_params(rdram, npc, v[0], v[1], v[2], v[3], v[4], npc.imgfx_flags().get());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CFD30, ApplyNpcImageEffect)

int32_t SetNpcImageEffectExtra(guest::Rdram, ScriptInstance script, bool) {
  const auto [npc, v] = read_npc_and_ints<1>(script);
  // Only the field is written and no effect call is made. The low 16 bits are kept, so 0x12345 is
  // stored as 0x2345.
  if (npc)
    npc.imgfx_flags() = static_cast<uint16_t>(v[0]);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CFE2C, SetNpcImageEffectExtra)

int32_t SetNpcPalSwapMode(guest::Rdram rdram, ScriptInstance script, bool) {
  const auto [npc, v] = read_npc_and_ints<1>(script);
  if (npc)
    call::npc_set_palswap_mode(rdram, npc, v[0]);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CFE80, SetNpcPalSwapMode)

int32_t SetNpcPalSwapTimingFirst(guest::Rdram rdram, ScriptInstance script, bool) {
  const auto [npc, v] = read_npc_and_ints<4>(script);
  if (npc)
    call::npc_set_palswap_timing(rdram, npc, v[0], v[1], v[2], v[3]);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CFEEC, SetNpcPalSwapTimingFirst)

int32_t SetNpcPalSwapTimingBoth(guest::Rdram rdram, ScriptInstance script, bool) {
  const auto [npc, v] = read_npc_and_ints<8>(script);
  if (!npc)
    return kScriptDoneGoOn;
  // The script must supply eight values after the NPC: the first four go to the first timing call,
  // the last four to the second.
  call::npc_set_palswap_timing(rdram, npc, v[0], v[1], v[2], v[3]);
  call::npc_set_palswap_timing_2(rdram, npc, v[4], v[5], v[6], v[7]);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802CFFC0, SetNpcPalSwapTimingBoth)

int32_t SetNpcDrawMode(guest::Rdram, ScriptInstance script, bool) {
  const auto [npc, v] = read_npc_and_ints<1>(script);
  // The mode is narrowed to a signed byte, so values outside -128 to 127 change: 200 would be
  // stored as -56.
  if (npc)
    npc.render_mode() = static_cast<int8_t>(v[0]);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0244, SetNpcDrawMode)

int32_t AttachNpcDecoration(guest::Rdram rdram, ScriptInstance script, bool) {
  const auto [npc, v] = read_npc_and_ints<2>(script);
  if (npc)
    call::npc_attach_decoration(rdram, npc, v[0], v[1]);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D0118, AttachNpcDecoration)

// The sound is played where the NPC stands now; it does not follow it.
int32_t PlaySoundFromNpc(guest::Rdram rdram, ScriptInstance script, bool) {
  const auto [npc, v] = read_npc_and_ints<2>(script);
  if (npc)
    call::sound_play_positional(rdram, v[0], static_cast<uint32_t>(v[1]), npc.pos().x().get(), npc.pos().y().get(),
                                npc.pos().z().get());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D01AC, PlaySoundFromNpc)

}  // namespace game
