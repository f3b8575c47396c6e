/*
 * Lets a battle script spawn effects at a point it has put in its local words, through natives
 * that finish in a single call and so ignore the initial-call flag. The point is read as integers
 * and turned into floats when the spawner is called. Kinds 0 and 1 of effect 0x31 are spawned as
 * they are, while the coloured kind is patched afterwards through its data block. The other
 * natives pass the same point to further spawners, one sizing the effect from an actor and one
 * repeating it with random offsets.
 */
#include "battle_damage/local_effects.h"

#include <array>

#include "calls/boot_core.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"

namespace game {

namespace local_effects {

// The point in the script's local words 0, 1 and 2, read as they stand (not as values).
struct LocalPoint {
  int32_t x, y, z;
};
LocalPoint local_point(ScriptInstance script) {
  return {script.localWords(0), script.localWords(1), script.localWords(2)};
}

// The two colours of the third kind of effect 0x31, written into its data block.
using Colours = std::array<uint8_t, 6>;
constexpr Colours kAmber{200, 120, 0, 234, 193, 0};
constexpr Colours kGreen{60, 160, 0, 90, 240, 0};
constexpr Colours kCrimson{205, 0, 40, 205, 32, 242};
// Offset of the first colour byte, so the six bytes fill 0x38 to 0x3D: for amber, 200 goes to 0x38
// and the second colour starts with 234 at 0x3B.
constexpr uint32_t kColoursAt = 0x38;
constexpr int32_t kColouredKind = 2;

guest::addr_t spawn_31(guest::Rdram rdram, ScriptInstance script, int32_t kind) {
  const LocalPoint p = local_point(script);
  return effects::spawn_effect_31(rdram, kind, static_cast<float>(p.x), static_cast<float>(p.y),
                                  static_cast<float>(p.z));
}

int32_t spawn_31_coloured(guest::Rdram rdram, ScriptInstance script, const Colours& colours) {
  // The colours can be written only once the effect exists, so this spawns first and then patches;
  // a null effect or data pointer leaves nothing to patch and the script simply goes on.
  const EffectObject effect(rdram, spawn_31(rdram, script, kColouredKind));
  if (!effect || effect.data() == 0)
    return kScriptDoneGoOn;
  const guest::addr_t data = effect.data();
  for (uint32_t i = 0; i < colours.size(); ++i)
    guest::store<uint8_t>(rdram, data + kColoursAt + i, colours[i]);
  return kScriptDoneGoOn;
}

constexpr int32_t kScatterCount = 20;

}  // namespace local_effects

using namespace local_effects;

int32_t SpawnEffect31Kind0(guest::Rdram rdram, ScriptInstance script, bool) {
  spawn_31(rdram, script, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80271210, SpawnEffect31Kind0)

int32_t SpawnEffect31Kind1(guest::Rdram rdram, ScriptInstance script, bool) {
  spawn_31(rdram, script, 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80271258, SpawnEffect31Kind1)

int32_t SpawnEffect31Amber(guest::Rdram rdram, ScriptInstance script, bool) {
  return spawn_31_coloured(rdram, script, kAmber);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802712A0, SpawnEffect31Amber)

int32_t SpawnEffect31Green(guest::Rdram rdram, ScriptInstance script, bool) {
  return spawn_31_coloured(rdram, script, kGreen);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80271328, SpawnEffect31Green)

int32_t SpawnEffect31Crimson(guest::Rdram rdram, ScriptInstance script, bool) {
  return spawn_31_coloured(rdram, script, kCrimson);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802713B0, SpawnEffect31Crimson)

int32_t SpawnEffect30AtLocals(guest::Rdram rdram, ScriptInstance script, bool) {
  const LocalPoint p = local_point(script);
  effects::spawn_effect_30(rdram, 0, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027143C, SpawnEffect30AtLocals)

// Sized by the actor whose record local word 3 points at: its first size byte is the
// height, half its second the width; kind 0 and then kind 1 with the same values.
int32_t SpawnActorSizedEffect72(guest::Rdram rdram, ScriptInstance script, bool) {
  const LocalPoint p = local_point(script);
  const BattleActor actor(rdram, static_cast<guest::addr_t>(script.localWords(3)));
  if (!actor)
    return kScriptDoneGoOn;
  // The actor view must be tested before this point, since both sizes are read from its record.
  const float height = static_cast<float>(actor.size_y().get());
  // The shift halves the integer before the conversion, so an odd size loses its half: 25 gives
  // 12.0, not 12.5.
  const float width = static_cast<float>(actor.size_x() >> 1);
  for (const int32_t kind : {0, 1})
    effects::spawn_effect_72(rdram, kind, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                             height, width, 1.0f, 10, 30);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80271484, SpawnActorSizedEffect72)

// Twenty effects scattered round the point, each x drawn before its y.
int32_t SpawnScatteredEffect69(guest::Rdram rdram, ScriptInstance script, bool) {
  for (int32_t i = 0; i < kScatterCount; ++i) {
    const LocalPoint p = local_point(script);
    // The two draws are separate statements because the order of evaluating call arguments is
    // unspecified in C++, and swapping them would hand the random sequence to the wrong axes. A
    // point x of 100 and a draw of 10 give 95.
    const int32_t x = p.x + call::random_number(rdram, 30) - 15;
    const int32_t y = p.y + call::random_number(rdram, 20) - 15;
    effects::spawn_effect_69(rdram, 0, static_cast<float>(x), static_cast<float>(y), static_cast<float>(p.z + 5), 1.0f,
                             25);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80271588, SpawnScatteredEffect69)

}  // namespace game
