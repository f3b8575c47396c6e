#pragma once

// Battle events and the delivery of damage. An actor reacts to what happens to it through
// its event-handler script: the damage code stores a one-byte event in the struck actor
// and starts that script, which plays the reaction. Every attack test and damage routine
// answers with an attack outcome. Also the hit sounds by kind and actor class, and the hit
// mode word that the attack-setting script functions end with.

#include "data/battle_damage.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "recomp/guest_function.h"
#include "script_interpreter/native.h"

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

// A hit that deals `dealt` (more than 0): it counts into the target's damage counter, comes
// off the target's HP unless `keeps_hp` (held at 0, the event then a death), and is the
// battle's and the target's last damage. Answers the event, a hit or a death.
int32_t land_damage(BattleRecord battle, BattleActor target, int32_t dealt, bool keeps_hp);

// The player's reactions: one fixed script of the battle code.
GUEST_DATA(kBattleSection, 0x802852D4, kPlayerEventScript, guest::addr_t)
inline constexpr int32_t kEventScriptPriority = 10, kEventScriptFlags = 0x20;

// The hit mode word: 0x10 and 0x20 choose the first- and last-hit flags as `both_when_both`
// says (both set both when true, otherwise 0x10 wins), 0x40, 0x200 and 0x80 each set or
// clear the battle flag of the same value.
void apply_hit_mode(guest::Rdram rdram, uint32_t mode, bool both_when_both);
// The attack context's target from the attacker's chosen target, the status chance
// (0xFF becomes 0) and the status turns from the status word.
void aim_attack_at_actor_target(guest::Rdram rdram, BattleActor attacker);

void send_event_to_actor(guest::Rdram rdram, BattleActor actor, int32_t event);
void send_event_to_partner(guest::Rdram rdram, int32_t event);
void send_event_to_partner_keep_turn(guest::Rdram rdram, int32_t event);
void dispatch_actor_event(guest::Rdram rdram, BattleActor actor, int32_t event);
void start_player_event_script(guest::Rdram rdram, int32_t event);
void start_player_event_script_keep_turn(guest::Rdram rdram, int32_t event);
int32_t actor_has_part_flag_c0000(guest::Rdram rdram, BattleActor actor);
int32_t deliver_damage_event(guest::Rdram rdram, BattleActor actor, int32_t amount, int32_t event, int32_t at_goal);
int32_t deliver_damage_event_default(guest::Rdram rdram, BattleActor actor, int32_t amount, int32_t event);
int32_t deliver_damage_event_at_goal(guest::Rdram rdram, BattleActor actor, int32_t amount, int32_t event);
void play_hit_sound(guest::Rdram rdram, BattleActor actor, float x, float y, float z, int32_t kind);

int32_t DeliverDamageEvent(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SendActorEvent(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SendPlayerEvent(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
