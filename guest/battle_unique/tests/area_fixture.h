#pragma once

// The fixture of the battle areas' own functions: the battle script fixture (the battle
// code loaded, actors laid out by the test, scripts that call one function through the
// lookup and mark the step in which the next command ran) with one area brought in at
// its load address, an enemy in slot 0 as the own actor of a script whose argument
// words the test writes, the random draws answered from a queue, and recording
// stand-ins at the services that the areas' functions reach beyond their actors
// (effect spawns, each handing out an instance with a zeroed data block, and frees, the
// screen overlays, sprite image effects, status icons and target lists).

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "battle_native_fixture.h"
#include "battle_script_fixture.h"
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

namespace game::battle_testing {

// A spawn of the effect at Address: its argument words recorded, a fresh instance in v0.
template <addr_t Address>
void stand_in_spawn(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, Address);
  ctx->r2 = recomp::sign_extend32(make_effect(rdram));
}

// The halfword a shape spawned by the fixture's own stand-ins starts its data with, so
// that a clear of it shows.
inline constexpr int16_t kSpawnedDepthWord = 0x55;

template <addr_t Address>
void stand_in_spawn_marked(uint8_t* rdram, recomp_context* ctx) {
  stand_in_spawn<Address>(rdram, ctx);
  guest::store<int16_t>(rdram, EffectObject(rdram, static_cast<addr_t>(ctx->r2)).data(), kSpawnedDepthWord);
}

inline constexpr int32_t kOwnActor = 0x200;

class AreaTest : public BattleScriptTest {
 protected:
  AreaTest() = default;
  // The area made resident before each test, bound where its row or the copy tests bind
  // it (bring_in binds an area without a cartridge range of its own).
  explicit AreaTest(size_t section) : section_(section) {}

  // The areas whose rows give no cartridge range load where the battle code's range
  // begins past them: their test range is kept short of it.
  static constexpr uint32_t kUnboundAreaSize = 0x1000;

  void SetUp() override {
    BattleScriptTest::SetUp();
    queued_draws().clear();
    if (section_) {
      ASSERT_TRUE(guest::testing::make_bound_section_resident(*section_));
    }
    stand_in(effects::spawn_effect_85.address, stand_in_spawn_marked<effects::spawn_effect_85.address>);
    stand_in(effects::spawn_effect_5e.address, stand_in_spawn_marked<effects::spawn_effect_5e.address>);
    stand_in(call::free_effect_instance.address, record_only<call::free_effect_instance.address>);
    stand_in(call::screen_overlay_set_point.address, record_only<call::screen_overlay_set_point.address>);
    stand_in(call::screen_overlay_set_back.address, record_only<call::screen_overlay_set_back.address>);
    stand_in(call::npc_sprite_apply_imgfx.address, record_only<call::npc_sprite_apply_imgfx.address>);
    stand_in(call::status_icon_end_group_d.address, record_only<call::status_icon_end_group_d.address>);
    stand_in(call::build_target_list_current.address, record_only<call::build_target_list_current.address>);
    stand_in(call::random_number.address, guest::entry<&stand_in_random_number>);
    own = enemy(0);
    script = ScriptInstance(rdram, alloc(ScriptInstance::kSize));
    clear(script.address(), ScriptInstance::kSize);
    script.ownerActorId() = kOwnActor;
    script.argPointer() = alloc(0x40);
  }

  // Brings the area in at its load address, as the battle's load does.
  void bring_in(size_t section) {
    const auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(section));
    if (range.rom_address == kNoRomAddress) {
      ASSERT_TRUE(recomp::overlays::bind_section_rom(
          section, guest::testing::kCopyTestRom + static_cast<uint32_t>(section) * guest::testing::kCopyTestSectionSize,
          kUnboundAreaSize));
    }
    ASSERT_TRUE(guest::testing::make_bound_section_resident(section));
  }

  // The data block of an instance the stand-ins handed out.
  uint32_t data_word(addr_t instance, uint32_t offset) {
    return guest::load<uint32_t>(rdram, EffectObject(rdram, instance).data() + offset);
  }
  float data_float(addr_t instance, uint32_t offset) {
    return guest::load<float>(rdram, EffectObject(rdram, instance).data() + offset);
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
  std::optional<size_t> section_;
};

}  // namespace game::battle_testing
