// The hammer swing over the test room, frame by frame: the wind-up, the swing frames'
// published collider, the impact pulse and ground impact, and the end of the action.

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "../../player_movement/tests/player_fixture.h"
#include "calls/player_data.h"
#include "calls/script_api.h"
#include "field_actions/hammer.h"
#include "game_data/effect_spawn.h"
#include "game_data/entities.h"

namespace game::player_testing {
namespace hammer_test {
namespace {

// Drives the hammer action through whole player frames and compares the hit record, player flags,
// sounds and effects with the values expected after each. The fixture binds the hammer overlay
// into the action table and replaces calls around it with small lambdas, which share state with
// the tests through function-local statics. One B press starts the action, and from then on the
// frame counter sets what is due: wind-up on 1 and 2, strike on 3, end once the animation has
// finished. Two tests call a single overlay function directly and must load the image first.
constexpr uint32_t kHammerRom = 0xE24ED0, kHammerRomEnd = 0xE24ED0 + 0xE90;
constexpr addr_t kHitRecord = 0x802B6000 + (kHammerRomEnd - kHammerRom);  // the overlay's variables after its image
constexpr addr_t kEntity = 0x80210100;     // entity 0

struct Effect {
  float x, y, z;
};
// The replacement lambdas capture nothing, so they reach the test's state through statics like
// this one. It outlives a single test, which is why SetUp clears it.
std::vector<Effect>& effects_spawned() {
  static std::vector<Effect> spawned;
  return spawned;
}
int32_t& entity_kind() {
  static int32_t kind = 0;
  return kind;
}
// What the sprite reports each frame: 1 once its animation has finished.
uint32_t& animation_finished() {
  static uint32_t finished = 0;
  return finished;
}

class Hammer : public PlayerRoom {
 protected:
  void SetUp() override {
    PlayerRoom::SetUp();
    using recomp::overlays::replace_function;
    const ActionTableEntry entry = action_table(rdram, kActionHammer);
    entry.handler() = 0x802B66A8;
    entry.rom_start() = kHammerRom;
    entry.rom_end() = kHammerRomEnd;
    hammer_hit_record.pointer(rdram) = kHitRecord;
    effects_spawned().clear();
    entity_kind() = 0;
    // The floats arrive as raw bits in wider registers, so each is cut to its low 32 bits and
    // reinterpreted; a plain numeric conversion would turn 1.0f into 1065353216.
    replace_function(effects::spawn_effect_1d.address, [](uint8_t*, recomp_context* ctx) {
      effects_spawned().push_back({std::bit_cast<float>(static_cast<uint32_t>(ctx->r5)),
                                   std::bit_cast<float>(static_cast<uint32_t>(ctx->r6)),
                                   std::bit_cast<float>(static_cast<uint32_t>(ctx->r7))});
    });
    for (const uint32_t idle : {call::launch_builtin_script_3i1f.address, call::request_vibration.address})
      replace_function(idle, [](uint8_t*, recomp_context*) {});
    replace_function(call::entity_type_of.address,
                     [](uint8_t*, recomp_context* ctx) { ctx->r2 = static_cast<uint64_t>(entity_kind()); });
    animation_finished() = 0;
    replace_function(call::player_sprite_animate.address,
                     [](uint8_t*, recomp_context* ctx) { ctx->r2 = animation_finished(); });
    // Only the low 12 bits choose the entity: 0x4000 gives index 0 and so kEntity, while 0x4001 or
    // -1 gives a null address.
    replace_function(call::entity_lookup.address,
                     [](uint8_t*, recomp_context* ctx) { ctx->r2 = (ctx->r4 & 0xFFF) == 0 ? kEntity : 0; });
    // Added but not yet installed, so a test can still put up a wall before it calls install.
    world->add_floor(-200, -200, 200, 200, 0.0f);
  }

