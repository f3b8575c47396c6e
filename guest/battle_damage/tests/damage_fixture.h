#pragma once

// The fixture of the battle damage tests: the battle script fixture with a player, a
// partner and an enemy laid out by the test, each with an event-handler script that stores
// the event it was started for, and recording stand-ins at the presentation routines (the
// damage counts, hit effects, flashes, ratings, bursts, effects and sounds), whose
// arguments are kept as the callee sees them.

#include <bit>

#include "battle_actors/actor_timers.h"
#include "battle_actors/hit_presentation.h"
#include "battle_actors/status_infliction.h"
#include "battle_actors/target_lists.h"
#include "battle_core/model_bursts.h"
#include "battle_damage/battle_events.h"
#include "battle_native_fixture.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "calls/script_interpreter.h"
#include "data/battle_damage.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_stats.h"

namespace game::battle_testing {

// Keeps the bit pattern rather than the rounded number, so 1.0f is stored as 0x3F800000 and a test
// has to read it back as a float.
inline uint32_t fw(float f) { return std::bit_cast<uint32_t>(f); }
// A negative value keeps its two's complement bits, so -3 is stored as 0xFFFFFFFD and still
// compares as -3 when read as signed.
inline uint32_t iw(int32_t i) { return static_cast<uint32_t>(i); }
// Words fill the record from index 0 in the order given, and that index is what tests pass to arg
// and farg. The list must fit the record's word array; the longest one in this header has six
// words.
inline void log_call(addr_t at, std::initializer_list<uint32_t> words) {
  Recorded call{at, {}};
  size_t i = 0;
  for (const uint32_t w : words)
    call.word[i++] = w;
  recorded().push_back(call);
}

inline void damage_count_in(guest::Rdram, float x, float y, float z, int32_t value, int32_t side) {
  log_call(call::show_damage_count.address, {fw(x), fw(y), fw(z), iw(value), iw(side)});
}
// The value lands at index 3 and the side at index 4, after the three coordinates.
inline void damage_count_single_in(guest::Rdram, float x, float y, float z, int32_t value, int32_t side) {
  log_call(call::show_damage_count_single.address, {fw(x), fw(y), fw(z), iw(value), iw(side)});
}
inline void hit_effect_in(guest::Rdram, BattleActor actor, float x, float y, float z, int32_t damage) {
  log_call(call::show_hit_effect.address, {actor.address(), fw(x), fw(y), fw(z), iw(damage)});
}
inline void flash_in(guest::Rdram, BattleActor actor, int32_t mode) {
  log_call(call::apply_flash_mode_to_actor.address, {actor.address(), iw(mode)});
}
// The position is dropped, so a test can check the rating and the actor but not the place.
inline void rating_in(guest::Rdram, int32_t rating, BattleActor actor, float, float, float) {
  log_call(call::show_action_rating.address, {iw(rating), actor.address()});
}
inline void streak_in(guest::Rdram, BattleActor actor) {
  log_call(call::reset_rating_streak.address, {actor.address()});
}
inline void burst_in(guest::Rdram, float x, float y, float z, int32_t count, int32_t value, int32_t pattern) {
  log_call(call::btl_spawn_model_burst.address, {fw(x), fw(y), fw(z), iw(count), iw(value), iw(pattern)});
}
inline void sound_in(guest::Rdram, int32_t sound, uint32_t flags, float x, float y, float z) {
  log_call(call::sound_play_positional.address, {iw(sound), flags, fw(x), fw(y), fw(z)});
}
inline void timed_state_in(guest::Rdram, BattleActor actor) {
  log_call(call::set_actor_timed_state.address, {actor.address()});
}
inline void parts_effect_in(guest::Rdram, BattleActor actor) {
  log_call(call::spawn_effect_on_actor_parts.address, {actor.address()});
}
inline void palette_reset_in(guest::Rdram, ActorPartRecord part) {
  log_call(call::reset_part_palette_mode.address, {part.address()});
}

// The target list build answers with one entry at this point, or with none.
struct TargetListAnswer {
  // Both stored in the owner and returned. A count of 0 stands for an empty list, though the point
  // and target below are written all the same.
  int8_t count = 1;
  int16_t point[3] = {11, 22, 33};
  int16_t written_target = 0x2AA;
};
// One object serves the whole test program, so a change made by one test would reach the next if
// SetUp did not put the defaults back.
inline TargetListAnswer& target_list_answer() {
  static TargetListAnswer answer;
  return answer;
}
// Imitates the list build's effects on the owner as well as recording the call, because code that
// runs after it may read the count, the first entry's point and the target actor.
inline int32_t target_list_in(guest::Rdram, BattleActor owner, BattleActor target) {
  log_call(call::build_single_actor_target_list.address, {owner.address(), target.address()});
  const TargetListAnswer& a = target_list_answer();
  owner.target_count() = a.count;
  for (int i = 0; i < 3; ++i)
    owner.target(0).point(i) = a.point[i];
  owner.target_actor() = a.written_target;
  return a.count;
}

class DamageTest : public BattleNativeTest {
 protected:
  static constexpr int32_t kEventLocal = 0;  // the event handler's copy of the event

