#pragma once

// The fixed effects of battle areas 189 and 190: native script functions that place
// instances of effect 0x20 at fixed points of the scene, keeping each in a word of the
// area's data, and free a pair of them again.

#include <array>

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy has of its own: its variant of the two points (0 or 1) and its two words.
struct SpawnFixedEffectPairCopy {
  int32_t variant;
  std::array<guest::addr_t, 2> words;
};
struct FreeFixedEffectPairCopy {
  std::array<guest::addr_t, 2> words;  // freed in this order
};
struct SpawnFixedEffectCopy {
  float x, y, z;
  guest::addr_t word;
};

// Two instances of kind 1 at the variant's points, kept in the copy's words. Returns 2.
int32_t SpawnFixedEffectPair(guest::Rdram rdram, const SpawnFixedEffectPairCopy& copy, ScriptInstance script,
                             bool isInitialCall);
// Frees the instances the copy's words hold (a word whose instance is gone is left).
// Returns 2.
int32_t FreeFixedEffectPair(guest::Rdram rdram, const FreeFixedEffectPairCopy& copy, ScriptInstance script,
                            bool isInitialCall);
// One instance of kind 1 at the copy's point, scale 0.3, kept in its word. Returns 2.
int32_t SpawnFixedEffect(guest::Rdram rdram, const SpawnFixedEffectCopy& copy, ScriptInstance script,
                         bool isInitialCall);

// The copies, from the game's data (guest/common/data/copies); the game's counts take in
// none of them.
#define COPY_ROW(section, address, variant, first, second) {section, address, {variant, {first, second}}},
inline constexpr guest::CopyRow<SpawnFixedEffectPairCopy> kSpawnFixedEffectPairCopies[] = {
#include "copies/SpawnFixedEffectPair.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, first, second) {section, address, {{first, second}}},
inline constexpr guest::CopyRow<FreeFixedEffectPairCopy> kFreeFixedEffectPairCopies[] = {
#include "copies/FreeFixedEffectPair.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, x, y, z, word) {section, address, {x, y, z, word}},
inline constexpr guest::CopyRow<SpawnFixedEffectCopy> kSpawnFixedEffectCopies[] = {
#include "copies/SpawnFixedEffect.inc"
};
#undef COPY_ROW

}  // namespace game