  // The player standing at the origin with the sprite facing +x.
  PlayerRecord stand(int8_t level) {
    PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
    player_stats(rdram).hammer_level() = level;
    player.yaw() = 90.0f;
    player.facing_heading() = 90.0f;
    frame();
    EXPECT_EQ(player.action_state(), kActionStanding);
    EXPECT_FLOAT_EQ(call::player_calc_sprite_yaw(rdram), 90.0f) << "the swing aims along +x";
    sounds().clear();
    return player;
  }

  HammerHitRecord hit() { return HammerHitRecord(rdram, kHitRecord); }
};

// What frame n of a swing leaves: the wind-up counts 1 and 2, each swing frame adds one,
// and the swing bit lasts until the counter reaches 6.
struct Expected {
  int32_t counter;
  bool swinging;
};
Expected expected_after_frame(int32_t n) { return {n, n < 6}; }

TEST_F(Hammer, ASwingAtAWallPublishesItAndEndsWhenTheAnimationHasFinished) {
  const int32_t wall = world->add_wall_x(10.0f, -100, 100, -10, 100, true);
  world->install();
  const PlayerRecord player = stand(1);
  frame(0, kButtonB, kButtonB);
  ASSERT_EQ(player.action_state(), kActionHammer);
  EXPECT_EQ(rom_loads().back(), (RomLoad{kHammerRom, kHammerRomEnd, 0x802B6000}));
  EXPECT_EQ(hit().first_test_result(), wall) << "the wall is in reach";
  EXPECT_EQ(player.anim_id(), 0x60016u) << "level 1, something in reach";
  EXPECT_LT(hit().hit_x(), 10.0f) << "the probe point, kept on the player's side of the wall";
  const float first_hit_x = hit().hit_x();
  EXPECT_EQ(sounds(), std::vector<int32_t>{0x2116});
  // Frame 1 is the button press above, so the loop steps the game only from n = 2 on.
  for (int32_t n = 1; n <= 11; ++n) {
    SCOPED_TRACE(n);
    if (n > 1) {
      // Set before frame 7, the report reaches the action on frame 8: the struck mark drops to 0
      // there, the wall is published again from frame 9, and the action still waits until frame 11
      // to end.
      if (n == 7)
        animation_finished() = 1;  // the sprite reports it after this frame's action
      frame();
    }
    const Expected e = expected_after_frame(n);
    if (n == 11) {
      EXPECT_EQ(player.action_state(), kActionStanding) << "the first frame past 10 with the animation done";
      EXPECT_EQ(player.flags() & (PlayerRecord::kHammerSwing | PlayerRecord::kHammerImpact), 0u);
      break;
    }
    ASSERT_EQ(player.action_state(), kActionHammer);
    EXPECT_EQ(hit().frame_counter(), e.counter);
    EXPECT_EQ((player.flags() & PlayerRecord::kHammerSwing) != 0, e.swinging);
    EXPECT_EQ((player.flags() & PlayerRecord::kHammerImpact) != 0, false) << "a wall met on the first frame: no pulse";
    if (n >= 3) {
      // Published until the swing has struck, and again once the finished animation
      // cleared `struck`.
      EXPECT_EQ(player_contact(rdram).hammer_collider(), n == 3 || n >= 9 ? wall : -1);
      EXPECT_EQ(hit().struck(), n >= 8 ? 0 : 1) << "cleared once the animation has finished";
      EXPECT_EQ(player.action_substate(), 1) << "touching";
    }
    if (n == 3) {
      EXPECT_EQ(sounds(), (std::vector<int32_t>{0x2116, 0x2116, 0x2119})) << "swing, swing, level 1 hit";
      ASSERT_EQ(effects_spawned().size(), 1u);
      EXPECT_FLOAT_EQ(effects_spawned()[0].x, first_hit_x + 25.0f) << "the effect at the first-frame probe point";
      EXPECT_FLOAT_EQ(effects_spawned()[0].y, hit().hit_y() + 37.0f - 5.0f);
    }
  }
  EXPECT_FLOAT_EQ(hit().hit_x(), first_hit_x) << "the swing frames leave the probe point";
}

TEST_F(Hammer, ASwingAtNothingPulsesAndALevelTwoHammerMarksAGroundImpact) {
  struct Case {
    int8_t level;
    uint32_t anim;
    int32_t swing_sound, hit_sound;
    bool ground_impact;
  };
  // Animation ids go up by 4 a level and sounds by 1. These are the ids for an empty reach; with
  // the wall in reach, level 1 played 0x60016, two above the 0x60014 here.
  const Case cases[] = {
      {0, 0x60010, 0x2115, 0x2118, false}, {1, 0x60014, 0x2116, 0x2119, false}, {2, 0x60018, 0x2117, 0x211A, true}};
  world->install();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // SetUp does not run between the cases, so the effects, the finished flag and the ground
    // impact mark left by one case are reset for the next.
    effects_spawned().clear();
    animation_finished() = 0;
    const PlayerRecord player = stand(c.level);
    player_contact(rdram).ground_impact() = 0;
    player.pos_y() = 0.0f;
    frame(0, kButtonB, kButtonB);
    ASSERT_EQ(player.action_state(), kActionHammer);
    EXPECT_EQ(hit().first_test_result(), -1);
    EXPECT_EQ(player.anim_id(), c.anim);
    frame();
    EXPECT_EQ(player.flags() & PlayerRecord::kHammerImpact, 0u) << "no pulse in the wind-up";
    frame();
    EXPECT_NE(player.flags() & PlayerRecord::kHammerImpact, 0u) << "the impact pulse on the first swing frame";
    EXPECT_EQ(player_contact(rdram).hammer_collider(), -1);
    EXPECT_EQ(sounds(), (std::vector<int32_t>{c.swing_sound, c.swing_sound, c.hit_sound}));
    ASSERT_EQ(effects_spawned().size(), 1u);
    EXPECT_FLOAT_EQ(effects_spawned()[0].x, player.pos_x() + 25.0f) << "25 units in front of the player";
    EXPECT_EQ(player_contact(rdram).ground_impact(), c.ground_impact ? 1 : 0);
    frame();
    EXPECT_EQ(player.flags() & PlayerRecord::kHammerImpact, 0u) << "the pulse lasts one frame";
    EXPECT_EQ(player.action_substate(), 0) << "never touched anything";
    // Finished at counter 7 with B pressed: the action ends that frame.
    frame();
    frame();
    animation_finished() = 1;
    frame();
    ASSERT_EQ(hit().frame_counter(), 7);
    EXPECT_EQ(player.action_state(), kActionHammer) << "finished, but B is not pressed";
    // The finish reported during frame 7 is first seen by the action on frame 8. The press ends it
    // there, three frames before the end at 11 that the wall test reaches without B.
    frame(0, kButtonB, kButtonB);
    EXPECT_EQ(player.action_state(), kActionStanding) << "B ends a finished swing at once";
    EXPECT_EQ(hit().early_exit(), 1);
  }
}

TEST_F(Hammer, TheWindUpHoldsWhileTheEncounterSlowsThePlayer) {
  world->install();
  const PlayerRecord player = stand(0);
  frame(0, kButtonB, kButtonB);
  ASSERT_EQ(hit().frame_counter(), 1);
  for (int32_t i = 0; i < 3; ++i) {
    player.flags() |= PlayerRecord::kEncounterSlowdown;
    frame();
    EXPECT_EQ(hit().frame_counter(), 1);
    EXPECT_NE(player.flags() & PlayerRecord::kAnimFrozen, 0u);
  }
  // Both bits are taken off by hand. The count then goes from 1 to 2, so the three held frames
  // have not been counted.
  player.flags() &= ~(PlayerRecord::kEncounterSlowdown | PlayerRecord::kAnimFrozen);
  frame();
  EXPECT_EQ(hit().frame_counter(), 2) << "the wind-up goes on once the slow-down ends";
}

TEST_F(Hammer, TheReachTestPassesEntitiesTheHammerLevelHandles) {
  // The probes meet an entity (id 0x4000) wherever they go.
  stand_in<&player_test_lateral>(call::player_test_lateral.address,
                                 [](uint8_t*, recomp_context* ctx) { ctx->r2 = 0x4000; });
  struct Case {
    int32_t kind;
    int8_t level;
    int32_t result;
    bool imgfx;
  };
  // A result of -1 means the entity does not count as in reach; 0x4000 means it does. The kind
  // matters as well as the level: at level 1 kind 25 passes and 23 does not, and at level 2 kind
  // 26 passes and 36 does not. Kind 40 is in reach without raising the request bit.
  const Case cases[] = {
      {7, 2, -1, false},      {8, 0, -1, false},     {13, 1, -1, false},    {21, 0, -1, false},
      {24, -1, 0x4000, true}, {22, 0, 0x4000, true}, {25, 1, -1, false},    {23, 1, 0x4000, true},
      {26, 2, -1, false},     {36, 2, 0x4000, true}, {38, 0, 0x4000, true}, {40, 0, 0x4000, false},
  };
  world->install();
  const PlayerRecord player = place_player(0.0f, 0.0f, 0.0f);
  // The reach test is called directly, with no action change to bring its overlay in, so the image
  // is loaded by hand.
  call::load_rom_range(rdram, kHammerRom, kHammerRomEnd, 0x802B6000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    entity_kind() = c.kind;
    player_stats(rdram).hammer_level() = c.level;
    // Cleared for each case, or the bit raised by kind 22 could still be set when kind 25 expects
    // it clear.
    player.flags2() = 0;
    EXPECT_EQ(action_hammer_test_swing_collision(rdram), c.result);
    EXPECT_EQ((player.flags2() & PlayerRecord::kImgfxRequest) != 0, c.imgfx);
  }
}

TEST_F(Hammer, ASwingThatMeetsAnEntityLetsItReactAtOnce) {
  stand_in<&player_test_lateral>(call::player_test_lateral.address,
                                 [](uint8_t*, recomp_context* ctx) { ctx->r2 = 0x4000; });
  entity_kind() = 21;  // broken by any hammer: not in reach on the first frame
  world->install();
  const PlayerRecord player = stand(0);
  frame(0, kButtonB, kButtonB);
  EXPECT_EQ(hit().first_test_result(), -1);
  EXPECT_EQ(player.anim_id(), 0x60010u);
  frame();
  // Set after the wind-up, just before the first swing frame, so the 0 read below has to come from
  // the strike on frame 3.
  Entity(rdram, kEntity).contact_timer() = 9;
  frame();
  EXPECT_EQ(player_contact(rdram).hammer_collider(), 0x4000);
  EXPECT_EQ(Entity(rdram, kEntity).contact_timer(), 0) << "the entity's cooldown is cleared";
  // Unlike the wall, this entity gave -1 in the first-frame test, so the pulse comes although the
  // swing does meet a collider.
  EXPECT_NE(player.flags() & PlayerRecord::kHammerImpact, 0u);
  EXPECT_EQ(player.action_substate(), 1);
}

TEST_F(Hammer, OnlyBackFacingAnimationsSwingAway) {
  // An odd id alone does not decide the answer: 0x60011 gives 1 but 0x10003 gives 0. The even
  // 0x60010 gives 0 by itself and 1 once bit 0x1000000 is added.
  const std::pair<uint32_t, int32_t> cases[] = {{0x60010, 0}, {0x60011, 1}, {0x6001A, 0},   {0x6001B, 1},
                                                {0x6001C, 0}, {0x60013, 1}, {0x1060010, 1}, {0x10003, 0}};
  call::load_rom_range(rdram, kHammerRom, kHammerRomEnd, 0x802B6000);
  for (const auto& [anim, away] : cases)
    EXPECT_EQ(action_hammer_is_swinging_away(rdram, anim), away) << std::hex << anim;
}

}  // namespace
}  // namespace hammer_test
}  // namespace game::player_testing
