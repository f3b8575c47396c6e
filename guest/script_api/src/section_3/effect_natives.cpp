/*
 * Spawns effects for scripts, at free points or over the player or an NPC, and edits or ends
 * effect instances that scripts hold. Place and size for the targeted effects come from target_of,
 * which derives them from the target's collision height; an NPC that does not resolve makes the
 * native finish without spawning. AttachEffect29ToTarget returns its instance to a script
 * variable, and the natives at the end take such an instance address as their first argument. The
 * dust trail spreads its work over several calls and keeps its progress in the script's scratch
 * word.
 */
#include "script_api/effect_natives.h"

#include <bit>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/script_api.h"
#include "calls/script_interpreter.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

constexpr int32_t kShimmerSound = 0x2055, kShimmerSoundAlt = 0x378;
// Mode arguments; target_of treats other values as a free point.
constexpr int32_t kTargetPlayer = 0, kTargetNpc = 1;

void shimmer_burst(guest::Rdram rdram, int32_t mode, float x, float y, float z, int32_t size) {
  // Size grows both the spread and the integer after it, which uses whole division: size 21 gives
  // a spread of 51 and 21 / 2 + 10 = 20.
  const auto spread = static_cast<float>(size + 30);
  effects::spawn_stars_shimmer(rdram, mode, x, y, z, spread, spread, size / 2 + 10, 30);
}

// (x, y, z, size) then the burst and its sound there.
int32_t burst_at_point(guest::Rdram rdram, ScriptInstance script, bool alt) {
  ScriptArgs args(script);
  // Declarators in one statement are evaluated left to right, so the arguments are read in x, y, z
  // order.
  const float x = args.next_float(), y = args.next_float(), z = args.next_float();
  const int32_t size = args.next_int();
  if (alt)
    call::spawn_stars_shimmer_burst_alt(rdram, x, y, z, size);
  else
    call::spawn_stars_shimmer_burst(rdram, x, y, z, size);
  // The variant picks the sound as well as the burst, and both use the same point.
  call::sound_play_positional(rdram, alt ? kShimmerSoundAlt : kShimmerSound, 0, x, y, z);
  return kScriptDoneGoOn;
}

// A target's place and size: over the player or an NPC at a part of its collision
// height, or a free point; absent when the NPC is not there.
struct Target {
  // False just for an NPC that did not resolve; the other fields are then zero and must not be
  // used.
  bool present;
  float x, y, z, size;
  // Guest address of the NPC record, or 0 for the player and for a free point.
  guest::addr_t npc;
  float lift;  // the height above the target's feet
};
// The fraction numerator / denominator says how far up the collision height the point lies. For
// the player and an NPC the passed x, y, z and size are ignored; for a free point they come back
// unchanged with a lift of 0.
Target target_of(guest::Rdram rdram, ScriptInstance script, int32_t mode, int32_t npc_word, float x, float y, float z,
                 float size, int32_t numerator, int32_t denominator) {
  if (mode == kTargetPlayer) {
    const PlayerRecord player = player_record(rdram);
    const int32_t h = player.collision_height();
    // Integer arithmetic, multiplied before dividing: a height of 37 at 2/3 gives 74 / 3 = 24,
    // where dividing first would give 0. The size is a third of the height, here 12.
    const auto lift = static_cast<float>(numerator * h / denominator);
    return {true, player.pos_x(), player.pos_y() + lift, player.pos_z(), static_cast<float>(h / 3), 0, lift};
  }
  if (mode == kTargetNpc) {
    const guest::addr_t address = call::resolve_script_npc(rdram, script, npc_word);
    // Address 0 means the NPC was not found, so it is tested before a record is built on it.
    if (address == 0)
      return {false, 0, 0, 0, 0, 0, 0};
    const NpcRecord npc(rdram, address);
    const int32_t h = npc.collision_height();
    const auto lift = static_cast<float>(numerator * h / denominator);
    return {true, npc.pos().x(), npc.pos().y() + lift, npc.pos().z(), static_cast<float>(h / 3), address, lift};
  }
  return {true, x, y, z, size, 0, 0};
}

