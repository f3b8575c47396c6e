#pragma once

// The fixture of the seventh partner overlay's tests: the overlay brought in as the
// partner's creation does, its initialised data written where the image keeps it, the
// partner and one enemy target laid out, and recording stand-ins at the HUD, camera,
// sound, popup, effect, event and random services the overlay calls. The random draws
// follow a fixed sequence that the tests' models repeat.

#include <cstdint>
#include <vector>

#include "battle_actors/actor_drawing.h"
#include "battle_partners/gust_move.h"
#include "battle_partners/partner7_boost.h"
#include "battle_partners/stick_aim.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/hud_sprites.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "partner_fixture.h"

namespace game::battle_testing {

inline constexpr int32_t kPartner7Overlay = 7;
inline constexpr int32_t kFirstHudId = 0x800 + 40;
inline constexpr int32_t kScreenCentreX = 160, kScreenCentreY = 120;
inline constexpr addr_t kMarkerScript = 0x80291111;

// The random sequence: draw k (from 0) of random_number(n) is (k * 7919 + 3) mod (n + 1).
struct RandomSequence {
  uint32_t draws = 0;
  std::vector<int32_t> ranges;
  int32_t next(int32_t n) {
    ranges.push_back(n);
    return static_cast<int32_t>((draws++ * 7919u + 3u) % static_cast<uint32_t>(n + 1));
  }
};
inline RandomSequence& partner7_random() {
  static RandomSequence sequence;
  return sequence;
}
inline void partner7_random_stand_in(uint8_t*, recomp_context* ctx) {
  ctx->r2 = partner7_random().next(static_cast<int32_t>(ctx->r4));
}

inline int32_t& partner7_next_hud_id() {
  static int32_t next = kFirstHudId;
  return next;
}
inline void partner7_hud_alloc(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::hud_element_alloc.address);
  ctx->r2 = partner7_next_hud_id()++;
}
// A point lands at (centre + x, centre - y), truncated.
inline void partner7_project(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::project_to_screen.address);
  const Recorded& c = recorded().back();
  guest::store<int32_t>(rdram, c.word[4], kScreenCentreX + static_cast<int32_t>(c.farg(1)));
  guest::store<int32_t>(rdram, c.word[5], kScreenCentreY - static_cast<int32_t>(c.farg(2)));
  guest::store<int32_t>(rdram, c.word[6], 0);
}
// An instance with a zeroed data block, in v0.
template <addr_t Address>
void partner7_spawn(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, Address);
  ctx->r2 = recomp::sign_extend32(make_effect(rdram));
}
// The growing effect keeps its size in data words +0x10 and +0x14 and its instance in the
// word it is given.
inline void partner7_spawn_34(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, effects::spawn_effect_34.address);
  const Recorded& c = recorded().back();
  const addr_t instance = make_effect(rdram);
  const FollowingEffectData data(rdram, EffectObject(rdram, instance).data());
  data.follow_scale() = c.farg(4);
  guest::store<float>(rdram, data.address() + 0x14, c.farg(4));
  guest::store<uint32_t>(rdram, c.word[5], instance);
  ctx->r2 = recomp::sign_extend32(instance);
}
// The streaks take nine argument words.
struct Streak {
  int32_t variant;
  float from_x, from_y, from_z, to_x, to_y, to_z, speed, size;
};
inline std::vector<Streak>& partner7_streaks() {
  static std::vector<Streak> streaks;
  return streaks;
}
inline void partner7_spawn_streak(uint8_t* rdram, recomp_context* ctx) {
  auto f = [&](int i) { return std::bit_cast<float>(guest::abi::read_word(rdram, ctx, i)); };
  partner7_streaks().push_back(
      {static_cast<int32_t>(guest::abi::read_word(rdram, ctx, 0)), f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8)});
}

// The tuning constants of the overlay's data as the tests set them.
struct Partner7Tuning {
  double speed_limit = 6.0, growth_step = 0.125, slow_streak = 0.375, force_decay = 4.0, wobble = 1.5;
};

