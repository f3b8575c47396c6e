#pragma once

// What the attacks of the player's side share: the attack context that their script
// functions write into the battle record before a probe or a hit, the statuses a hit
// tries with the status script each one starts, and the small steps of event choice.

#include <cstdint>

#include "battle_actors/status_infliction.h"
#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "recomp/guest_memory.h"
#include "script_interpreter/native.h"

namespace game {

// Element bits of the attack (`BattleRecord::attack_flags`) that both sides read.
namespace attack_element {
inline constexpr uint32_t kFire = 0x2, kKind4 = 0x4, kKind8 = 0x8, kOnParts = 0x20, kKind40 = 0x40, kJump = 0x80,
                          kWeakPoint = 0x200, kKind400 = 0x400, kReachesHigh = 0x800, kChanceRoll = 0x1000,
                          kTouchOnly = 0x8000, kKind20000 = 0x20000, kDamageBonus = 0x100000, kKind4000000 = 0x4000000,
                          kPiercing = 0x8000000, kNoTouch = 0x10000000, kManyCounts = 0x20000000,
                          kNoDamage = 0x40000000;
}  // namespace attack_element

// Target flags of a part (`ActorPartRecord::flags3`).
namespace part_target {
inline constexpr uint32_t kHurtsToucher = 0x2, kSpikesJump = 0x10, kUntargetable = 0x20, kShocks = 0x80,
                          kWeakPoint = 0x200, kAnswersFire = 0x600, kHighUp = 0x800, kReacts1000 = 0x1000,
                          kHardened = 0x2000, kReacts4000 = 0x4000, kHurtsOnContact = 0x8000, kSpikesProbe = 0x10000,
                          kNotPierced = 0xC0000, kRemap21 = 0x100000, kSpikesHit = 0x200000;
}  // namespace part_target

// A part (`ActorPartRecord::flags`) that never loses HP; second flags 0x4: no HP loss, no
// statuses, no hit effect.
inline constexpr uint32_t kPartNeverHarmed = 0x2000, kPartUntouched = 0x4;
// Target actor flags: 0x400 refuses chance rolls, 0x2000000 shows no popups.
inline constexpr uint32_t kActorRefusesRolls = 0x400, kActorNoPopups = 0x2000000;

// One status an attack's status word can carry: its bit, the status kind and the status
// table key it is rolled with (kind 0: not rolled), and the script started at the hit
// position once a status took (0: none) with its sound.
struct AttackStatus {
  uint32_t bit;
  int32_t kind;
  int32_t key;
};
inline constexpr AttackStatus kAttackStatuses[] = {
    {0x80000, 10, 39}, {0x20000, 9, 37}, {0x100000, 12, 40}, {0x1000, 6, 32},  {0x200000, 8, 41},
    {0x2000, 11, 33},  {0x8000, 3, 35},  {0x10000, 5, 38},   {0x40000, 4, 36},
};
struct StatusScript {
  uint32_t bit;
  guest::addr_t script;
  int32_t sound;
  bool given_target;  // local 3 := the target
};
// In the order they start; the sound of bit 0x4000 is the side's own.
inline constexpr StatusScript kStatusScripts[] = {
    {0x1000, 0x802945E0, 0x2031, false},  {0x40000, 0x802945FC, 0x2032, false},  {0x10000, 0x80294618, 0x2032, false},
    {0x20000, 0x80294634, 0x2032, false}, {0x200000, 0x80294650, 0x2032, false}, {0x4000, 0x8029466C, 0, true},
    {0x80000, 0x802946B8, 0x2032, true},
};
inline constexpr uint32_t kStatusScriptWithOwnSound = 0x4000;

// The attack context of one call of an attack script function, read from the script's
// arguments in the function's own order before the routine runs.
struct PartyAttack {
  ScriptVar out;
  uint32_t elements;
  uint32_t suppression;
  uint32_t status;
  int32_t power;
  int32_t bonus;
  uint32_t hit_mode;
};

// The argument lists of the attack script functions: the output variable, the elements,
// suppression and status words (raw), an extra status word (resolved, or-ed into the
// status), the power (resolved), a damage bonus (resolved) and the hit mode (raw).
enum class AttackArgs { kPlain, kWithStatus, kWithBonus };
PartyAttack read_party_attack(ScriptInstance script, AttackArgs shape);

// Writes the context: the elements, suppression and status words, the power and the
// damage bonus, the battle flags of the hit mode (0x10 and 0x20, then 0x40, 0x200, 0x80
// and 0x800 each set when present and cleared when absent), the target the script's
// actor has chosen, the status chance (0xFF read as 0) and the status turns.
void set_party_attack_context(guest::Rdram rdram, ScriptInstance script, const PartyAttack& attack);

// The attack outcome 0 or 1 by the marked battle flags.
int32_t hit_outcome(guest::Rdram rdram);
// `hit` (0) and `no damage` (2) become their marked forms (1, 3) under the marked flags.
int32_t marked_outcome(guest::Rdram rdram, int32_t outcome);
// Changes the hit codes 9, 10, 23, 25 to `hit` and 32 to `death`.
int32_t remap_hit_codes(int32_t event, int32_t hit, int32_t death);
// Starts the status script of every status bit of the attack at the point, each with the
// point (truncated) in locals 0 to 2 and the target in local 3 where it takes one, and
// plays its sound there; bit 0x4000 plays `own_sound`.
void start_status_scripts(guest::Rdram rdram, BattleActor target, float x, float y, float z, int32_t own_sound);
// A part index that names no part of the target: reported, and the attack misses.
void report_missing_part(BattleActor target, int32_t index);

}  // namespace game
