/*
 * Replaces the routines an attack calls in guest memory with plain functions that append their
 * arguments to one shared log, or answer from values the test has put in that log. SetUp empties
 * the log, registers the replacements and builds the actors, so a test sets its answers, defence
 * and attack context after SetUp and before the call it checks. Script functions get their
 * arguments through script_with_args, while set_attack writes straight into the battle record the
 * fields that routines further down an attack read. Results are then read from the log and from
 * the actors' guest memory.
 */
#pragma once

// The fixture of the attack tests: the battle native fixture's memory and stand-ins with
// a player, a partner and one enemy target laid out by the test (one part, a defence
// table, a blueprint), and recording stand-ins at everything an attack shows, sends or
// plays, so that a test reads what happened from one log.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle_actors/hit_presentation.h"
#include "battle_actors/move_lists.h"
#include "battle_actors/status_infliction.h"
#include "battle_core/model_bursts.h"
#include "battle_damage/battle_events.h"
#include "battle_damage/partner_attack.h"
#include "battle_damage/player_attack.h"
#include "battle_damage/player_damage.h"
#include "battle_native_fixture.h"
#include "calls/audio_engine.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "calls/battle_script_api.h"
#include "calls/script_interpreter.h"

namespace game::attack_testing {

using battle_testing::BattleNativeTest;
using guest::addr_t;

// What the attack did, in order per kind.
struct AttackLog {
  // The lists are separate, so order is kept within one list but not between, say, a sound and an
  // event.
  std::vector<int32_t> sounds;        // positional
  std::vector<int32_t> plain_sounds;  // sound_start
  std::vector<std::pair<addr_t, int32_t>> target_events;
  std::vector<int32_t> player_events, partner_events;
  // The first number tells the two count routines apart: 0 for show_damage_count, 1 for
  // show_damage_count_single. A value of 3 on side 0 through the first is {0, 3, 0}.
  std::vector<std::vector<int32_t>> counts;  // {single, value, side}
  std::vector<std::pair<addr_t, int32_t>> hit_effects;
  std::vector<std::vector<int32_t>> bursts;  // {count, value, pattern}
  std::vector<std::pair<int32_t, addr_t>> ratings;
  std::vector<addr_t> streak_resets, flashes, timed, sparks;
  int32_t palette_resets = 0;
  // All the replaced effect spawners share this list, so the order between different effects can
  // be checked.
  std::vector<std::string> effects;
  std::vector<std::pair<int32_t, int32_t>> rolls;  // kind, key
  std::vector<std::pair<int32_t, int32_t>> inflicted;
  std::vector<addr_t> scripts;
  std::vector<int32_t> aims;  // actor ids
  // What the stand-ins answer.
  std::set<int32_t> taking_kinds;
  // An ability with no entry here answers 0, so a test names only those it wants active.
  std::map<int32_t, int32_t> abilities;
  int32_t bonus_badges = 0;
  // Guest address of the record the next launch hands out; SetUp points it at a fresh block.
  addr_t next_script = 0;
};
// The replacements are free functions with no fixture pointer, so they reach the log through this
// function. Its static lives as long as the process and outlasts each test, which is why SetUp
// must reset it.
inline AttackLog& attack_log() {
  static AttackLog l;
  return l;
}

inline void on_sound(guest::Rdram, int32_t id, uint32_t, float, float, float) { attack_log().sounds.push_back(id); }
inline void on_sound_start(guest::Rdram, int32_t id) { attack_log().plain_sounds.push_back(id); }
inline void on_event(guest::Rdram, BattleActor actor, int32_t event) {
  attack_log().target_events.emplace_back(actor.address(), event);
}
inline void on_player_event(guest::Rdram, int32_t event) { attack_log().player_events.push_back(event); }
inline void on_partner_event(guest::Rdram, int32_t event) { attack_log().partner_events.push_back(event); }
inline void on_count(guest::Rdram, float, float, float, int32_t value, int32_t side) {
  attack_log().counts.push_back({0, value, side});
}
inline void on_count_single(guest::Rdram, float, float, float, int32_t value, int32_t side) {
  attack_log().counts.push_back({1, value, side});
}
inline void on_hit_effect(guest::Rdram, BattleActor actor, float, float, float, int32_t damage) {
  attack_log().hit_effects.emplace_back(actor.address(), damage);
}
inline void on_burst(guest::Rdram, float, float, float, int32_t count, int32_t value, int32_t pattern) {
  attack_log().bursts.push_back({count, value, pattern});
}
inline void on_rating(guest::Rdram, int32_t rating, BattleActor actor, float, float, float) {
  attack_log().ratings.emplace_back(rating, actor.address());
}
inline void on_streak(guest::Rdram, BattleActor actor) { attack_log().streak_resets.push_back(actor.address()); }
inline void on_flash(guest::Rdram, BattleActor actor, int32_t) { attack_log().flashes.push_back(actor.address()); }
inline void on_palette_reset(guest::Rdram, ActorPartRecord) { ++attack_log().palette_resets; }
inline void on_timed(guest::Rdram, BattleActor actor) { attack_log().timed.push_back(actor.address()); }
inline void on_sparks(guest::Rdram, BattleActor actor) { attack_log().sparks.push_back(actor.address()); }
// Answers 2 for a kind listed in taking_kinds and 0 otherwise. The roll is logged either way, so a
// test can tell a roll that failed from one that was not made.
inline int32_t on_roll(guest::Rdram, BattleActor, int32_t kind, int32_t key) {
  attack_log().rolls.emplace_back(kind, key);
  return attack_log().taking_kinds.contains(kind) ? 2 : 0;
}
// Reports 1 whatever the kind and changes nothing on the actor; the log entry is the only trace.
inline int32_t on_inflict(guest::Rdram, BattleActor, int32_t kind, int32_t turns) {
  attack_log().inflicted.emplace_back(kind, turns);
  return 1;
}
inline int32_t on_ability(guest::Rdram, int32_t ability) {
  const auto it = attack_log().abilities.find(ability);
  return it == attack_log().abilities.end() ? 0 : it->second;
}
inline int32_t on_bonus_badges(guest::Rdram, int32_t) { return attack_log().bonus_badges; }
inline void on_aim(guest::Rdram, addr_t, int32_t id, int32_t) { attack_log().aims.push_back(id); }
// A fresh record for every launched script, so that its locals can be read back.
inline ScriptInstance on_launch(guest::Rdram rdram, addr_t bytecode, int32_t, int32_t) {
  attack_log().scripts.push_back(bytecode);
  const addr_t at = attack_log().next_script;
  attack_log().next_script += ScriptInstance::kSize;
  return ScriptInstance(rdram, at);
}
// A template argument cannot be a string literal, so each name is a constexpr array with static
// storage. Each instantiation is a separate function that knows its own name, which one shared
// function could not tell from the arguments.
template <const char* Name>
void on_effect(guest::Rdram, int32_t, float, float, float, float, int32_t) {
  attack_log().effects.push_back(Name);
}
inline constexpr char kEffect24[] = "24", kEffect5f[] = "5f", kEffect7e[] = "7e", kShimmer[] = "shimmer";
// Takes three floats and no trailing integer, so it cannot be an instance of the template above.
inline void on_effect_30(guest::Rdram, int32_t, float, float, float) { attack_log().effects.push_back("30"); }

class AttackTest : public BattleNativeTest {
 protected:
  static constexpr int16_t kTargetId = actor_id::enemy(3);
  static constexpr int8_t kTargetPart = 1;

