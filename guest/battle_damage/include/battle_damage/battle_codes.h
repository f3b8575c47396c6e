#pragma once

// The vocabulary every attack routine shares: the one-byte battle events that an actor's
// event-handler script receives, the attack outcomes that the attack tests and damage
// routines answer with, and the battle flags of the hit mode.

#include <cstdint>

namespace game {

namespace battle_event {
inline constexpr int32_t kHit = 9, kHitLast = 10, kReact11 = 11, kReact12 = 12, kReact13 = 13, kReact14 = 14,
                         kReact17 = 17, kReact18 = 18, kReact19 = 19, kReact20 = 20, kReact21 = 21, kZeroDamage = 23,
                         kBlock = 24, kZeroDamageLast = 25, kBlockLast = 26, kReact27 = 27, kReact28 = 28,
                         kReact29 = 29, kDeath = 32, kDeath33 = 33, kReact34 = 34, kDeath36 = 36, kDeath37 = 37,
                         kDeath38 = 38, kDeath39 = 39, kDeath40 = 40, kDeath41 = 41, kReact42 = 42, kReact44 = 44,
                         kContactRecoil = 47, kReact55 = 55, kReact57 = 57, kReact58 = 58;
}  // namespace battle_event

namespace attack_outcome {
inline constexpr int32_t kHit = 0, kHitMarked = 1, kNoDamage = 2, kNoDamageMarked = 3, kRepelled = 4, kLucky = 5,
                         kMiss = 6, kContactHarm = 7, kImmune = 8, kAbort = -1;
}  // namespace attack_outcome

// Battle flags (`BattleRecord::flags1`) that the hit mode and the damage routines use.
namespace hit_flag {
inline constexpr uint32_t kFirst = 0x10, kLast = 0x20, kMarked40 = 0x40, kMarked80 = 0x80, kMarked200 = 0x200;
inline constexpr uint32_t kMarked = kMarked40 | kMarked200;  // turns results into their marked forms
inline constexpr uint32_t kBlocked = 0x80000000;
}  // namespace hit_flag

// The indices of `BattleActor::damage_sums`.
inline constexpr int32_t kPendingHpChange = 0, kDamageCounter = 1;

}  // namespace game