// Starts a fresh argument reader, so it always yields the script's first argument. Natives with
// further arguments use one ScriptArgs for them all instead.
EffectObject instance_arg(ScriptInstance script) {
  return EffectObject(script.rdram(), ScriptArgs(script).next_address());
}

}  // namespace

void spawn_stars_shimmer_burst(guest::Rdram rdram, float x, float y, float z, int32_t size) {
  shimmer_burst(rdram, 1, x, y, z, size);
}
GUEST_FUNCTION(guest::kSection3, 0x802D7460, spawn_stars_shimmer_burst)

void spawn_stars_shimmer_burst_alt(guest::Rdram rdram, float x, float y, float z, int32_t size) {
  shimmer_burst(rdram, 2, x, y, z, size);
}
GUEST_FUNCTION(guest::kSection3, 0x802D74C0, spawn_stars_shimmer_burst_alt)

int32_t BurstShimmerAtPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  return burst_at_point(rdram, script, false);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D7520, BurstShimmerAtPoint)

int32_t BurstShimmerAtPointAlt(guest::Rdram rdram, ScriptInstance script, bool) {
  return burst_at_point(rdram, script, true);
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D75D8, BurstShimmerAtPointAlt)

// (x, y, z, heading, length, count): one puff a call, from the start toward the heading,
// each scattered sideways and lifted; done on the count-th call. Scratch word 0 counts.
int32_t TrailDustAlongHeading(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // The scratch word outlives a single call, so it has to be cleared when the command starts or an
  // old count would carry over.
  if (isInitialCall)
    script.scratch(0) = 0;
  ScriptArgs args(script);
  const float x = args.next_float(), y = args.next_float(), z = args.next_float();
  const float heading = args.next_float(), length = args.next_float();
  const int32_t count = args.next_int();
  const auto k = static_cast<int32_t>(script.scratch(0));
  // The scatter is redrawn for each puff; subtracting 5 lets it fall to either side of the line.
  const auto a = static_cast<float>(call::random_number(rdram, 10) - 5);
  const auto b = static_cast<float>(call::random_number(rdram, 10) - 5);
  const float theta = heading * 6.28318f / 360.0f;
  const float s = call::sine_radians(rdram, theta), c = call::cosine_radians(rdram, theta);
  // Grows with the square of the scatter and is taken off the height, so puffs far from the line
  // sit lower: a = 3, b = 4 gives 5 and a lift of 8.5, while no scatter gives 13.5.
  const float j = (a * a + b * b) / 5.0f;
  const auto kf = static_cast<float>(k), n = static_cast<float>(count);
  // Heading 0 runs toward -z and 90 toward +x. With length 100, count 4 and heading 90, the puffs
  // start from x offsets 0, 25, 50 and 75 before scatter, so the full length is not reached.
  const float px = (kf * (length * s)) / n + x + a;
  const float py = y + 15.5f + (-2.0f - j);
  const float pz = (kf * (-length * c)) / n + z + b;
  effects::spawn_effect_0b(rdram, 0, px, py, pz);
  script.scratch(0) = static_cast<uint32_t>(k + 1);
  // Count 4 blocks after puffs 0, 1 and 2 and finishes on the call that spawns puff 3.
  return k + 1 >= count ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D7690, TrailDustAlongHeading)

// (target, kind, extra float, extra integer, mode, x, y, z, size): effect 0x10 anchored on
// the player (-1), an NPC record or nothing (a point), offset over it.
int32_t RaiseReactionMark(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t npc_word = args.next_int(), kind = args.next_int();
  const float extra = args.next_float();
  const int32_t extra_int = args.next_int(), mode = args.next_int();
  const float x = args.next_float(), y = args.next_float(), z = args.next_float(), size = args.next_float();
  guest::addr_t anchor = 0;
  float ox = x, oy = y, oz = z, s = size;
  // The mark sits at 2/3 of the player's height but 4/5 of an NPC's: an NPC 50 high gives a lift
  // of 40 and a size of 16.
  if (mode == kTargetPlayer || mode == kTargetNpc) {
    const Target t = target_of(rdram, script, mode, npc_word, 0, 0, 0, 0, mode == kTargetPlayer ? 2 : 4,
                               mode == kTargetPlayer ? 3 : 5);
    if (!t.present)
      return kScriptDoneGoOn;
    // With an anchor the effect takes offsets from it, so the lift alone is passed on instead of
    // the target's world position.
    anchor = mode == kTargetPlayer ? static_cast<guest::addr_t>(-1) : t.npc;
    ox = 0.0f;
    oy = t.lift;
    oz = 0.0f;
    s = t.size;
  }
  guest::Frame frame(rdram);
  // The call needs a guest address for its last argument; the word is not read back here.
  const guest::addr_t out = frame.bytes(4);
  // The entry takes its first offset in an integer slot; the float's bits travel there.
  effects::spawn_effect_10(rdram, kind, anchor, std::bit_cast<int32_t>(ox), oy, oz, s, extra, extra_int, out);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D78A0, RaiseReactionMark)

