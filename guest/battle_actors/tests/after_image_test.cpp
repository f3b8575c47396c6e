// After-image trails: the requests and the closing countdown, the history the start
// fills and the recorders write, and the copies drawn from it (which entries, how faint,
// turned which way and with which transformation).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "battle_actors/after_image.h"
#include "part_fixture.h"

namespace game {
namespace after_image_test {
namespace {

using guest::addr_t;
using testing::PartWorld;

// Drives the trail code on one actor and checks both ends of it: the history in a part's render
// record and the draws that the fixture collects in PartWorld::renders. A start fills the history
// and counts a request, a recorder writes at the write index and moves it on, and a draw walks
// back from that index and counts a closing trail down. SetUp sets the actor's scales and the
// trail constants to 1, so a matrix shows what a test changes. Collected draws add up over calls,
// so a test clears them or reads the last one.
class AfterImageTest : public testing::PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    actor().scale().set(1.0f, 1.0f, 1.0f);
    actor().size_factor() = 1.0f;
    data::trail_player_scale(rdram) = 1.0;
    data::trail_actor_scale(rdram) = 1.0;
    data::trail_own_part_scale(rdram) = 1.0;
  }
  // History entry i of part 0 at x = 100 + i, y = 2 i, z = -i.
  void number_entries(int8_t write_index) {
    for (int32_t i = 0; i < PartRenderRecord::kHistory; ++i) {
      render().trail_x(i) = static_cast<int16_t>(100 + i);
      render().trail_y(i) = static_cast<int16_t>(2 * i);
      render().trail_z(i) = static_cast<int16_t>(-i);
      render().trail_yaw(i) = static_cast<int16_t>(10 * i);
    }
    // The index names the entry to be written next, so the newest entry is the one before it and
    // the walk of a draw starts from here.
    render().trail_index() = write_index;
  }
  // The history entry a drawn copy came from, read back from its matrix's translation.
  int entry_of(const testing::RenderCall& call) const {
    // Holds only while nothing but the entry moves the copy in x: a translation of 115 gives entry
    // 15. A rotation about a pivot shifts x as well, so the pivot test reads the matrix directly.
    return static_cast<int>(call.m[12]) - 100;
  }
};

TEST_F(AfterImageTest, AStartFillsTheHistoryWithThePresentState) {
  set_parts(2);
  part(1).anim_table() = 0;
  // A marker value that a fill of part 1 would overwrite.
  render(1).trail_x(3) = 77;
  // Positions are cut toward zero when they are stored as integers, so -3.7 becomes -3 and not -4.
  part().world_position().set(12.9f, -3.7f, 400.2f);
  actor().yaw() = 270.6f;
  actor().pivot(0) = 10;
  actor().pivot(1) = -6;
  actor().size_factor() = 1.5f;
  // Rotations are brought into one turn, halved and cut: -90 becomes 270 and is stored as 135, and
  // 721 becomes 1, whose half is stored as 0.
  actor().rotation().set(90.0f, -90.0f, 721.0f);
  // A start must set the write index back to 0, so it begins elsewhere here.
  render().trail_index() = 9;
  call::actor_trail_start(rdram, actor());
  EXPECT_EQ(actor().flags() & BattleActor::kTrailActive, BattleActor::kTrailActive);
  EXPECT_EQ(render().trail_requests(), 1);
  EXPECT_EQ(render().trail_index(), 0);
  for (int32_t i = 0; i < PartRenderRecord::kHistory; ++i) {
    ASSERT_EQ(render().trail_x(i), 12);
    ASSERT_EQ(render().trail_y(i), -3);
    ASSERT_EQ(render().trail_z(i), 400);
    ASSERT_EQ(render().trail_yaw(i), 270);
    ASSERT_EQ(render().trail_pivot_x(i), 15) << "the pivot times the size factor";
    ASSERT_EQ(render().trail_pivot_y(i), -9);
    ASSERT_EQ(render().trail_rotation_x(i), 45);
    ASSERT_EQ(render().trail_rotation_y(i), 135);
    ASSERT_EQ(render().trail_rotation_z(i), 0);
  }
  EXPECT_EQ(render(1).trail_x(3), 77) << "a part without an animation table keeps no trail";
}

TEST_F(AfterImageTest, RequestsAreCountedAndTheLastStopClosesTheTrail) {
  // The count must not fall below zero, or the next start would leave it at 0 with a trail
  // running.
  call::actor_trail_stop(rdram, actor());
  EXPECT_EQ(render().trail_requests(), 0) << "a stop without a request changes nothing";
  EXPECT_EQ(render().trail_closing(), 0);
  call::actor_trail_start(rdram, actor());
  call::actor_trail_start(rdram, actor());
  call::actor_trail_stop(rdram, actor());
  EXPECT_EQ(render().trail_closing(), 0) << "one request left";
  call::actor_trail_stop(rdram, actor());
  EXPECT_EQ(render().trail_closing(), kTrailClosingVisits);
  // The actor keeps its trail flag during the closing, since the draws that count it down still
  // have to happen.
  EXPECT_NE(actor().flags() & BattleActor::kTrailActive, 0u);
  call::actor_trail_start(rdram, actor());
  EXPECT_EQ(render().trail_closing(), 0) << "a start during the closing runs on";
  // The immediate stop drops the flag at once and leaves a count of 1 in place of the full
  // closing.
  call::actor_trail_stop_now(rdram, actor());
  EXPECT_EQ(actor().flags() & BattleActor::kTrailActive, 0u);
  EXPECT_EQ(render().trail_closing(), 1);
  call::actor_trail_start(rdram, actor());
  call::actor_trail_start(rdram, actor());
  // A cancel drops both requests in one call, where a plain stop would have left one, and then
  // closes the trail in the usual way.
  call::actor_trail_cancel(rdram, actor());
  EXPECT_EQ(render().trail_requests(), 0);
  EXPECT_EQ(render().trail_closing(), kTrailClosingVisits);
}

TEST_F(AfterImageTest, TheGenericStopsIgnoreAnActorWhoseFirstPartHasNoAnimationTable) {
  call::actor_trail_start(rdram, actor());
  // The table goes away only after the start, so a request is open that the stop and the cancel
  // could have changed.
  part().anim_table() = 0;
  call::actor_trail_stop(rdram, actor());
  call::actor_trail_cancel(rdram, actor());
  EXPECT_EQ(render().trail_requests(), 1);
  EXPECT_EQ(render().trail_closing(), 0);
}

TEST_F(AfterImageTest, ThePartnerAndPlayerFormsActOnTheirActors) {
  battle_record(rdram).partner_actor() = testing::kActor;
  call::partner_trail_start(rdram);
  EXPECT_EQ(render().trail_requests(), 1);
  call::partner_trail_stop(rdram);
  EXPECT_EQ(render().trail_closing(), kTrailClosingVisits);
  battle_record(rdram).partner_actor() = 0;
  call::partner_trail_start(rdram);  // no partner: nothing to start
  // The same actor now stands in for the player. Its request count is back at 0 from the partner's
  // stop, so this start opens one request and the cancel has exactly that one to drop.
  battle_record(rdram).player_actor() = testing::kActor;
  call::player_trail_start(rdram);
  call::player_trail_cancel_now(rdram);
  EXPECT_EQ(actor().flags() & BattleActor::kTrailActive, 0u);
  EXPECT_EQ(render().trail_requests(), 0);
  EXPECT_EQ(render().trail_closing(), 1);
}

// The enemy recorder writes one entry a frame with the pivot bytes as they stand; the
// write index wraps after 15.
TEST_F(AfterImageTest, RecordingWritesOneEntryAFrameAndWraps) {
  set_parts(2);
  part(1).flags() = ActorPartRecord::kHidden;
  actor().pivot(0) = 10;
  actor().size_factor() = 2.0f;
  call::actor_trail_start(rdram, actor());
  EXPECT_EQ(render().trail_pivot_x(0), 20);
  // Frames 0 to 15 fill entries 0 to 15 and frame 16 wraps round to entry 0, which is why entry 0
  // holds 16, entry 15 holds 15 and the index ends at 1.
  for (int f = 0; f < 17; ++f) {
    part().world_position().x() = static_cast<float>(f);
    call::enemy_trail_record(rdram, actor());
  }
  EXPECT_EQ(render().trail_index(), 1);
  EXPECT_EQ(render().trail_x(0), 16);
  EXPECT_EQ(render().trail_x(15), 15);
  EXPECT_EQ(render().trail_pivot_x(0), 10) << "the recorder's pivot is not scaled";
  EXPECT_EQ(render(1).trail_index(), 0) << "a hidden part is not recorded";
  battle_record(rdram).player_actor() = testing::kActor;
  call::player_trail_record(rdram, actor());
  EXPECT_EQ(render().trail_index(), 2);
  EXPECT_EQ(render().trail_pivot_x(1), 20) << "the player's recorder scales it";
}

TEST_F(AfterImageTest, CopiesComeFromEveryThirdEntryBackEachFainter) {
  // From write index 5 the walk goes to 2, then -1, which wraps to 15, then 12, 9 and 6. The
  // part's opacity picks both the first alpha and the step down: 255 starts at 100 and loses 20 a
  // copy, 40 starts at 42 and loses 8. The last case allows seven copies but gets five, the fifth
  // being 15 entries back.
  const struct {
    int16_t opacity;
    int8_t most;
    std::vector<int> entries;
    std::vector<int> alphas;
  } cases[] = {
      {255, 3, {2, 15, 12}, {100, 80, 60}},
      {40, 3, {2, 15, 12}, {42, 34, 26}},
      {70, 2, {2, 15}, {60, 50}},
      {120, 7, {2, 15, 12, 9, 6}, {85, 70, 55, 40, 25}},
  };
  for (const auto& c : cases) {
    number_entries(5);
    part().opacity() = c.opacity;
    render().trail_copies() = c.most;
    PartWorld::renders.clear();
    call::enemy_trail_draw(rdram, actor());
    std::vector<int> entries, alphas;
    for (const testing::RenderCall& call : PartWorld::renders) {
      entries.push_back(entry_of(call));
      alphas.push_back(call.alpha);
      EXPECT_EQ(call.sprite, 0x80000000u | testing::kSpriteInstance);
      EXPECT_EQ(call.yaw, 10 * entry_of(call)) << "an enemy's copies keep the recorded yaw";
      EXPECT_EQ(call.palettes, 0u);
    }
    EXPECT_EQ(entries, c.entries) << c.opacity;
    EXPECT_EQ(alphas, c.alphas) << c.opacity;
  }
}

TEST_F(AfterImageTest, ThePartnersAndThePlayersCopiesAreTurnedRound) {
  number_entries(5);
  // Half a turn is added and wrapped: 270 + 180 = 450, which is drawn as 90.
  render().trail_yaw(2) = 270;
  call::partner_trail_draw(rdram, actor());
  ASSERT_FALSE(PartWorld::renders.empty());
  EXPECT_EQ(PartWorld::renders[0].yaw, 90);
  PartWorld::renders.clear();
  // The player's copies are drawn with the part's opacity changed for the time of the drawing, so
  // the value set here must be found again at the end.
  part().opacity() = 140;
  call::player_trail_draw(rdram, actor());
  ASSERT_EQ(PartWorld::renders.size(), 3u);
  EXPECT_TRUE(PartWorld::renders[0].player);
  EXPECT_EQ(PartWorld::renders[0].yaw, 90);
  EXPECT_EQ(PartWorld::renders[0].alpha, 85) << "the copy's opacity through the palette drawing";
  EXPECT_EQ(PartWorld::renders[0].sprite, 0x80000000u);
  EXPECT_EQ(entry_of(PartWorld::renders[1]), 15);
  EXPECT_EQ(part().opacity(), 140) << "the part's opacity is put back";
}

// Copy scale: the part's own scale (y times the vertical multiplier) times the actor's
// scale, size factor and constant; parts placed on their own take the actor's scale with
// their constant alone, without the actor's rotation.
TEST_F(AfterImageTest, CopiesAreScaledByThePartAndTheActor) {
  number_entries(5);
  data::trail_actor_scale(rdram) = 0.5;
  data::trail_own_part_scale(rdram) = 2.0;
  part().scale().set(2.0f, 3.0f, 1.0f);
  part().vertical_scale() = -1;
  actor().size_factor() = 2.0f;
  render().trail_copies() = 1;
  call::enemy_trail_draw(rdram, actor());
  std::array<float, 16> m = PartWorld::renders.back().m;
  // In x the factors are 2 * 2 * 0.5 = 2 and in y 3 * -1 * 2 * 0.5 = -3. In z only 1 * 0.5
  // remains, because the size factor does not reach the depth.
  EXPECT_FLOAT_EQ(m[0], 2.0f);
  EXPECT_FLOAT_EQ(m[5], -3.0f);
  EXPECT_FLOAT_EQ(m[10], 0.5f);
  // The translation is still that of entry 2, (102, 4): scaling must not move a copy.
  EXPECT_FLOAT_EQ(m[12], 102.0f);
  EXPECT_FLOAT_EQ(m[13], 4.0f);
  actor().rotation().set(0.0f, 90.0f, 0.0f);
  call::enemy_trail_draw(rdram, actor());
  m = PartWorld::renders.back().m;
  EXPECT_NEAR(m[0], 0.0f, 1e-4);
  // The quarter turn about y moves the x scale into the z column; the absolute value leaves the
  // direction of the turn open.
  EXPECT_NEAR(std::abs(m[2]), 2.0f, 1e-4) << "the actor's rotation turns the copy";
  part().flags() = ActorPartRecord::kPlacedOnItsOwn;
  call::enemy_trail_draw(rdram, actor());
  m = PartWorld::renders.back().m;
  // The size factor of 2 drops out here, leaving 2 * 2.0 = 4 in x and 3 * -1 * 2.0 = -6 in y. The
  // actor is still turned by 90, so the 0 in m[2] shows that its rotation is not applied.
  EXPECT_FLOAT_EQ(m[0], 4.0f);
  EXPECT_FLOAT_EQ(m[2], 0.0f);
  EXPECT_FLOAT_EQ(m[5], -6.0f);
}

// A copy turned by 180 degrees about z round its pivot lands at twice the pivot; an
// upside-down actor mirrors the pivot's y.
TEST_F(AfterImageTest, TheRecordedRotationTurnsTheCopyRoundItsPivot) {
  for (const bool upside_down : {false, true}) {
    number_entries(5);
    // History rotations are stored halved, so 90 stands for the half turn. The origin turned about
    // (3, 5) lands at (6, 10), which is added to the position of entry 2.
    render().trail_rotation_z(2) = 90;
    render().trail_pivot_x(2) = 3;
    render().trail_pivot_y(2) = 5;
    render().trail_copies() = 1;
    actor().flags() = upside_down ? BattleActor::kUpsideDown : 0;
    call::enemy_trail_draw(rdram, actor());
    const std::array<float, 16> m = PartWorld::renders.back().m;
    EXPECT_NEAR(m[12], 102.0f + 6.0f, 1e-3);
    EXPECT_NEAR(m[13], 4.0f + (upside_down ? -10.0f : 10.0f), 1e-3);
    EXPECT_NEAR(m[0], -1.0f, 1e-4);
  }
}

// The last stop leaves 20 visits: 19 drawn, and the 20th ends the trail undrawn.
TEST_F(AfterImageTest, TheClosingCountdownEndsTheTrail) {
  call::actor_trail_start(rdram, actor());
  call::actor_trail_stop(rdram, actor());
  int drawn = 0;
  // The limit of 25 visits keeps the loop finite if the flag is never cleared; a correct trail
  // leaves it after 20.
  for (int visit = 0; visit < 25 && (actor().flags() & BattleActor::kTrailActive) != 0; ++visit) {
    PartWorld::renders.clear();
    call::enemy_trail_draw(rdram, actor());
    drawn += PartWorld::renders.empty() ? 0 : 1;
  }
  EXPECT_EQ(drawn, 19);
  EXPECT_EQ(actor().flags() & BattleActor::kTrailActive, 0u);
}

TEST_F(AfterImageTest, TheFlippedMatrixNegatesY) {
  const FloatMatrix m(rdram, testing::kMatrix);
  // Filled with 7 so that an entry the function fails to write shows up, the zeros off the
  // diagonal included.
  for (int32_t i = 0; i < 16; ++i)
    m.entry(i) = 7.0f;
  call::mtx_f_flip_y(rdram, m);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(m.m(r, c), r != c ? 0.0f : r == 1 ? -1.0f : 1.0f) << r << c;
}

}  // namespace
}  // namespace after_image_test
}  // namespace game
