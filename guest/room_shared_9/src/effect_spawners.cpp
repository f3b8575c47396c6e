// Effect-spawning script functions, shared by the rooms and overlays that start one
// effect from a script.

#include "room_shared_9/effect_spawners.h"

#include "calls/script_api.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

constexpr int32_t kParticleCount = 16;
constexpr float kEffect19Rise = 15.0f;
constexpr int32_t kBuiltinScriptValue = 20;  // the built-in script's local word 2
// Effect 0x3D's data: the word that, once set, clears a part whose time runs out.
constexpr guest::addr_t kRespawnStopWord = 0x04;

struct Point {
  float x, y, z;
};

// Three integer arguments as a position.
Point next_int_point(ScriptArgs& args) {
  // Each declarator is finished before the next begins, so the arguments are read in script order.
  // Written as arguments of one call, their order would be unspecified.
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// The effect is spawned at the origin with its remaining values zero; only the kind differs
// between the two script functions that use this.
int32_t spawn_persistent_82(guest::Rdram rdram, int32_t kind) {
  effects::spawn_effect_82(rdram, kind, 0.0f, 0.0f, 0.0f, 0, 0);
  return kScriptDoneGoOn;
}

}  // namespace

int32_t SpawnPersistentEffect82Kind1(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return spawn_persistent_82(rdram, 1);
}

int32_t SpawnPersistentEffect82Kind0(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  return spawn_persistent_82(rdram, 0);
}

// Reads no script arguments: the kind is fixed at 0 and the count at 16.
int32_t SpawnEffect45Particles(guest::Rdram rdram, const NoCopy&, ScriptInstance, bool) {
  effects::spawn_effect_45(rdram, 0, kParticleCount);
  return kScriptDoneGoOn;
}

int32_t SpawnEffect01AtPoint(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Point p = next_int_point(args);
  effects::spawn_effect_01(rdram, p.x, p.y, p.z);
  return kScriptDoneGoOn;
}

// The script passes kind, x, y, z and size, all as integers; position and size become floats only
// for the spawn call.
int32_t SpawnSparklesKindAt(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t kind = args.next_int();
  const Point p = next_int_point(args);
  const int32_t size = args.next_int();
  effects::spawn_sparkles(rdram, kind, p.x, p.y, p.z, static_cast<float>(size));
  return kScriptDoneGoOn;
}

// Position arguments are read as floats here, so fractions survive, unlike in the functions that
// go through next_int_point. The duration is still an integer.
int32_t SpawnEffect1AAt(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const float x = args.next_float(), y = args.next_float(), z = args.next_float();
  const int32_t duration = args.next_int();
  effects::spawn_effect_1a(rdram, 0, x, y, z, duration);
  return kScriptDoneGoOn;
}

// The effect starts 15 units above the given point, so a y of 100 spawns it at 115. The built-in
// script is launched right after it, and this function doesn't wait for that script.
int32_t SpawnEffect19WithBuiltinScript(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Point p = next_int_point(args);
  effects::spawn_effect_19(rdram, 0, p.x, p.y + kEffect19Rise, p.z);
  call::launch_builtin_script_3i(rdram, 0, 0, kBuiltinScriptValue);
  return kScriptDoneGoOn;
}

int32_t SpawnEffect23At(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Point p = next_int_point(args);
  effects::spawn_effect_23(rdram, 0, p.x, p.y, p.z, 0.0f);
  return kScriptDoneGoOn;
}

int32_t SpawnFireFlowerAt(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const Point p = next_int_point(args);
  effects::spawn_fire_flower(rdram, 0, p.x, p.y, p.z, 0);
  return kScriptDoneGoOn;
}

// Takes eight arguments: the kind, six floats and an integer flag. All are read before local word
// 0 is overwritten, so an argument may itself come from that word.
int32_t SpawnEffect3DKeepHandle(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t kind = args.next_int();
  const float a = args.next_float(), b = args.next_float(), c = args.next_float();
  const float d = args.next_float(), e = args.next_float(), f = args.next_float();
  const int32_t flag = args.next_int();
  guest::Frame frame(rdram);
  // The spawn call writes its handle to a guest address, so a word of guest stack receives it. The
  // value is copied to the script's local word 0 because the frame ends with this function.
  const guest::addr_t handle = frame.bytes(4);
  effects::spawn_effect_3d(rdram, kind, a, b, c, d, e, f, flag, handle);
  script.localWords(0) = guest::load<int32_t>(rdram, handle);
  return kScriptDoneGoOn;
}

// The argument must be the address of a live effect 0x3D, as its data pointer is followed at once.
// Only the stop word is set: parts already running play out their time and are cleared when it
// ends.
int32_t StopEffectRespawn(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const EffectObject effect(rdram, args.next_address());
  guest::store<int32_t>(rdram, effect.data() + kRespawnStopWord, 1);
  return kScriptDoneGoOn;
}

}  // namespace game
