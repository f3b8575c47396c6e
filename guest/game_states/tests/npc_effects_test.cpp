// What NPCs show besides their sprite: decorations, their own image effect and the
// effects they kick up from the ground.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "calls/hud_sprites.h"
#include "effects_maps_testing/collision_fixture.h"
#include "game_states/npc_decorations.h"
#include "game_states/npc_imgfx.h"
#include "game_states/npc_surface_fx.h"
#include "npc_fixture.h"

namespace game::npc_testing {
namespace npc_effects_test {
namespace {

// Runs decorations and image effects on one NPC at (10, 20, 30). Attaching a decoration only notes
// its kind; the updates that follow spawn the effect and then move it along.
class NpcEffects : public NpcTest {
 protected:
  void SetUp() override {
    NpcTest::SetUp();
    npc = make_npc(0, 10.0f, 20.0f, 30.0f);
  }
  // Holds all calls since the last clear, oldest first. The returned copy does not grow with later
  // calls.
  std::vector<RecordedCall> imgfx() { return calls_to(call::npc_sprite_apply_imgfx_simple.address); }
  // Follows the slot's stored instance to the effect's data. The slot must have been updated at
  // least once since it was attached, or there is no effect to follow.
  addr_t effect_data(int32_t slot) { return EffectObject(rdram, npc.decoration_effect(slot)).data(); }
  float data_float(int32_t slot, uint32_t offset) { return guest::load<float>(rdram, effect_data(slot) + offset); }
  // A null handle until SetUp puts a real NPC in its place.
  NpcRecord npc{nullptr, 0};
};

TEST_F(NpcEffects, ABodyEffectFollowsAndIsSizedByTheNpcAndEndsByItself) {
  data::decoration_body_size_factor(rdram) = 0.5;
  npc.scale().x() = 2.0f;
  npc.drawn_yaw() = 123.0f;
  npc_attach_decoration(rdram, npc, 0, kDecorationBodyEffect);
  npc_update_decorations(rdram, npc);
  const auto spawns = effect_calls();
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0].effect_id, 0x3B);
  EXPECT_EQ(spawns[0].arg(0), 2);
  EXPECT_EQ(spawns[0].farg(1), 10.0f);
  EXPECT_EQ(spawns[0].farg(4), 1.0f);
  // The last argument is the address of the NPC's slot, through which the spawned effect's
  // instance reaches the NPC.
  EXPECT_EQ(spawns[0].word[5], npc.decoration_effect(0).address());
  EXPECT_EQ(data_float(0, 0x08), 20.0f) << "placed in the same call";
  EXPECT_EQ(data_float(0, 0x1C), 32.0f);  // 32 × 2 × 0.5
  EXPECT_EQ(data_float(0, 0x20), 32.0f);  // 64 × 1 × 0.5
  EXPECT_EQ(data_float(0, 0x64), 123.0f);
  // A second update has to carry the existing effect to the new position without spawning another,
  // hence the spawn count that stays at one.
  npc.pos().x() = 11.0f;
  npc_update_decorations(rdram, npc);
  EXPECT_EQ(data_float(0, 0x04), 11.0f);
  EXPECT_EQ(effect_calls().size(), 1u);
  // Read before detaching, so that the instance table can be compared with it afterwards.
  const addr_t instance = npc.decoration_effect(0);
  npc_detach_decoration(rdram, npc, 0);
  EXPECT_EQ(guest::load<int32_t>(rdram, effect_data(0) + 0x2C), 5) << "its time left: six more frames";
  EXPECT_EQ(data::effect_instances(rdram, 0), instance) << "not freed at once";
  EXPECT_EQ(npc.decoration_kind(0), kDecorationNone);
}

TEST_F(NpcEffects, HeadBurstsEveryTwelveUpdatesLeanAwayFromTheFacedSide) {
  npc_attach_decoration(rdram, npc, 1, kDecorationHeadBursts);
  // Bursts come on updates 1, 13 and 25, so this loop ends right on the third. The next twelve, 26
  // to 37, hold exactly one more, made after the facing has changed.
  for (int i = 0; i < 25; ++i)
    npc_update_decorations(rdram, npc);
  npc.facing_target() = 180;
  for (int i = 0; i < 12; ++i)
    npc_update_decorations(rdram, npc);
  const auto spawns = effect_calls();
  ASSERT_EQ(spawns.size(), 4u) << "updates 1, 13, 25 and 37";
  for (size_t i = 0; i < spawns.size(); ++i) {
    EXPECT_EQ(spawns[i].effect_id, 0x28);
    // The NPC's y of 20 plus 64.
    EXPECT_EQ(spawns[i].farg(2), 84.0f) << "above the head";
    EXPECT_EQ(spawns[i].farg(4), 5.0f);
    EXPECT_EQ(spawns[i].farg(5), i < 3 ? -45.0f : 45.0f);
    EXPECT_EQ(spawns[i].arg(6), 20);
  }
}

TEST_F(NpcEffects, AttachingAgainFreesTheOldHeadEffectBeforeTheNextSpawn) {
  npc_attach_decoration(rdram, npc, 1, kDecorationHeadEffect);
  npc_update_decorations(rdram, npc);
  const addr_t first = npc.decoration_effect(1);
  ASSERT_EQ(data::effect_instances(rdram, 0), first);
  // With y at 0 the effect must come down to 64, which shows that its height is followed on every
  // update and not only set at the spawn.
  npc.pos().y() = 0.0f;
  npc_update_decorations(rdram, npc);
  EXPECT_EQ(data_float(1, 0x08), 64.0f) << "kept above the head";
  npc_attach_decoration(rdram, npc, 1, kDecorationHeadEffect);
  // The detached instance leaves the table at once, unlike the body effect, which runs out its
  // time.
  EXPECT_EQ(data::effect_instances(rdram, 0), 0u) << "freed";
  EXPECT_EQ(effect_calls().size(), 1u) << "the new one comes with the next update";
  npc_update_decorations(rdram, npc);
  EXPECT_EQ(effect_calls().size(), 2u);
  // Detached before its first update, a slot has nothing to free.
  npc_attach_decoration(rdram, npc, 0, kDecorationHeadEffect);
  // No update ran in between, so no effect exists yet; only the kind has to be cleared.
  npc_detach_decoration(rdram, npc, 0);
  EXPECT_EQ(npc.decoration_kind(0), kDecorationNone);
}

TEST_F(NpcEffects, OrbWavesSitAtMidHeight) {
  // Four different factors, so that a swapped index changes the expected sizes. The first two size
  // the wave when it spawns.
  const double k[] = {1.5, 0.25, 2.0, 0.5};
  for (int i = 0; i < 4; ++i)
    data::decoration_orb_wave_factor(rdram, i) = k[i];
  npc.scale().x() = 2.0f;
  npc_attach_decoration(rdram, npc, 0, kDecorationOrbWave);
  npc_attach_decoration(rdram, npc, 1, kDecorationOrbWaveBack);
  npc_update_decorations(rdram, npc);
  const auto spawns = effect_calls();
  ASSERT_EQ(spawns.size(), 2u);
  // At the spawn the height leaves the NPC's scale out: 20 + 64 / 2 = 52. The next update counts
  // the scale of 2 and moves the wave up to 84.
  EXPECT_EQ(spawns[0].farg(2), 52.0f);
  EXPECT_EQ(spawns[0].farg(4), 3.25f);  // 2 × 1.5 + 0.25
  EXPECT_EQ(spawns[0].arg(5), -1) << "until freed";
  // The back wave stands 5 behind the NPC's z of 30. Its size and height ignore the scale, and the
  // update below leaves it at the same place.
  EXPECT_EQ(spawns[1].farg(3), 25.0f);
  EXPECT_EQ(spawns[1].farg(4), 1.0f);
  EXPECT_EQ(spawns[1].arg(5), 0);
  npc_update_decorations(rdram, npc);
  EXPECT_EQ(data_float(0, 0x08), 84.0f);  // y + 2 × 64 × 0.5
  // The last two factors serve here: 2 × 2.0 + 0.5 = 4.5.
  EXPECT_EQ(data_float(0, 0x30), 4.5f);
  EXPECT_EQ(data_float(1, 0x08), 52.0f);
  EXPECT_EQ(data_float(1, 0x0C), 25.0f);
  // Deleting the NPC frees both waves.
  delete_npc(rdram, npc);
  for (int i = 0; i < kEffectInstances; ++i)
    EXPECT_EQ(data::effect_instances(rdram, i), 0u);
}

TEST_F(NpcEffects, TheRainbowCyclesTwentyColoursSevenDegreesAFrame) {
  // A start close to 360 makes the very first step of 7 wrap.
  npc.decoration_timer(0) = 357;  // the phase is not cleared by attaching
  npc_attach_decoration(rdram, npc, 0, kDecorationRainbow);
  npc_update_decorations(rdram, npc);
  EXPECT_EQ(npc.decoration_timer(0), 4) << "357 + 7 wraps to 4";
  const auto calls = imgfx();
  // One call sets up the colour table and twenty fill it, one for each colour.
  ASSERT_EQ(calls.size(), 21u);
  EXPECT_EQ(calls[0].arg(1), 17);
  EXPECT_EQ(calls[0].arg(2), 20);
  EXPECT_EQ(calls[0].arg(5), 255);
  // Maps a sine to 0 to 160, cut to a whole number. At 4 degrees it gives (0.0698 + 1) × 80 = 85.
  const auto channel = [](int degrees) {
    return static_cast<uint32_t>((std::sin(degrees * std::numbers::pi / 180.0) + 1.0) * 80.0);
  };
  for (int i = 0; i < 20; ++i) {
    // Neighbouring colours lie 25 degrees apart, starting from the phase after its step, 4 and not
    // 357.
    const int at = 4 + 25 * i;
    const uint32_t colour = calls[1 + i].word[3];
    EXPECT_EQ(calls[1 + i].arg(1), 12);
    EXPECT_EQ(calls[1 + i].arg(2), i);
    // The three upper bytes follow the same wave 45 degrees apart. A difference of one is allowed,
    // as a slightly different sine can fall on the other side of a whole number when cut.
    EXPECT_NEAR(colour >> 24, channel(at), 1);
    EXPECT_NEAR((colour >> 16) & 0xFF, channel(at + 45), 1);
    EXPECT_NEAR((colour >> 8) & 0xFF, channel(at + 90), 1);
    EXPECT_EQ(colour & 0xFF, 255u);
  }
  // Re-armed after a new sprite, it sets its colour table up again.
  recorded_calls().clear();
  // Without this, the test could not tell the set-up call of the first update from one made anew,
  // so the record is cleared first and the first call after it must be the set-up again.
  npc_rearm_decoration(rdram, npc, 0);
  npc_update_decorations(rdram, npc);
  EXPECT_EQ(imgfx()[0].arg(1), 17);
}

TEST_F(NpcEffects, KindBytesOutsideTheKindsAreSkippedAndClearedOnRemoval) {
  // One value above the kinds and one below, the latter negative because the byte is signed.
  for (const int8_t kind : {int8_t{7}, int8_t{-1}}) {
    npc.decoration_kind(0) = kind;
    npc_update_decorations(rdram, npc);
    npc_remove_decoration_impl(rdram, npc, 0);
    EXPECT_EQ(npc.decoration_kind(0), 0);
  }
  // Neither the updates nor the removals may reach an effect or the sprite.
  EXPECT_TRUE(recorded_calls().empty());
}

TEST_F(NpcEffects, TheImageEffectTableOfKinds) {
  struct Case {
    int32_t kind;
    // Kinds whose last argument comes from a parameter (7, 8, 13 and 16) end in mode 22, those
    // with a fixed one in 13. Kind 1 and the kinds without an effect leave the mode alone.
    int8_t mode_after;  // from 40
    int32_t effect;     // -1: no call after the clearing one
    // The parameters 11, 22, 33 and 44 all differ, so each entry shows which one was passed on or
    // which constant took its place. Kind 16 reuses effect 15, with its second parameter where
    // kind 15 passes 255.
    std::array<int32_t, 4> args;
  } cases[] = {
      {0, 13, 0, {0, 0, 0, 0}},
      {1, 40, 1, {0, 0, 0, 0}},
      {3, 13, 3, {0, 0, 0, 0}},
      {4, 13, 4, {11, 22, 33, 0}},
      {6, 13, 6, {11, 22, 33, 255}},
      {7, 22, 7, {255, 255, 255, 11}},
      {8, 22, 8, {11, 22, 33, 44}},
      {9, 13, 9, {11, 22, 33, 255}},
      {11, 40, -1, {}},
      {12, 40, -1, {}},
      {13, 22, 13, {11, 22, 33, 44}},
      {14, 13, 14, {11, 22, 33, 255}},
      {15, 13, 15, {11, 255, 0, 255}},
      {16, 22, 15, {11, 22, 0, 22}},
      {17, 40, -1, {}},
      {-1, 40, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Set again for every case, since 40 is a value no effect assigns and so shows an untouched
    // mode.
    npc.render_mode() = 40;
    recorded_calls().clear();
    npc_set_imgfx_params(rdram, npc, c.kind, 11, 22, 33, 44, 0x123);
    const auto calls = imgfx();
    // Every change starts by clearing the old effect, even when the new kind has none of its own.
    ASSERT_EQ(calls.size(), c.effect < 0 ? 1u : 2u);
    for (int w = 1; w < 7; ++w)
      EXPECT_EQ(calls[0].word[w], 0u) << "the clearing call";
    EXPECT_EQ(npc.render_mode(), c.mode_after);
    if (c.effect >= 0) {
      EXPECT_EQ(calls[1].arg(0), npc.sprite_instance());
      EXPECT_EQ(calls[1].arg(1), c.effect);
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(calls[1].arg(2 + i), c.args[i]) << i;
      EXPECT_EQ(calls[1].arg(6), 0x123);
    }
  }
  // The last case was kind -1: it is stored along with its parameters although nothing was
  // applied.
  EXPECT_EQ(npc.imgfx_kind(), -1);
  EXPECT_EQ(npc.imgfx_param(3), 44);
  // Applying twice gives the same calls as once.
  npc_set_imgfx_params(rdram, npc, 7, 100, 0, 0, 0, 0);
  recorded_calls().clear();
  npc_imgfx_update(rdram, npc);
  const auto once = imgfx();
  npc_imgfx_update(rdram, npc);
  const auto twice = imgfx();
  // The record was not cleared in between, so the second copy holds both rounds. Its second half
  // must match its first word for word.
  ASSERT_EQ(twice.size(), 2 * once.size());
  for (size_t i = 0; i < once.size(); ++i)
    EXPECT_EQ(twice[once.size() + i].word, once[i].word);
}

// Gives the NPC a set of floors with different surfaces. The counters behind these effects are
// global, so a test has to start them from known values.
class SurfaceEffects : public NpcTest {
 protected:
  void SetUp() override {
    NpcTest::SetUp();
    // The fixture object ends with SetUp, but the floors it builds lie in guest memory and stay
    // for the test.
    CollisionFixture world(rdram, alloc(0x4000));
    // The collider ids go into floors in this order, which on() relies on.
    for (uint32_t surface : {0u, 1u, 2u, 6u, 7u, 8u, 9u, 0x10001u})
      floors.push_back(world.add_floor(-10, -10, 10, 10, 0.0f, surface));
    world.install();
    npc = make_npc(0, 0.0f, 0.0f, 0.0f);
    // The effects are placed by this width: a fifth of 20 is 4, a whole one 20.
    npc.collision_diameter() = 20;
    // Chosen so that the first step of 35 degrees passes 360.
    data::surface_fx_dust_angle(rdram) = 350.0f;
    data::surface_fx_dust_counter(rdram) = 0;
  }
  void on(uint32_t surface) {
    // Must list the same surfaces in the same order as SetUp, because the position here picks the
    // collider. A surface that is not listed leaves the NPC on its former floor.
    const uint32_t surfaces[] = {0, 1, 2, 6, 7, 8, 9, 0x10001};
    for (size_t i = 0; i < std::size(surfaces); ++i) {
      if (surfaces[i] == surface)
        npc.floor_collider() = static_cast<int16_t>(floors[i]);
    }
  }
  std::vector<int32_t> floors;
  NpcRecord npc{nullptr, 0};
};

TEST_F(SurfaceEffects, OnlyAMovingDrawnNpcThatRaisesThemSpawnsAny) {
  on(2);
  // Each pair breaks one condition and keeps the others: not drawn, without the flags that
  // creation gives, and standing still.
  for (const auto& [flags, speed] : {std::pair{kNpcCreationFlags | kNpcNotDrawn, 4.0f}, std::pair{kNpcInUse, 4.0f},
                                     std::pair{kNpcCreationFlags, 0.0f}}) {
    npc.flags() = flags;
    npc.move_speed() = speed;
    npc_surface_spawn_fx(rdram, npc, kSurfaceFxBurst);
  }
  EXPECT_TRUE(effect_calls().empty());
}

TEST_F(SurfaceEffects, OrdinaryGroundRaisesDustOnEveryFifthStepAndBurstsTurning) {
  // 0x10001 shares its low bits with surface 1, which has an effect of its own, yet it raises
  // ordinary dust: the upper bits count as well.
  for (const uint32_t surface : {2u, 0x10001u}) {
    SCOPED_TRACE(surface);
    recorded_calls().clear();
    on(surface);
    npc.yaw() = 90.0f;
    // Ten calls are two full rounds of the counter, so the second surface starts from the same
    // count as the first.
    for (int i = 0; i < 10; ++i)
      npc_surface_spawn_fx(rdram, npc, kSurfaceFxWalking);
    const auto dust = effect_calls();
    ASSERT_EQ(dust.size(), 2u) << "the fifth and the tenth call";
    EXPECT_EQ(dust[0].effect_id, 0x07);
    // Behind an NPC heading +x: toward -x, a fifth of its width away.
    EXPECT_NEAR(dust[0].farg(1), -4.0f, 1e-2);
    EXPECT_NEAR(dust[0].farg(3), 0.0f, 1e-2);
    EXPECT_EQ(dust[0].farg(2), 1.5f);
    EXPECT_NEAR(dust[0].farg(4), -1.0f, 1e-3);
    npc_surface_spawn_fx(rdram, npc, kSurfaceFxAlways);
    EXPECT_EQ(effect_calls().size(), 2u) << "mode 0 raises no dust";
  }
  recorded_calls().clear();
  npc_surface_spawn_fx(rdram, npc, kSurfaceFxBurst);
  npc_surface_spawn_fx(rdram, npc, kSurfaceFxBurst);
  const auto bursts = effect_calls();
  ASSERT_EQ(bursts.size(), 2u);
  EXPECT_EQ(bursts[0].effect_id, 0x06);
  // The angle is used first and advanced afterwards: 350 for this burst, then 350 + 35 = 385,
  // which becomes 25.
  EXPECT_EQ(bursts[0].farg(4), 350.0f);
  EXPECT_EQ(bursts[1].farg(4), 25.0f) << "35 degrees on, modulo 360";
}

TEST_F(SurfaceEffects, TheOneSpecialRoomRaisesItsOwnEffect) {
  // The floor is ordinary ground, so the change of effect comes from the area and room alone.
  status.area() = 5;
  status.room() = 2;
  on(2);
  npc_surface_spawn_fx(rdram, npc, kSurfaceFxBurst);
  // Walking here keeps to the rhythm of dust, one effect in five calls, while the burst comes at
  // once.
  for (int i = 0; i < 5; ++i)
    npc_surface_spawn_fx(rdram, npc, kSurfaceFxWalking);
  const auto calls = effect_calls();
  ASSERT_EQ(calls.size(), 2u);
  for (const RecordedCall& c : calls) {
    EXPECT_EQ(c.effect_id, 0x72);
    EXPECT_EQ(c.arg(0), 3);
    EXPECT_EQ(c.arg(7), 5);
    EXPECT_EQ(c.arg(8), 30);
  }
  EXPECT_EQ(calls[0].farg(4), 13.0f);
  EXPECT_EQ(calls[1].farg(4), 5.0f);
  // The yaw itself, not the back direction, with the back direction's signs: a whole
  // width toward +z for heading 0.
  EXPECT_NEAR(calls[1].farg(3), 20.0f, 1e-2);
}

TEST_F(SurfaceEffects, SurfaceSevenSplashesOnEveryCallAndBurstsFive) {
  on(7);
  // No counter holds this surface back: both calls spawn, whatever their mode.
  npc_surface_spawn_fx(rdram, npc, kSurfaceFxWalking);
  npc_surface_spawn_fx(rdram, npc, kSurfaceFxAlways);
  EXPECT_EQ(effect_calls().size(), 2u);
  recorded_calls().clear();
  npc_surface_spawn_fx(rdram, npc, kSurfaceFxBurst);
  const auto burst = effect_calls();
  ASSERT_EQ(burst.size(), 5u);
  EXPECT_EQ(burst[0].effect_id, 0x0A);
  EXPECT_EQ(burst[0].farg(1), 9.0f);
  // One effect of the first kind is followed by four of the second.
  for (int k = 1; k < 5; ++k)
    EXPECT_EQ(burst[k].effect_id, 0x0B);
}

TEST_F(SurfaceEffects, SurfaceSixNeedsFiveCallsBeforeItsBurst) {
  on(6);
  data::surface_fx_6_readiness(rdram) = 0;
  data::surface_fx_6_counter(rdram) = 0;
  // A burst asked for too early spawns nothing but still counts as the first of the five calls.
  npc_surface_spawn_fx(rdram, npc, kSurfaceFxBurst);
  EXPECT_EQ(data::surface_fx_6_readiness(rdram), 1);
  // These bring the count to five, and every second one spawns, which makes two effects.
  for (int i = 0; i < 4; ++i)
    npc_surface_spawn_fx(rdram, npc, kSurfaceFxWalking);
  const auto walk = effect_calls();
  ASSERT_EQ(walk.size(), 2u) << "every second call";
  EXPECT_EQ(walk[0].effect_id, 0x09);
  EXPECT_EQ(walk[0].farg(5), 0.0f);
  EXPECT_EQ(walk[1].farg(5), 1.0f) << "the alternation";
  recorded_calls().clear();
  npc_surface_spawn_fx(rdram, npc, kSurfaceFxBurst);
  ASSERT_EQ(effect_calls().size(), 1u);
  EXPECT_EQ(effect_calls()[0].effect_id, 0x08);
  // The burst uses the readiness up, so the next one needs five calls again.
  EXPECT_EQ(data::surface_fx_6_readiness(rdram), 0);
}

TEST_F(SurfaceEffects, SurfacesEightNineAndOne) {
  for (const auto& [surface, effect] : {std::pair{8u, 0x0C}, std::pair{9u, 0x2C}, std::pair{1u, 0x23}}) {
    SCOPED_TRACE(surface);
    recorded_calls().clear();
    on(surface);
    // All three surfaces spawn on the fifth call and, unlike ordinary ground, in this mode too.
    for (int i = 0; i < 5; ++i)
      npc_surface_spawn_fx(rdram, npc, kSurfaceFxAlways);
    ASSERT_EQ(effect_calls().size(), 1u);
    EXPECT_EQ(effect_calls()[0].effect_id, effect);
  }
  // The record still holds the last surface of the loop, surface 1, whose effect lies on the
  // ground.
  EXPECT_EQ(effect_calls()[0].farg(2), 0.0f);
  recorded_calls().clear();
  on(9);
  for (int i = 0; i < 5; ++i)
    npc_surface_spawn_fx(rdram, npc, kSurfaceFxWalking);
  EXPECT_EQ(effect_calls()[0].farg(2), 40.0f) << "a fixed height";
  // While a partner ability of kind 8 is in use, surface 8 raises nothing.
  guest::store<uint8_t>(rdram, 0x8010EBB0, 1);
  guest::store<uint8_t>(rdram, 0x8010EBB3, 8);
  recorded_calls().clear();
  on(8);
  // Twice the calls that raised an effect above, so the silence cannot come from a counter caught
  // halfway.
  for (int i = 0; i < 10; ++i)
    npc_surface_spawn_fx(rdram, npc, kSurfaceFxWalking);
  EXPECT_TRUE(effect_calls().empty());
}

TEST_F(SurfaceEffects, TwoNpcsShareTheWalkCounter) {
  on(2);
  const NpcRecord other = make_npc(0, 0.0f, 0.0f, 0.0f);
  other.floor_collider() = npc.floor_collider();
  // The NPCs take turns, three calls for one and two for the other. Neither reaches five alone, so
  // the single effect shows that both advance one count.
  for (int i = 0; i < 5; ++i)
    npc_surface_spawn_fx(rdram, i % 2 == 0 ? npc : other, kSurfaceFxWalking);
  EXPECT_EQ(effect_calls().size(), 1u);
}

}  // namespace
}  // namespace npc_effects_test
}  // namespace game::npc_testing
