#pragma once

// The fixture of the battle areas' own functions: the battle actors' fixture (the script
// interpreter, the battle record, recorded calls and effect instances with zeroed data)
// with one battle area resident, an enemy in slot 0 as the scripts' own actor, scripts
// whose argument words the test writes, and recording stand-ins at the services that the
// areas' functions reach beyond their actors (effect spawns and frees, the screen
// overlays, sprite image effects, status icons, target lists and random draws).

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>

#include "battle_actor_fixture.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "game_data/battle_actor.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/testing/copy_sections.h"
#include "script_interpreter/native.h"

namespace game::area_testing {

using battle_testing::calls_to;
using battle_testing::recorded;
using battle_testing::Recorded;
using guest::addr_t;

// What the stand-ins answer: random draws in order (0 once none is left) and the halfword
// a spawned shape's data starts with, so that a clear of it shows.
struct AreaWorld {
  std::deque<int32_t> draws;
  int16_t spawned_depth_word = 0x55;
};
inline AreaWorld& world() {
  static AreaWorld w;
  return w;
}

template <addr_t Address>
void spawn_instance(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, Address);
  const addr_t instance = battle_testing::make_effect(rdram);
  guest::store<int16_t>(rdram, EffectObject(rdram, instance).data(), world().spawned_depth_word);
  ctx->r2 = recomp::sign_extend32(instance);
}
inline void draw_random(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, call::random_number.address);
  int32_t answer = 0;
  if (!world().draws.empty()) {
    answer = world().draws.front();
    world().draws.pop_front();
  }
  ctx->r2 = answer;
}

inline constexpr int32_t kOwnActor = 0x200;

class AreaTest : public battle_testing::BattleActorTest {
 protected:
  explicit AreaTest(size_t section) : section_(section) {}

  void SetUp() override {
    BattleActorTest::SetUp();
    world() = AreaWorld{};
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section_));
    using battle_testing::record_only;
    stand_in(effects::spawn_effect_85.address, spawn_instance<effects::spawn_effect_85.address>);
    stand_in(effects::spawn_effect_5e.address, spawn_instance<effects::spawn_effect_5e.address>);
    stand_in(call::free_effect_instance.address, record_only<call::free_effect_instance.address>);
    stand_in(call::screen_overlay_set_point.address, record_only<call::screen_overlay_set_point.address>);
    stand_in(call::screen_overlay_set_back.address, record_only<call::screen_overlay_set_back.address>);
    stand_in(call::npc_sprite_apply_imgfx.address, record_only<call::npc_sprite_apply_imgfx.address>);
    stand_in(call::status_icon_end_group_d.address, record_only<call::status_icon_end_group_d.address>);
    stand_in(call::build_target_list_current.address, record_only<call::build_target_list_current.address>);
    stand_in(call::random_number.address, draw_random);
    own = enemy(0);
    script = ScriptInstance(rdram, alloc(ScriptInstance::kSize));
    clear(script.address(), ScriptInstance::kSize);
    script.ownerActorId() = kOwnActor;
    script.argPointer() = alloc(0x40);
  }

  // An actor of the test's own with one part in the enemy slot.
  BattleActor enemy(int32_t slot) {
    const BattleActor actor(rdram, alloc(BattleActor::kSize + ActorPartRecord::kSize));
    clear(actor.address(), BattleActor::kSize + ActorPartRecord::kSize);
    actor.id() = static_cast<int16_t>(0x200 + slot);
    actor.part_count() = 1;
    actor.first_part_ptr() = actor.address() + BattleActor::kSize;
    battle().enemy_actors(slot) = actor.address();
    return actor;
  }

  // The script's argument words.
  void args(std::initializer_list<int32_t> words) {
    addr_t at = script.argPointer();
    for (const int32_t word : words) {
      guest::store<int32_t>(rdram, at, word);
      at += 4;
    }
  }

  // A script function of the resident area called through the lookup.
  int32_t call(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script, initial);
  }
  // The initial call, then later calls until one does not answer 0 (at most `limit`); the
  // later calls made.
  int32_t later_calls_until_done(addr_t address, int32_t limit = 500) {
    if (call(address, true) != kScriptBlocked)
      return 0;
    for (int32_t n = 1; n <= limit; ++n) {
      if (call(address, false) != kScriptBlocked)
        return n;
    }
    return -1;
  }

  BattleActor own{nullptr, 0};
  ScriptInstance script{nullptr, 0};

 private:
  size_t section_;
};

}  // namespace game::area_testing
