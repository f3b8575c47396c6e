// Glimmer: the glow it carries, and its ability frame by frame: the wait for a free
// player, the approach, the place beside the player against a model of its formula, and
// the ends by button, by a second use and by a hit.

#include <cmath>
#include <numbers>

#include "game_data/effects.h"
#include "game_data/game_status.h"
#include "partner_fixture.h"
#include "partners/glimmer.h"
#include "player_data/partner_npc.h"

namespace game::partner_testing {
namespace glimmer_test {
namespace {

// Entry addresses within the Glimmer section. The tests start kUpdate and kUseAbility as script
// functions, the glow and init functions with the NPC, and kPlaceBeside directly.
constexpr addr_t kSpawnGlow = 0x802BD100, kEndGlow = 0x802BD180, kSetGlowMode = 0x802BD1AC, kInit = 0x802BD23C,
                 kUpdate = 0x802BD2B4, kUseAbility = 0x802BD754, kPlaceBeside = 0x802BE070;
// Guest memory for the objects the overlay is handed: the glow effect, its data block and the
// whirl record.
constexpr addr_t kGlow = 0x80670000, kGlowData = 0x80670100, kWhirlRecord = 0x80650000;

// Builds a room with Glimmer initialised, a prepared glow object, and the partner 30 units to the
// -x side of a player who faces +x.
class Glimmer : public PartnerRoom {
 protected:
  void SetUp() override {
    PartnerRoom::SetUp();
    load_section(kGlimmerSection);
    // This pointer word is part of the overlay's own data, so it is written after the section is
    // loaded.
    guest::store<uint32_t>(rdram, data::glimmer_whirl_record.address, kWhirlRecord);
    data::glimmer_glow_moving(rdram) = 0;
    for (int i = 0; i < 8; ++i)
      data::glimmer_glow_amplitudes(rdram, i) = 4 * i + 3;  // mode 1: 7, halved 3.5
    for (addr_t a = 0; a < 0x200; a += 4)
      guest::store<uint32_t>(rdram, kGlowData + a, 0);
    const EffectObject glow(rdram, kGlow);
    glow.part_count() = 4;
    glow.data() = kGlowData;
    // The stub hands back the prepared object instead of spawning one, so whatever the overlay
    // writes to its glow can be read at kGlowData.
    results()[effects::spawn_effect_73.address] = [](recomp_context*) { return kGlow; };
    run_npc_function(kInit);
    data::partner_npc(rdram) = kNpc;
    npc().pos().set(-30.0f, 0.0f, 0.0f);
    player().facing_heading() = 90.0f;
    player().collision_width() = 20;
    player().walk_speed() = 2.0f;
    player().run_speed() = 4.0f;
  }
  // Runs one frame of the ability, moving the step counter on beforehand. `first` marks the call
  // that starts the script function; later calls carry on from the stored state.
  int32_t frame(bool first = false) {
    game_status(rdram).step_counter() += 1;
    return run_script_function(kUseAbility, first);
  }
};

// Where the partner stands beside the player, worked out from the place's rule.
void expect_beside(PlayerRecord player, NpcRecord npc, float camera_yaw) {
  const float facing = player.sprite_rotation();
  const bool back = (player.sprite_anim() & 0x1000000u) != 0;
  // The side is +5 when the facing half and the back bit agree, otherwise -5. Facing 300 with the
  // back bit gives +5, facing 0 without it gives -5, and facing 180 without it gives +5.
  const float side = (facing < 90.0f || facing > 270.0f) == back ? 5.0f : -5.0f;
  // With camera yaw 0, facing 0 and side -5 the angle is 265 degrees. A width of 20 gives a reach
  // of 12, so the partner stands about 11.95 toward -x and 1.05 toward +z from the player.
  const double r = (camera_yaw + 270.0f - facing + side) * 2.0 * std::numbers::pi / 360.0;
  const double reach = player.collision_width() * 0.6;
  EXPECT_NEAR(npc.pos().x(), player.pos_x() + std::sin(r) * reach, 0.05) << facing << " " << back;
  EXPECT_NEAR(npc.pos().z(), player.pos_z() - std::cos(r) * reach, 0.05) << facing << " " << back;
  EXPECT_EQ(npc.pos().y(), player.pos_y() + 5.0f);
  EXPECT_EQ(npc.yaw(), player.facing_heading());
}

TEST_F(Glimmer, TheGlowIsSpawnedOnceShapedByModeAndEnded) {
  npc().flags() = kNpcNotDrawn;
  run_npc_function(kSpawnGlow);
  EXPECT_TRUE(calls().empty()) << "no glow for a hidden partner";
  npc().flags() = 0;
  npc().pos().set(1.0f, 2.0f, 3.0f);
  // The second spawn finds the glow already held and must not create another.
  run_npc_function(kSpawnGlow);
  run_npc_function(kSpawnGlow);
  ASSERT_EQ(count_calls(effects::spawn_effect_73.address), 1u);
  EXPECT_EQ(std::bit_cast<float>(calls()[0].a2), 15.0f) << "13 above the partner";
  EXPECT_EQ(data::glimmer_glow(rdram), kGlow);
  // The mode picks the amplitude: 7 for mode 1 and 11 for mode 2. Halved, these are 3.5 and 5.5,
  // and they show as -4 and -6 in segment 1. Segment 2 moves only when the effect has four parts.
  for (const auto& [parts, mode, offsets] :
       {std::tuple{4, 1, std::vector<int32_t>{0, -4, -1, 0}}, std::tuple{3, 1, std::vector<int32_t>{0, -4, 0, 0}},
        std::tuple{4, 2, std::vector<int32_t>{0, -6, -1, 0}}}) {
    EffectObject(rdram, kGlow).part_count() = parts;
    // The offsets are cleared so that a value left by the previous round can't pass for a new one.
    for (int i = 0; i < 4; ++i)
      GlimmerGlowData(rdram, kGlowData).segment_offset(i) = 0;
    // The mode is the function's first argument, which is passed in r4.
    ctx.r4 = static_cast<uint64_t>(mode);
    run(kSetGlowMode);
    EXPECT_EQ(GlimmerGlowData(rdram, kGlowData).mode(), mode);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(GlimmerGlowData(rdram, kGlowData).segment_offset(i), offsets[static_cast<size_t>(i)])
          << parts << " parts, mode " << mode << ", segment " << i;
  }
  run(kEndGlow);
  EXPECT_EQ(data::glimmer_glow(rdram), 0u);
  // Ending sets a request in the effect's data and drops the overlay's pointer to it; the two go
  // together.
  EXPECT_EQ(GlimmerGlowData(rdram, kGlowData).end_request(), 1);
  run(kEndGlow);  // nothing to end
  ctx.r4 = 1;
  run(kSetGlowMode);  // nor to shape
}

TEST_F(Glimmer, UpdateCarriesTheGlowAndShapesItWhileMoving) {
  npc().pos().set(4.0f, 0.0f, -2.0f);
  // The first update spawns the glow by itself, 13 above the partner.
  run_script_function(kUpdate, true);
  EXPECT_EQ(data::glimmer_glow(rdram), kGlow);
  EXPECT_EQ(GlimmerGlowData(rdram, kGlowData).pos().y(), 13.0f);
  EXPECT_EQ(GlimmerGlowData(rdram, kGlowData).pos().x(), 4.0f);
  // A nonzero move speed switches the glow to mode 1 and raises the moving flag; speed 0 lowers
  // the flag and changes the animation back.
  npc().move_speed() = 2.0f;
  npc().pos().x() = 10.0f;
  run_script_function(kUpdate, false);
  EXPECT_EQ(data::glimmer_glow_moving(rdram), 1);
  EXPECT_EQ(npc().animation(), 0x60003u);
  EXPECT_EQ(GlimmerGlowData(rdram, kGlowData).mode(), 1);
  EXPECT_EQ(GlimmerGlowData(rdram, kGlowData).pos().x(), 10.0f);
  npc().move_speed() = 0.0f;
  run_script_function(kUpdate, false);
  EXPECT_EQ(data::glimmer_glow_moving(rdram), 0);
  EXPECT_EQ(npc().animation(), 0x60001u);
  // Three updates have run, so this partner's frame counter stands at 3.
  EXPECT_EQ(player_stats(rdram).partner_field_frames(6), 3);
  // Waiting to resume after a battle, it does nothing.
  partner_action(rdram).ability_sub_flag() = 1;
  calls().clear();
  run_script_function(kUpdate, false);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(player_stats(rdram).partner_field_frames(6), 3);
}

TEST_F(Glimmer, TheAbilityTakesItsPlaceBesideThePlayerUntilTheButton) {
  std::vector<int32_t> states;
  // Fourteen frames cover the whole way: four of waiting in state 41, one in 20, eight in 21 for
  // the approach, and state 1 once the partner is beside the player.
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(frame(i == 0), 0) << i;
    states.push_back(data::glimmer_ability_state(rdram));
    if (i == 5) {  // the take-position frame: the target 15 ahead of the player, 5 up
      EXPECT_NEAR(npc().target().x(), 15.0f, 0.05);
      EXPECT_EQ(npc().target().y(), 5.0f);
    }
  }
  EXPECT_EQ(states, (std::vector<int32_t>{41, 41, 41, 41, 20, 21, 21, 21, 21, 21, 21, 21, 21, 1}));
  EXPECT_NEAR(npc().pos().x(), 15.0f, 0.05) << "the approach ends on the target";
  // The two low bits of flags2 are held for as long as the ability is on; each ending below must
  // clear them.
  EXPECT_EQ(player().flags2() & 3u, 3u);
  EXPECT_EQ(partner_action(rdram).partner_ability_id(), 6);
  // Beside: placed every frame, for any facing; the button ends it after two frames.
  for (const auto& [facing, back] :
       {std::pair{0.0f, false}, std::pair{180.0f, false}, std::pair{300.0f, true}, std::pair{120.0f, true}}) {
    player().sprite_rotation() = facing;
    player().sprite_anim() = back ? 0x1000000u : 0u;
    // The player moves on each pass, so a partner left at its previous place would fail the check.
    player().pos_x() += 3.0f;
    EXPECT_EQ(frame(), 0);
    expect_beside(player(), npc(), 0.0f);
  }
  // The partner has been beside the player for more than two frames by now, so the button is
  // obeyed on the next frame.
  partner_action(rdram).pressed_buttons() = 0x4000;
  // Only the calls of the ending frame should be counted below.
  calls().clear();
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(player().flags2() & 3u, 0u);
  EXPECT_EQ(data::glimmer_ability_state(rdram), 20);
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0);
  ASSERT_FALSE(calls().empty());
  EXPECT_EQ(calls().back().address, call::player_change_action.address);
  EXPECT_EQ(calls().back().a0, 0u);
  EXPECT_EQ(count_calls(call::npc_set_palswap_mode.address), 1u);
}

TEST_F(Glimmer, ASecondUseOrAHitEndsItAndALockedPlayerIsRefused) {
  // A locked player refuses the ability at the start: it finishes with 2 and leaves flags2
  // untouched.
  player().input_lock_count() = 1;
  EXPECT_EQ(frame(true), 2);
  EXPECT_EQ(player().flags2(), 0u);
  player().input_lock_count() = 0;
  // On: a second use ends it at once, without the wait.
  player().flags2() = 3;
  partner_action(rdram).partner_ability_active() = 1;
  EXPECT_EQ(frame(true), 1);
  EXPECT_EQ(player().flags2() & 3u, 0u);
  EXPECT_EQ(calls().back().address, call::player_change_action.address);
  // A hit while beside ends it and leaves the player's action alone.
  data::glimmer_ability_state(rdram) = kGlimmerBeside;
  partner_action(rdram).partner_ability_active() = 1;
  // This player flag plays the part of the hit.
  player().flags() = 0x800;
  calls().clear();
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(count_calls(call::player_change_action.address), 0u);
}

TEST_F(Glimmer, ThePlayerUpdatePlacesThePartnerOnlyDuringTheAbility) {
  player().pos_x() = 50.0f;
  // With the ability off, the partner must stay at -30, where the set-up put it, even though the
  // player has moved to 50.
  run(kPlaceBeside);
  EXPECT_EQ(npc().pos().x(), -30.0f);
  partner_action(rdram).partner_ability_active() = 1;
  // The camera yaw enters the angle: 30 + 270 - 45 - 5 is 250 degrees when the sprite's back bit
  // is clear, which puts x near 38.7.
  cameras(rdram, 0).yaw() = 30.0f;
  player().sprite_rotation() = 45.0f;
  run(kPlaceBeside);
  expect_beside(player(), npc(), 30.0f);
}

TEST_F(Glimmer, ForceWalkBesideWalksThePlayerWithThePartnerAtItsSide) {
  constexpr addr_t kForceWalk = 0x802BDE88;
  // The script function looks up the partner by the id -4; the stub checks that id and returns the
  // fixture's NPC.
  results()[call::find_npc_by_id.address] = [](recomp_context* c) {
    EXPECT_EQ(static_cast<int32_t>(c->r4), -4);
    return kNpc;
  };
  // Local word 12 chooses the ending. When set, the glow is spawned and the ability is tried again
  // after the walk; when clear, the ability is stopped on the first call.
  for (const bool keep_on : {true, false}) {
    calls().clear();
    data::glimmer_glow(rdram) = 0;
    partner_action(rdram).partner_ability_active() = 0;
    script().localWords(1) = 0;  // toward (0, -40): straight to -z
    script().localWords(3) = -40;
    script().localWords(4) = 3;  // frames
    // The speed is a float kept in an integer word, so its bits are stored and not the number 1.
    script().localWords(5) = static_cast<int32_t>(std::bit_cast<uint32_t>(1.5f));
    script().localWords(12) = keep_on ? 1 : 0;
    EXPECT_EQ(run_script_function(kForceWalk, true), 0);
    EXPECT_EQ(player().facing_heading(), 0.0f);
    EXPECT_EQ(player().move_heading(), 0.0f);
    EXPECT_EQ(player().flags2() & 3u, 3u);
    EXPECT_EQ(game_status(rdram).steed_state(), 1);
    EXPECT_EQ(count_calls(call::player_force_move.address), 1u);
    for (const Call& c : calls())
      if (c.address == call::player_force_move.address) {
        EXPECT_EQ(c.a0, 3u);
      }
    EXPECT_EQ(data::glimmer_glow(rdram) != 0, keep_on);
    EXPECT_EQ(count_calls(call::partner_stop_ability.address), keep_on ? 0u : 1u);
    // The first call only starts the walk. The three later ones count 3 down to 0, so they return
    // 0, 0 and 2.
    EXPECT_EQ(run_script_function(kForceWalk, false), 0);
    expect_beside(player(), npc(), 0.0f);  // the first call placed it before the ability was on
    EXPECT_EQ(run_script_function(kForceWalk, false), 0);
    EXPECT_EQ(run_script_function(kForceWalk, false), 2) << "done once the frames are counted down";
    EXPECT_EQ(count_calls(call::partner_try_use_ability.address), keep_on ? 1u : 0u);
  }
}

}  // namespace
}  // namespace glimmer_test
}  // namespace game::partner_testing
