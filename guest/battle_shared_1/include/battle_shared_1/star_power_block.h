#pragma once

// The block of native script functions that every star-power move overlay begins with:
// spawns of sparkles, shimmering stars and effect 0x72 at a point, the stage tint that
// rises to 230, the partner's animation from the battle code's table of partner
// animations, and the collision size of NPC 100.

#include "data/battle_shared_1.h"
#include "game_data/battle_section.h"
#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "guest/data.h"

namespace game {

// The battle code's partner animations: a row of five animation ids per partner id.
GUEST_DATA(kBattleSection, 0x8029C890, partner_anim_table, guest::addr_t)

// (x, y, z): each spawns its effect there. Return 2.
int32_t SpawnLargeSparklesAt(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                             bool isInitialCall);
int32_t SpawnSparklesAt(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                        bool isInitialCall);
int32_t SpawnStarsShimmerAt(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
int32_t SpawnEffect72At(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                        bool isInitialCall);
// Raises the models' tint by 10 a frame: 0 until the call that reaches 230, then 2.
int32_t RaiseStageTint(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// (column 0..4): the partner's first part takes the current partner's animation of that
// column. Returns 2.
int32_t SetPartnerAnimFromTable(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
// NPC 100's collision size and height become 32. Returns 2.
int32_t SetNpc100CollisionSize(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnLargeSparklesAtCopies[] = {
#include "copies/SpawnLargeSparklesAt.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnSparklesAtCopies[] = {
#include "copies/SpawnSparklesAt.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnStarsShimmerAtCopies[] = {
#include "copies/SpawnStarsShimmerAt.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnEffect72AtCopies[] = {
#include "copies/SpawnEffect72At.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kRaiseStageTintCopies[] = {
#include "copies/RaiseStageTint.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetPartnerAnimFromTableCopies[] = {
#include "copies/SetPartnerAnimFromTable.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetNpc100CollisionSizeCopies[] = {
#include "copies/SetNpc100CollisionSize.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSpawnLargeSparklesAtCounts[] = {
#include "copies/SpawnLargeSparklesAt.inc"
};
inline constexpr guest::CopyCount kSpawnSparklesAtCounts[] = {
#include "copies/SpawnSparklesAt.inc"
};
inline constexpr guest::CopyCount kSpawnStarsShimmerAtCounts[] = {
#include "copies/SpawnStarsShimmerAt.inc"
};
inline constexpr guest::CopyCount kSpawnEffect72AtCounts[] = {
#include "copies/SpawnEffect72At.inc"
};
inline constexpr guest::CopyCount kRaiseStageTintCounts[] = {
#include "copies/RaiseStageTint.inc"
};
inline constexpr guest::CopyCount kSetPartnerAnimFromTableCounts[] = {
#include "copies/SetPartnerAnimFromTable.inc"
};
inline constexpr guest::CopyCount kSetNpc100CollisionSizeCounts[] = {
#include "copies/SetNpc100CollisionSize.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kSpawnLargeSparklesAtSize =
#include "copies/SpawnLargeSparklesAt.inc"
    ;
inline constexpr uint32_t kSpawnSparklesAtSize =
#include "copies/SpawnSparklesAt.inc"
    ;
inline constexpr uint32_t kSpawnStarsShimmerAtSize =
#include "copies/SpawnStarsShimmerAt.inc"
    ;
inline constexpr uint32_t kSpawnEffect72AtSize =
#include "copies/SpawnEffect72At.inc"
    ;
inline constexpr uint32_t kRaiseStageTintSize =
#include "copies/RaiseStageTint.inc"
    ;
inline constexpr uint32_t kSetPartnerAnimFromTableSize =
#include "copies/SetPartnerAnimFromTable.inc"
    ;
inline constexpr uint32_t kSetNpc100CollisionSizeSize =
#include "copies/SetNpc100CollisionSize.inc"
    ;
#undef COPY_SIZE

}  // namespace game