class Partner7Test : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    partner7_random() = RandomSequence{};
    partner7_next_hud_id() = kFirstHudId;
    partner7_streaks().clear();
    stand_in(call::random_number.address, partner7_random_stand_in);
    stand_in(call::hud_element_alloc.address, partner7_hud_alloc);
    stand_in(call::hud_element_set_byte_44.address, record_only<call::hud_element_set_byte_44.address>);
    stand_in(call::hud_element_add_transform.address, record_only<call::hud_element_add_transform.address>);
    stand_in(call::hud_element_set_screen_pos.address, record_only<call::hud_element_set_screen_pos.address>);
    stand_in(call::hud_element_change_script.address, record_only<call::hud_element_change_script.address>);
    stand_in(call::hud_element_set_zoom.address, record_only<call::hud_element_set_zoom.address>);
    stand_in(call::hud_element_turn.address, record_only<call::hud_element_turn.address>);
    stand_in(call::hud_element_destroy.address, record_only<call::hud_element_destroy.address>);
    stand_in(call::sound_play_positional.address, record_only<call::sound_play_positional.address>);
    stand_in(call::sound_halt.address, record_only<call::sound_halt.address>);
    stand_in(call::btl_message_popup_set_time.address, record_only<call::btl_message_popup_set_time.address>);
    stand_in(call::free_effect_instance.address, record_only<call::free_effect_instance.address>);
    stand_in(call::send_event_to_actor.address, record_only<call::send_event_to_actor.address>);
    stand_in(effects::spawn_effect_64.address, record_only<effects::spawn_effect_64.address>);
    stand_in(call::project_to_screen.address, partner7_project);
    stand_in(effects::spawn_effect_34.address, partner7_spawn_34);
    stand_in(effects::spawn_effect_6e.address, partner7_spawn<effects::spawn_effect_6e.address>);
    stand_in(effects::spawn_effect_74.address, partner7_spawn_streak);
    const PartnerOverlay& o = kPartnerOverlays[kPartner7Overlay - 1];
    call::rom_read(rdram, o.rom_start, kPartnerOverlayAddress, o.rom_end - o.rom_start);
    write_tuning7(Partner7Tuning{});
    breath = GustBreathRecord(rdram, alloc(GustBreathRecord::kSize));
    clear(breath.address(), GustBreathRecord::kSize);
    data::partner7_breath_record(rdram) = breath.address();
    data::partner7_marker_scripts(rdram, 0) = kMarkerScript;
    partner_actor = add_actor(actor_id::kPartner, {0});
    const ActorBlueprint b = blueprint({.parts = {{.index = 0}}});
    partner_actor.blueprint_ptr() = b.address();
    partner_actor.position().set(-100.0f, 0.0f, -10.0f);
    player_actor = add_actor(actor_id::kPlayer, {0});
    player_actor.position().set(-130.0f, 0.0f, 0.0f);
    recorded().clear();
  }

  void write_tuning7(const Partner7Tuning& t) {
    tuning7 = t;
    data::partner7_cursor_speed_limit(rdram) = t.speed_limit;
    data::partner7_growth_step(rdram) = t.growth_step;
    data::partner7_slow_streak_size(rdram) = t.slow_streak;
    data::partner7_force_decay(rdram) = t.force_decay;
    data::partner7_wobble(rdram) = t.wobble;
  }

  // An enemy in `slot` with one part of index 1 and a blueprint of its own.
  BattleActor add_enemy(int32_t slot, uint8_t chance = 0, int8_t hp = 10, int8_t max_hp = 10) {
    const BattleActor e = add_actor(actor_id::enemy(slot), {1});
    const ActorBlueprint b = blueprint({.max_hp = static_cast<uint8_t>(max_hp), .parts = {{.index = 1}}});
    b.blow_away_chance() = chance;
    e.blueprint_ptr() = b.address();
    e.hp() = hp;
    e.max_hp() = max_hp;
    return e;
  }

  // Entry `j` of the partner's target list names `target`'s part 1.
  void target_entry(int32_t j, BattleActor target) {
    partner_actor.target(j).actor() = target.id();
    partner_actor.target(j).part_index() = 1;
  }

  std::vector<int32_t> arg_of(addr_t address, int i) {
    std::vector<int32_t> out;
    for (const Recorded& c : calls_to(address))
      out.push_back(c.arg(i));
    return out;
  }

  Partner7Tuning tuning7;
  GustBreathRecord breath{nullptr, 0};
  BattleActor partner_actor{nullptr, 0};
  BattleActor player_actor{nullptr, 0};
};

}  // namespace game::battle_testing