  void SetUp() override {
    BattleNativeTest::SetUp();
    target_list_answer() = TargetListAnswer{};
    stand_in(call::show_damage_count.address, guest::entry<&damage_count_in>);
    stand_in(call::show_damage_count_single.address, guest::entry<&damage_count_single_in>);
    stand_in(call::show_hit_effect.address, guest::entry<&hit_effect_in>);
    stand_in(call::apply_flash_mode_to_actor.address, guest::entry<&flash_in>);
    stand_in(call::show_action_rating.address, guest::entry<&rating_in>);
    stand_in(call::reset_rating_streak.address, guest::entry<&streak_in>);
    stand_in(call::btl_spawn_model_burst.address, guest::entry<&burst_in>);
    stand_in(call::sound_play_positional.address, guest::entry<&sound_in>);
    stand_in(call::set_actor_timed_state.address, guest::entry<&timed_state_in>);
    stand_in(call::spawn_effect_on_actor_parts.address, guest::entry<&parts_effect_in>);
    stand_in(call::reset_part_palette_mode.address, guest::entry<&palette_reset_in>);
    stand_in(call::build_single_actor_target_list.address, guest::entry<&target_list_in>);
    stand_in(effects::spawn_effect_24.address, record_only<effects::spawn_effect_24.address>);
    stand_in(effects::spawn_effect_5f.address, record_only<effects::spawn_effect_5f.address>);
    stand_in(effects::spawn_effect_30.address, record_only<effects::spawn_effect_30.address>);
    // Must exist before the actors are filled in below, since the partner and enemy share this one
    // script.
    handler_ = event_handler();
    // The player's handler is written at the fixed address kPlayerEventScript, so no script source
    // is set for the player here.
    testing::Bytecode(rdram, data::kPlayerEventScript)
        .op(testing::op::ASSIGN, testing::LW(kEventLocal), 1000)
        .op(testing::op::PAUSE_FRAMES, 100000)
        .end();
    player().id() = actor_id::kPlayer;
    partner_address_ = alloc(BattleActor::kSize);
    enemy_address_ = alloc(BattleActor::kSize);
    battle().partner_actor() = partner_address_;
    battle().enemy_actors(0) = enemy_address_;
    partner().id() = actor_id::kPartner;
    enemy().id() = static_cast<int16_t>(actor_id::enemy(0));
    partner().script_source(BattleActor::kEventSlot) = handler_;
    enemy().script_source(BattleActor::kEventSlot) = handler_;
  }

  // A handler that waits: the tests read the event from the actor and the script from its slot.
  addr_t event_handler() {
    const addr_t at = alloc(0x40);
    // The pause far outlasts the few frames a test runs, so the script does not finish by itself.
    testing::Bytecode(rdram, at).op(testing::op::PAUSE_FRAMES, 100000).end();
    return at;
  }

  BattleActor partner() { return BattleActor(rdram, partner_address_); }
  BattleActor enemy() { return BattleActor(rdram, enemy_address_); }
  // Any class other than player or partner gives the enemy.
  BattleActor actor_of_class(int32_t cls) {
    return cls == actor_id::kPlayer ? player() : cls == actor_id::kPartner ? partner() : enemy();
  }
  // The event script the actor runs now (a null view when none).
  ScriptInstance event_script(BattleActor actor) {
    return ScriptInstance(rdram, actor.script(BattleActor::kEventSlot));
  }

  addr_t handler_ = 0;
  addr_t partner_address_ = 0, enemy_address_ = 0;
};

}  // namespace game::battle_testing