// (target, kind, extra float, mode, x, y, z, size, extra integer).
int32_t AttachEffect28ToTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t npc_word = args.next_int(), kind = args.next_int();
  const float extra = args.next_float();
  const int32_t mode = args.next_int();
  const float x = args.next_float(), y = args.next_float(), z = args.next_float(), size = args.next_float();
  const int32_t extra_int = args.next_int();
  // Unlike RaiseReactionMark, this uses 2/3 of the height for both kinds of target and passes a
  // world position without an anchor.
  const Target t = target_of(rdram, script, mode, npc_word, x, y, z, size, 2, 3);
  if (t.present)
    effects::spawn_effect_28(rdram, kind, t.x, t.y, t.z, t.size, extra, extra_int);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D7E08, AttachEffect28ToTarget)

// (target, kind, extra float, mode, x, y, z, size, result): the instance to the result.
int32_t AttachEffect29ToTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t npc_word = args.next_int(), kind = args.next_int();
  const float extra = args.next_float();
  const int32_t mode = args.next_int();
  const float x = args.next_float(), y = args.next_float(), z = args.next_float(), size = args.next_float();
  // Read raw to keep the reference to the variable instead of its value, since evt_store_int needs
  // to know where to write.
  const int32_t result = args.next_raw();
  const Target t = target_of(rdram, script, mode, npc_word, x, y, z, size, 2, 3);
  // An absent NPC leaves the result variable unwritten, so it keeps its earlier value.
  if (!t.present)
    return kScriptDoneGoOn;
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(4);
  // Cleared first, so the script receives 0 if the spawn stores nothing.
  guest::store<uint32_t>(rdram, out, 0);
  effects::spawn_effect_29(rdram, kind, t.x, t.y, t.z, t.size, extra, out);
  call::evt_store_int(rdram, script, result, guest::load<int32_t>(rdram, out));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D8028, AttachEffect29ToTarget)

int32_t DiscardEffect(guest::Rdram rdram, ScriptInstance script, bool) {
  // Frees the instance at once, whereas MarkEffectBit10 sets a flag on it and leaves it in place.
  // The script's address must not be used after this.
  call::free_effect_instance(rdram, instance_arg(script));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D7AE4, DiscardEffect)

int32_t MarkEffectBit10(guest::Rdram, ScriptInstance script, bool) {
  // The flag is added with OR, so the instance's other flags are kept.
  instance_arg(script).flags() |= kEffectEndRequest;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D7B10, MarkEffectBit10)

int32_t SetEffectStage10(guest::Rdram rdram, ScriptInstance script, bool) {
  // Follows the instance to its data block and writes there; byte 0x14 is the sixth word.
  guest::store<int32_t>(rdram, instance_arg(script).data() + 0x14, 10);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D7B44, SetEffectStage10)

int32_t SetEffectStage5(guest::Rdram rdram, ScriptInstance script, bool) {
  // A different word from SetEffectStage10: byte 0x30 is the thirteenth word of the data block.
  guest::store<int32_t>(rdram, instance_arg(script).data() + 0x30, 5);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D7B74, SetEffectStage5)

// (instance, value): the word +0x1C of the instance's data.
int32_t SetEffectDataWord1C(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The address is read in its own statement, which fixes its place before the value in the
  // argument order.
  const EffectObject instance(rdram, args.next_address());
  guest::store<int32_t>(rdram, instance.data() + 0x1C, args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D8248, SetEffectDataWord1C)

}  // namespace game