  void SetUp() override {
    // The base comes first, since the allocations and registrations below work on what it
    // prepares.
    BattleNativeTest::SetUp();
    // The reset must precede the next line, because it also sets next_script back to zero.
    attack_log() = AttackLog{};
    // Room for sixteen launches in one test; on_launch does not check the limit.
    attack_log().next_script = alloc(ScriptInstance::kSize * 16);
    stand_in(call::sound_play_positional.address, guest::entry<&on_sound>);
    stand_in(call::sound_start.address, guest::entry<&on_sound_start>);
    stand_in(call::send_event_to_actor.address, guest::entry<&on_event>);
    stand_in(call::start_player_event_script.address, guest::entry<&on_player_event>);
    stand_in(call::send_event_to_partner.address, guest::entry<&on_partner_event>);
    stand_in(call::show_damage_count.address, guest::entry<&on_count>);
    stand_in(call::show_damage_count_single.address, guest::entry<&on_count_single>);
    stand_in(call::show_hit_effect.address, guest::entry<&on_hit_effect>);
    stand_in(call::btl_spawn_model_burst.address, guest::entry<&on_burst>);
    stand_in(call::show_action_rating.address, guest::entry<&on_rating>);
    stand_in(call::reset_rating_streak.address, guest::entry<&on_streak>);
    stand_in(call::apply_flash_mode_to_actor.address, guest::entry<&on_flash>);
    stand_in(call::reset_part_palette_mode.address, guest::entry<&on_palette_reset>);
    stand_in(call::set_actor_timed_state.address, guest::entry<&on_timed>);
    stand_in(call::spawn_effect_on_actor_parts.address, guest::entry<&on_sparks>);
    stand_in(call::roll_status_from_attack.address, guest::entry<&on_roll>);
    stand_in(call::inflict_status.address, guest::entry<&on_inflict>);
    stand_in(call::is_ability_active.address, guest::entry<&on_ability>);
    stand_in(call::btl_count_bonus_badges.address, guest::entry<&on_bonus_badges>);
    stand_in(call::aim_movement_at_part.address, guest::entry<&on_aim>);
    stand_in(call::launch_script.address, guest::entry<&on_launch>);
    stand_in(effects::spawn_effect_24.address, guest::entry<&on_effect<kEffect24>>);
    stand_in(effects::spawn_effect_5f.address, guest::entry<&on_effect<kEffect5f>>);
    stand_in(effects::spawn_effect_7e.address, guest::entry<&on_effect<kEffect7e>>);
    stand_in(effects::spawn_radial_shimmer.address, guest::entry<&on_effect<kShimmer>>);
    stand_in(effects::spawn_effect_30.address, guest::entry<&on_effect_30>);

    player().id() = actor_id::kPlayer;
    player().motion().goal().set(10.0f, 20.0f, 30.0f);
    partner_address_ = alloc(BattleActor::kSize);
    battle().partner_actor() = partner_address_;
    partner().id() = actor_id::kPartner;
    partner().motion().goal().set(-10.0f, 5.0f, 2.0f);

    target_address_ = alloc(BattleActor::kSize);
    // The slot number must agree with the 3 in kTargetId, since the actor is reached both through
    // this slot and by its id.
    battle().enemy_actors(3) = target_address_;
    target().id() = kTargetId;
    target().hp() = 20;
    target().blueprint_ptr() = alloc(ActorBlueprint::kSize);
    // part() goes through this pointer, so it must be set before the part's blueprint and defence
    // are written.
    target().first_part_ptr() = alloc(ActorPartRecord::kSize);
    part().blueprint_ptr() = alloc(PartBlueprint::kSize);
    // Matches the part number that aim_at_target and set_attack store, so a search by part number
    // ends at this part.
    part().blueprint().index() = kTargetPart;
    set_defence(0);
    aim_at_target(player());
    aim_at_target(partner());
  }

