#pragma once

// The orbiting effect trio: a native script function that for 181 frames places the
// three effect instances in the script's array elements 3 to 5 120 degrees apart on a
// swelling ellipse in an upright plane that turns with the camera, and then frees them.

#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "room_shared_4/effect_counter.h"

namespace game {

// Keeps the countdown (180 on the first call) and the three instances in the script's
// scratch words. Returns 0, then 2 on the 181st call, which frees the three.
int32_t OrbitEffectTrio(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kOrbitEffectTrioCopies[] = {
#include "copies/OrbitEffectTrio.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kOrbitEffectTrioCounts[] = {
#include "copies/OrbitEffectTrio.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kOrbitEffectTrioSize =
#include "copies/OrbitEffectTrio.inc"
    ;
#undef COPY_SIZE

}  // namespace game
