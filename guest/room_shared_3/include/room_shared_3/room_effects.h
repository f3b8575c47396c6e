#pragma once

// The rooms' effect and screen functions: a light grey flash of the front screen overlay
// and effects started at the partner or at an entity that the script names.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Arguments: entity index, the variable for the instance. An energy orb wave 12.5 above
// the entity, lasting until it is asked to end; returns 2.
int32_t SpawnEnergyOrbWaveAtEntity(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool);
// Argument: entity index. A 75-frame shimmer 12.5 above the entity; returns 2.
int32_t SpawnShimmerAtEntity(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool);
// A 30-frame shimmer 12.5 above the partner; returns 2.
int32_t SpawnShimmerAtPartner(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool);
// Arguments: rise step, fall step (kept in local variables 0 and 1). Raises the front
// overlay to 255, holds it, lowers it to 0; returns 0 until the call that finds it at 0
// while falling, which returns 1.
int32_t FlashScreenOverlay(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall);

// A copy's own value: the sparkle type of its burst (2 or 4).
struct SparkleCopy {
  int32_t sparkle_type;
};
// A burst of sparkles of the copy's type 30 above the partner; returns 2.
int32_t SpawnSparklesAtPartner(guest::Rdram rdram, const SparkleCopy& copy, ScriptInstance, bool);

// The flash's words between calls in the script's working words.
inline constexpr int kFlashPhase = 0, kFlashAmount = 1, kFlashHold = 2;

#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnEnergyOrbWaveAtEntityCopies[] = {
#include "copies/SpawnEnergyOrbWaveAtEntity.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnShimmerAtEntityCopies[] = {
#include "copies/SpawnShimmerAtEntity.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnShimmerAtPartnerCopies[] = {
#include "copies/SpawnShimmerAtPartner.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kFlashScreenOverlayCopies[] = {
#include "copies/FlashScreenOverlay.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, sparkle_type) {section, address, {sparkle_type}},
inline constexpr guest::CopyRow<SparkleCopy> kSpawnSparklesAtPartnerCopies[] = {
#include "copies/SpawnSparklesAtPartner.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSpawnEnergyOrbWaveAtEntityCounts[] = {
#include "copies/SpawnEnergyOrbWaveAtEntity.inc"
};
inline constexpr guest::CopyCount kSpawnShimmerAtEntityCounts[] = {
#include "copies/SpawnShimmerAtEntity.inc"
};
inline constexpr guest::CopyCount kSpawnShimmerAtPartnerCounts[] = {
#include "copies/SpawnShimmerAtPartner.inc"
};
inline constexpr guest::CopyCount kFlashScreenOverlayCounts[] = {
#include "copies/FlashScreenOverlay.inc"
};
inline constexpr guest::CopyCount kSpawnSparklesAtPartnerCounts[] = {
#include "copies/SpawnSparklesAtPartner.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kSpawnEnergyOrbWaveAtEntitySize =
#include "copies/SpawnEnergyOrbWaveAtEntity.inc"
    ;
inline constexpr uint32_t kSpawnShimmerAtEntitySize =
#include "copies/SpawnShimmerAtEntity.inc"
    ;
inline constexpr uint32_t kSpawnShimmerAtPartnerSize =
#include "copies/SpawnShimmerAtPartner.inc"
    ;
inline constexpr uint32_t kFlashScreenOverlaySize =
#include "copies/FlashScreenOverlay.inc"
    ;
inline constexpr uint32_t kSpawnSparklesAtPartnerSize =
#include "copies/SpawnSparklesAtPartner.inc"
    ;
#undef COPY_SIZE

}  // namespace game