  void aim_at_target(BattleActor attacker) {
    attacker.target_actor() = kTargetId;
    attacker.target_part() = kTargetPart;
  }
  // The part's defence against every element.
  void set_defence(int32_t defence) { part().defence_table() = table({{1, static_cast<uint32_t>(defence)}}); }

  BattleActor partner() { return BattleActor(rdram, partner_address_); }
  BattleActor target() { return BattleActor(rdram, target_address_); }
  ActorPartRecord part() { return target().first_part(); }

  // A script whose command in progress has these argument words (for calling a script
  // function directly), owned by `owner`.
  ScriptInstance script_with_args(std::initializer_list<int32_t> words, int32_t owner = actor_id::kPlayer) {
    // The long pause keeps the script live while the test calls the function on it by hand.
    const ScriptInstance script = start(bytecode(script_bytes_).op(testing::op::PAUSE_FRAMES, 100000).end());
    // Moves on so that a second script made in the same test does not overwrite the bytecode of
    // the first.
    script_bytes_ += 0x40;
    // One spare word keeps the allocation non-empty for an empty list. Three arguments take 16
    // bytes, with the words at offsets 0, 4 and 8.
    const addr_t args = alloc(4 * static_cast<uint32_t>(words.size()) + 4);
    addr_t at = args;
    for (const int32_t word : words) {
      guest::store<int32_t>(rdram, at, word);
      at += 4;
    }
    script.argPointer() = args;
    script.ownerActorId() = owner;
    return script;
  }

  // The context the attack script functions write, set directly.
  void set_attack(uint32_t elements, int32_t power, uint32_t flags1 = 0, uint32_t suppression = 0,
                  uint32_t status = 0) {
    // Every field is written on each call, so an omitted argument clears what an earlier call had
    // set. Power is narrowed to 16 bits.
    battle().attack_flags() = static_cast<int32_t>(elements);
    battle().attack_power() = static_cast<int16_t>(power);
    battle().flags1() = flags1;
    battle().attack_flags2() = suppression;
    battle().attack_status_flags() = status;
    battle().chosen_target() = static_cast<uint16_t>(kTargetId);
    battle().chosen_target_part() = static_cast<uint8_t>(kTargetPart);
  }

  // The events the target received.
  static std::vector<int32_t> target_events() {
    std::vector<int32_t> events;
    // Addresses are dropped without being compared, so an event sent to another actor through
    // send_event_to_actor appears here too; use the log's pairs where the receiver matters.
    for (const auto& [actor, event] : attack_log().target_events)
      events.push_back(event);
    return events;
  }

 private:
  addr_t partner_address_ = 0, target_address_ = 0;
  addr_t script_bytes_ = 0;
};

}  // namespace game::attack_testing
