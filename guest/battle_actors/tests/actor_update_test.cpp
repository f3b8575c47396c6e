// The update each frame of actors created from a formation: their parts' sprites advance
// frame by frame (and follow an animation change), their world positions and shadows are
// worked out against the floor below, and their render mode follows their translucent
// parts. Positions are checked against the placement rules written out here.

#include <gtest/gtest.h>

#include <cmath>

#include "battle_actor_fixture.h"
#include "battle_actors/actor_update.h"
#include "battle_actors/part_animation.h"
#include "calls/battle_actors.h"
#include "data/battle_actors.h"

namespace game::battle_testing {
namespace actor_update_test {
namespace {

struct Point {
  float x, y, z;
};

class ActorUpdateTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    stand_ins().floor_y = -10.0f;
    cameras(rdram, kBattleCamera).yaw() = 30.0f;
    // Shadow z offsets by actor type: type 2 moves its shadow by -6.
    guest::store<int8_t>(rdram, data::kActorShadowOffsets + 4 * 2 + 3, -6);
  }

  // An enemy of type 2 at (40, 50, -12) with part 1 (offset 1, 2, -3), part 2 placed on
  // its own and part 3 without a table.
  BattleActor spawn_enemy(uint32_t flags) {
    write_sound_row(2);
    const addr_t anims = table({{1, 0x00120003}, {2, 0x00120004}});
    const ActorBlueprint b =
        blueprint({.flags = flags,
                   .type = 2,
                   .size_x = 36,
                   .init_script = idle_script(),
                   .parts = {{.index = 1, .offset = {1, 2, -3}, .anim_table = anims},
                             {.flags = ActorPartRecord::kPlacedOnItsOwn, .index = 2, .anim_table = anims},
                             {.index = 3}}});
    const FormationEntry e(rdram, alloc(FormationEntry::kSize));
    e.blueprint() = b.address();
    const addr_t home = alloc(12);
    guest::store<int32_t>(rdram, home, 40);
    guest::store<int32_t>(rdram, home + 4, 50);
    guest::store<int32_t>(rdram, home + 8, -12);
    e.home() = static_cast<int32_t>(home);
    const BattleActor actor = call::spawn_enemy_actor(rdram, e);
    // The part shadows and their sizes are given by the appearance setters.
    int32_t id = 20;
    for (ActorPartRecord part = actor.first_part(); part; part = part.next_part()) {
      part.flags() &= ~ActorPartRecord::kNoShadow;
      part.shadow() = id++;
      part.shadow_size() = 0.5f;
    }
    actor.draw_offset(0) = 3;
    actor.draw_offset(1) = 4;
    actor.draw_offset(2) = -1;
    actor.yaw() = 100.0f;
    actor.first_part().second_offset(1) = 6;
    const ActorPartRecord own = actor.first_part().next_part();
    own.own_position().set(-20.0f, 5.0f, 8.0f);
    own.second_offset(0) = 2;
    own.yaw() = 15.0f;
    return actor;
  }

  Shadow shadow(int32_t id) { return Shadow(rdram, kShadows + static_cast<uint32_t>(id) * Shadow::kSize); }

  void frame() {
    call::btl_update_enemy_actors(rdram);
    call::btl_update_player_side_actors(rdram);
  }

  // What the placement rules give for a part that follows its actor.
  static Point follow_point(Point actor, bool upside_down, Point offset, Point second) {
    const float y = upside_down ? actor.y - offset.y - second.y : actor.y + offset.y + second.y;
    return {actor.x + offset.x + second.x, y, actor.z + offset.z + second.z};
  }
};

TEST_F(ActorUpdateTest, PartsAdvanceTheirSpritesEveryFrameAndFollowAnAnimationChange) {
  const BattleActor enemy = spawn_enemy(0);
  setup_player();
  recorded().clear();
  std::vector<std::vector<std::pair<int32_t, uint32_t>>> per_frame;
  for (int f = 0; f < 4; ++f) {
    if (f == 2)
      call::change_actor_part_anim(rdram, enemy.id(), 1, 0x00120004);
    const size_t before = recorded().size();
    frame();
    std::vector<std::pair<int32_t, uint32_t>> animated;
    for (size_t i = before; i < recorded().size(); ++i)
      if (recorded()[i].address == call::npc_sprite_animate.address)
        animated.emplace_back(recorded()[i].arg(0), recorded()[i].word[1]);
    per_frame.push_back(animated);
  }
  // Frame by frame, both drawn parts advance in list order; the third has no table.
  using Frame = std::vector<std::pair<int32_t, uint32_t>>;
  EXPECT_EQ(per_frame[0], (Frame{{7, 0x00120003}, {8, 0x00120003}}));
  EXPECT_EQ(per_frame[1], (Frame{{7, 0x00120003}, {8, 0x00120003}}));
  EXPECT_EQ(per_frame[2], (Frame{{7, 0x00120004}, {8, 0x00120003}}));  // the change restarts it first
  EXPECT_EQ(per_frame[3], (Frame{{7, 0x00120004}, {8, 0x00120003}}));
  // Each part keeps the signal word of its last step.
  EXPECT_EQ(enemy.first_part().anim_result() >> 16, 7u);
  EXPECT_EQ(enemy.first_part().next_part().anim_result(), signal_of(8, stand_ins().signal_calls));
  EXPECT_EQ(BattleActor(rdram, battle().player_actor()).first_part().anim_result(), kPlayerSpriteResult);
  EXPECT_EQ(calls_to(call::player_sprite_animate.address).size(), 4u);
}

TEST_F(ActorUpdateTest, PartsAndShadowsArePlacedFromTheActor) {
  for (const bool upside_down : {false, true}) {
    SCOPED_TRACE(upside_down ? "ceiling actor" : "floor actor");
    battle().enemy_actors(0) = 0;
    const BattleActor enemy = spawn_enemy(upside_down ? BattleActor::kUpsideDown : 0);
    setup_player();
    frame();
    const Point at{40.0f + 3.0f, upside_down ? 50.0f - 4.0f : 50.0f + 4.0f, -12.0f - 1.0f};
    const ActorPartRecord p1 = enemy.first_part(), p2 = p1.next_part(), p3 = p2.next_part();
    const Point expected = follow_point(at, upside_down, {1, 2, -3}, {0, 6, 0});
    EXPECT_FLOAT_EQ(p1.world_position().x(), expected.x);
    EXPECT_FLOAT_EQ(p1.world_position().y(), expected.y);
    EXPECT_FLOAT_EQ(p1.world_position().z(), expected.z);
    EXPECT_FLOAT_EQ(p1.yaw(), 100.0f);
    // Placed on its own: its position plus the second offset, its own yaw.
    EXPECT_FLOAT_EQ(p2.world_position().x(), -18.0f);
    EXPECT_FLOAT_EQ(p2.world_position().y(), 5.0f);
    EXPECT_FLOAT_EQ(p2.world_position().z(), 8.0f);
    EXPECT_FLOAT_EQ(p2.yaw(), 15.0f);
    EXPECT_FLOAT_EQ(p3.world_position().x(), 40.0f);  // no table: untouched since creation

    // The part's shadow lies on the floor below it, turned against the camera, x widened.
    const Shadow s1 = shadow(20);
    EXPECT_EQ(s1.flags() & kShadowHidden, 0u);
    EXPECT_FLOAT_EQ(s1.pos().x(), expected.x);
    EXPECT_FLOAT_EQ(s1.pos().y(), -10.0f);
    EXPECT_FLOAT_EQ(s1.pos().z(), expected.z);
    EXPECT_FLOAT_EQ(s1.rotation().y(), 70.0f);
    EXPECT_FLOAT_EQ(s1.scale().x(), kHeightScaleX * 0.5f);
    EXPECT_FLOAT_EQ(s1.scale().z(), kHeightScaleZ);
    EXPECT_FLOAT_EQ(shadow(21).rotation().y(), 345.0f);  // 15 - 30, wrapped
    // The actor's own shadow: from 12 above its point, moved by its type's z offset, k = size * 1.5.
    const Shadow own = shadow(enemy.shadow());
    EXPECT_EQ(own.flags() & kShadowHidden, 0u);
    EXPECT_FLOAT_EQ(own.pos().x(), at.x);
    EXPECT_FLOAT_EQ(own.pos().z(), at.z - 6.0f);
    EXPECT_FLOAT_EQ(own.scale().x(), kHeightScaleX * 1.5f);
    const auto heights = calls_to(call::shadow_scale_by_height.address);
    ASSERT_GE(heights.size(), 3u);
    // Each probe starts 12 above its point (12 below a ceiling actor's parts, but always
    // above the actor itself); the height handed on is the distance fallen to the floor.
    const float part_start = upside_down ? expected.y - 12.0f : expected.y + 12.0f;
    EXPECT_FLOAT_EQ(heights[0].farg(1), part_start + 10.0f);
    EXPECT_FLOAT_EQ(heights[2].farg(1), at.y + 12.0f + 10.0f);
    recorded().clear();
  }
}

TEST_F(ActorUpdateTest, ShadowsHideWithoutAFloorNearBelow) {
  const BattleActor enemy = spawn_enemy(0);
  setup_player();
  const struct {
    const char* name;
    std::optional<float> floor;
    bool hidden;
  } cases[] = {
      {"floor 150 below", -90.0f, false}, {"floor 250 below", -200.0f, true}, {"no floor", std::nullopt, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stand_ins().floor_y = c.floor;
    frame();
    EXPECT_EQ((shadow(20).flags() & kShadowHidden) != 0, c.hidden);
    EXPECT_EQ((shadow(enemy.shadow()).flags() & kShadowHidden) != 0, c.hidden);
    // Still moved to the probe's point.
    EXPECT_FLOAT_EQ(shadow(20).pos().x(), enemy.first_part().world_position().x());
  }
}

TEST_F(ActorUpdateTest, FlagsHideTheActorOrItsShadowAndTranslucencyPicksTheRenderMode) {
  const BattleActor enemy = spawn_enemy(0);
  setup_player();
  frame();
  EXPECT_EQ(enemy.render_mode(), BattleActor::kRenderOpaque);
  enemy.first_part().next_part().flags() |= ActorPartRecord::kTranslucent;
  frame();
  EXPECT_EQ(enemy.render_mode(), BattleActor::kRenderTranslucent);
  enemy.first_part().next_part().flags() &= ~ActorPartRecord::kTranslucent;
  enemy.first_part().opacity() = 254;
  frame();
  EXPECT_EQ(enemy.render_mode(), BattleActor::kRenderTranslucent);
  enemy.first_part().opacity() = 255;
  frame();
  EXPECT_EQ(enemy.render_mode(), BattleActor::kRenderOpaque);

  // Own shadow hidden by flag 0x4, the parts' shadows still shown.
  enemy.flags() |= BattleActor::kNoShadow;
  frame();
  EXPECT_NE(shadow(enemy.shadow()).flags() & kShadowHidden, 0u);
  EXPECT_EQ(shadow(20).flags() & kShadowHidden, 0u);

  // An inactive actor: only its own shadow is hidden; nothing else moves.
  enemy.flags() = BattleActor::kInactive;
  enemy.position().x() = 500.0f;
  recorded().clear();
  call::btl_update_enemy_actors(rdram);
  EXPECT_NE(shadow(enemy.shadow()).flags() & kShadowHidden, 0u);
  EXPECT_FLOAT_EQ(enemy.first_part().world_position().x(), 44.0f);
  EXPECT_TRUE(calls_to(call::npc_sprite_animate.address).empty());
}

TEST_F(ActorUpdateTest, TrailsAreRecordedForActorsThatHaveThem) {
  const BattleActor enemy = spawn_enemy(BattleActor::kTrailActive);
  setup_player();
  const BattleActor player(rdram, battle().player_actor());
  player.flags() |= BattleActor::kTrailActive;
  frame();
  ASSERT_EQ(calls_to(call::enemy_trail_record.address).size(), 1u);
  EXPECT_EQ(calls_to(call::enemy_trail_record.address)[0].word[0], enemy.address());
  ASSERT_EQ(calls_to(call::player_trail_record.address).size(), 1u);
  EXPECT_EQ(calls_to(call::player_trail_record.address)[0].word[0], player.address());
  EXPECT_TRUE(calls_to(call::partner_trail_record.address).empty());
}

TEST_F(ActorUpdateTest, BeforeThePlayerExistsThePlayerSideUpdateDoesNothing) {
  const BattleActor enemy = spawn_enemy(0);
  battle().partner_actor() = 0;
  frame();
  EXPECT_TRUE(calls_to(call::player_sprite_animate.address).empty());
  EXPECT_EQ(enemy.render_mode(), BattleActor::kRenderOpaque);
}

TEST_F(ActorUpdateTest, ThePlayersShadowIsFaintWhileTheBattleSaysSo) {
  setup_player();
  const BattleActor player(rdram, battle().player_actor());
  player.position().set(-95.0f, 20.0f, 4.0f);
  frame();
  const Shadow s = shadow(player.shadow());
  EXPECT_EQ(s.alpha(), 0x80);
  EXPECT_FLOAT_EQ(s.pos().x(), -95.0f);
  EXPECT_FLOAT_EQ(s.pos().z(), 4.0f);
  EXPECT_EQ(player.render_mode(), BattleActor::kRenderOpaque);
  battle().player_dimmed() = 1;
  player.first_part().opacity() = 200;
  frame();
  EXPECT_EQ(s.alpha(), 0x28);
  EXPECT_EQ(player.render_mode(), BattleActor::kRenderTranslucent);
}

}  // namespace
}  // namespace actor_update_test
}  // namespace game::battle_testing
