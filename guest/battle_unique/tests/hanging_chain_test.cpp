// The hanging chain of battle areas 189 and 190, with each area's section resident, the
// actor and its parts 3 to 10 in the battle record and the game's own distance, angle and
// polar helpers: the set-up's segments, one step of the first segment in each of its
// cases (worked by hand with the anchor straight above it, so the angle is 0), the
// parts placed on the segments at their size, the falling sound, the depth argument of
// area 190, and area 189's update gone once area 190 takes the range.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle_area_test.h"
#include "battle_unique/hanging_chain.h"
#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/battle_unique.h"
#include "calls/boot_core.h"
#include "data/battle_unique.h"
#include "game_data/actor_blueprint.h"
#include "game_data/actor_part.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"

namespace game {
namespace hanging_chain_test {
namespace {

using guest::addr_t;

// Fixed guest addresses, each block on a page of its own, clear of the script, its argument words
// and the actor in slot 0 that the base fixture places below them.
constexpr addr_t kBlock = 0x80386000, kParts = 0x80387000, kPartBlueprints = 0x80388000;
constexpr int32_t kOwnSlot = 0;
constexpr float kNear = 1e-3f;

std::vector<std::string> sounds;
void positional_sound(guest::Rdram, int32_t sound, uint32_t flags, float x, float y, float z) {
  sounds.push_back(std::to_string(sound) + " " + std::to_string(flags) + " " + std::to_string(x) + " " +
                   std::to_string(y) + " " + std::to_string(z));
}
std::vector<uint32_t> allocations;
addr_t next_block = kBlock;
// Answers with next_block whatever size is asked for, and leaves that memory as it is. A test sets
// next_block to 0 to play a failed allocation.
addr_t alloc_stand_in(guest::Rdram, uint32_t size) {
  allocations.push_back(size);
  return next_block;
}

constexpr addr_t kDrop = 0x8038A000, kDropData = 0x8038A100;
std::vector<std::string> drops;
// Hands out one fixed instance whose data block is filled with a non-zero pattern, so that words
// the caller clears afterwards stand out from words it leaves alone.
addr_t drop_stand_in(guest::Rdram rdram, int32_t type, float x, float y, float z, float floor, float speed,
                     float acceleration, float half_scale, int32_t life) {
  drops.push_back(std::to_string(type) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) +
                  " " + std::to_string(floor) + " " + std::to_string(speed) + " " + std::to_string(acceleration) + " " +
                  std::to_string(half_scale) + " " + std::to_string(life));
  EffectObject(rdram, kDrop).data() = kDropData;
  for (addr_t a = kDropData; a < kDropData + 0x50; a += 4)
    guest::store<uint32_t>(rdram, a, 0x11111111);
  return kDrop;
}

// What differs between the two areas: the update's address, the double in the area's data that
// scales the pull's decay, and whether the update reads a depth from its first argument word.
struct Area {
  const char* name;
  size_t section;
  addr_t update;
  addr_t decay_scale;
  bool depth_argument;
};

class HangingChain : public testing::BattleAreaTest {
 protected:
  void SetUp() override {
    BattleAreaTest::SetUp();
    // The update works out angles and polar offsets with the game's own helpers, so their tables
    // must be in place before any step runs.
    test_data::install_trigonometry_tables(rdram);
    recomp::overlays::replace_function(call::sound_play_positional.address, &guest::entry<&positional_sound>);
    sounds.clear();
    // The script's owner is how the update and the set-up reach the actor; it must name the same
    // slot that make_actor fills.
    script().ownerActorId() = actor_id::enemy(kOwnSlot);
  }
  // The actor at `at` with parts of blueprint indices 0 to 10, and its work block.
  BattleActor make_actor(float x, float y, float z) {
    // Just the fields below are written. In a loop of cases the rest, such as a part's position
    // and scale, stay as the previous case left them.
    const BattleActor actor = place_enemy(kOwnSlot);
    actor.position().set(x, y, z);
    actor.first_part_ptr() = kParts;
    for (int32_t i = 0; i <= 10; ++i) {
      const ActorPartRecord part = this->part(i);
      // The parts form a linked list that ends in 0 at part 10. They also lie one after another in
      // memory, so part(i) can reach a part directly even when a test cuts the list.
      part.next() = i < 10 ? part.address() + ActorPartRecord::kSize : 0;
      part.blueprint_ptr() = kPartBlueprints + PartBlueprint::kSize * static_cast<addr_t>(i);
      PartBlueprint(rdram, part.blueprint_ptr()).index() = static_cast<int8_t>(i);
    }
    actor.work_block() = kBlock;
    return actor;
  }
  ActorPartRecord part(int32_t index) const {
    return ActorPartRecord(rdram, kParts + ActorPartRecord::kSize * static_cast<addr_t>(index));
  }
  ChainSegment segment(int32_t i) const {
    return ChainSegment(rdram, kBlock + ChainSegment::kSize * static_cast<addr_t>(i));
  }
  // Every segment still at the anchor with nothing moving, segment 0 as given.
  void segments(float anchor_x, float anchor_y, float x0, float y0, float vy0, float p0, float decay0) {
    // The three lengths are not set here: the update writes them itself, which is why the tests
    // can check them after one step. A z of 4 matches the depth most tests pass, so both areas
    // leave it unchanged.
    for (int32_t i = 0; i < ChainSegment::kCount; ++i) {
      const ChainSegment s = segment(i);
      s.position().set(anchor_x, anchor_y, 4.0f);
      s.gravity() = 3.0f;
      s.vertical_speed() = 3.0f;  // gravity takes it to 0
      s.pull_speed() = 0.0f;
      s.pull_decay() = 0.6f;
    }
    const ChainSegment s0 = segment(0);
    s0.position().x() = x0;
    s0.position().y() = y0;
    s0.vertical_speed() = vy0;
    s0.pull_speed() = p0;
    s0.pull_decay() = decay0;
  }
  int32_t update(const Area& area, int32_t depth) {
    // Area 189's update gets no argument words at all, so the depth has no effect there.
    return call_script(area.update, area.depth_argument ? std::vector<int32_t>{depth} : std::vector<int32_t>{});
  }
};

// The order counts: the depth test takes area 190 as entry 1.
const Area kAreas[] = {
    {"area 189", kChainArea189Section.value, call::UpdateHangingChain.address, data::chain_pull_decay_scale_189.address,
     false},
    {"area 190", kChainArea190Section.value, call::UpdateHangingChainAtDepth.address,
     data::chain_pull_decay_scale_190.address, true},
};

TEST_F(HangingChain, OneStepOfTheFirstSegmentInEachCase) {
  struct Case {
    const char* name;
    int8_t status;
    float actor_y;
    float x0, y0, vy0, p0, decay0;
    // Goes into the actor's variable 8. The falling sound needs it non-zero as well as a fall
    // faster than 6; the two fast cases differ in nothing else.
    int32_t sound_variable;
    // After the step.
    float want_y, want_vy, want_p, length;
    size_t sounds;
  };
  // The anchor is (12, actor y + 5), or (6, actor y + 2.5) at half size; K is 0.5.
  const float pulled = static_cast<float>(2.0 - static_cast<double>(0.6f) * 0.5);
  // The step applies gravity first, then the floor, the pull and the length. In "within the
  // length" the speed goes 3 - 3 = 0, the pull 2 - 0.6 * 0.5 = 1.7, and y 101 becomes 102.7, still
  // less than 7 from the anchor at 105, so no lift follows. In "pull spent" 0.2 - 0.3 is below 0
  // and counts as 0. The limit of 4 on the pull comes after the move, so a pull of 9 still moves
  // the segment from 101 to 110.
  const Case cases[] = {
      // Falls 3 to y 87, 18 below the anchor: the fall speed takes up (18 - 7) / 2, and the
      // pull of 11 lifts it to 98.
      {"below beyond the length", 0, 100.0f, 12.0f, 90.0f, 0.0f, 0.0f, 0.6f, 0, 98.0f, 2.5f, 0.0f, 7.0f, 0},
      // Falls below the floor: rests at 5 with no speed, at the anchor, not moved.
      {"on the floor", 0, 0.0f, 12.0f, 5.0f, 0.0f, 0.0f, 0.6f, 0, 5.0f, 0.0f, 0.0f, 7.0f, 0},
      // 4 below the anchor, within the length: pulled up by p = 2 - 0.6 K only.
      {"within the length", 0, 100.0f, 12.0f, 101.0f, 3.0f, 2.0f, 0.6f, 0, 101.0f + pulled, 0.0f, pulled, 7.0f, 0},
      // The pull decays below 0: none.
      {"pull spent", 0, 100.0f, 12.0f, 101.0f, 3.0f, 0.2f, 0.6f, 0, 101.0f, 0.0f, 0.0f, 7.0f, 0},
      // A pull of 9 moves it 9, then is held to 4.
      {"pull held to 4", 0, 100.0f, 12.0f, 101.0f, 3.0f, 9.0f, 0.0f, 0, 110.0f, 0.0f, 4.0f, 7.0f, 0},
      // Falling at -8, held to -6 with the sound: y 44, 61 below, speed -6 + 27, lifted 54.
      {"falling fast", 0, 100.0f, 12.0f, 50.0f, -5.0f, 0.0f, 0.6f, 1, 98.0f, 21.0f, 0.0f, 7.0f, 1},
      {"falling fast, silent", 0, 100.0f, 12.0f, 50.0f, -5.0f, 0.0f, 0.6f, 0, 98.0f, 21.0f, 0.0f, 7.0f, 0},
      // Half size: anchor (6, 102.5), length 3.5: y 87, 15.5 below, speed -3 + 6, lifted 12.
      {"half size", 10, 100.0f, 6.0f, 90.0f, 0.0f, 0.0f, 0.6f, 0, 99.0f, 3.0f, 0.0f, 3.5f, 0},
      // Another status key is full size.
      {"other status", 9, 100.0f, 12.0f, 90.0f, 0.0f, 0.0f, 0.6f, 0, 98.0f, 2.5f, 0.0f, 7.0f, 0},
  };
  for (const Area& area : kAreas) {
    bring_in(area.section);
    // Set once the area is in, as the value belongs to that area's data. With 0.5 here a pull
    // decay of 0.6 takes 0.3 off the pull in a step.
    guest::store<double>(rdram, area.decay_scale, 0.5);
    for (const Case& c : cases) {
      const std::string where = std::string(area.name) + ", " + c.name;
      const BattleActor actor = make_actor(0.0f, c.actor_y, 0.0f);
      actor.status_key() = c.status;
      actor.variables(8) = c.sound_variable;
      // Status key 10 halves the anchor's offset, the lengths and the parts' scale. Gravity stays
      // at 3 a step.
      const bool half = c.status == 10;
      const float anchor_x = half ? 6.0f : 12.0f, anchor_y = c.actor_y + (half ? 2.5f : 5.0f);
      // x0 equals the anchor's x in every case, so the segment hangs straight below or above it
      // and the step must leave x alone.
      segments(anchor_x, anchor_y, c.x0, c.y0, c.vy0, c.p0, c.decay0);
      sounds.clear();
      EXPECT_EQ(update(area, 4), kScriptDoneGoOn) << where;
      const ChainSegment s0 = segment(0);
      EXPECT_NEAR(s0.position().x(), c.x0, kNear) << where;
      EXPECT_NEAR(s0.position().y(), c.want_y, kNear) << where;
      EXPECT_EQ(s0.position().z(), 4.0f) << where;
      EXPECT_NEAR(s0.vertical_speed(), c.want_vy, kNear) << where;
      EXPECT_NEAR(s0.pull_speed(), c.want_p, kNear) << where;
      // The lengths are expected on all the segments, including those resting at the anchor that
      // had nothing to move them.
      for (int32_t i = 0; i < ChainSegment::kCount; ++i) {
        const ChainSegment s = segment(i);
        EXPECT_EQ(s.pull_length(), c.length) << where;
        EXPECT_EQ(s.slack_length(), c.length) << where;
        EXPECT_EQ(s.tension_length(), c.length) << where;
        // Part i + 3 sits on segment i at the chain's size.
        const ActorPartRecord p = part(i + 3);
        // Compared exactly, unlike segment 0's own results: a part has to hold the very
        // coordinates of its segment, with no arithmetic in between.
        EXPECT_EQ(p.own_position().x(), s.position().x()) << where << " part " << i + 3;
        EXPECT_EQ(p.own_position().y(), s.position().y()) << where << " part " << i + 3;
        EXPECT_EQ(p.own_position().z(), s.position().z()) << where << " part " << i + 3;
        EXPECT_EQ(p.scale().x(), half ? 0.5f : 1.0f) << where;
        EXPECT_EQ(p.scale().y(), half ? 0.5f : 1.0f) << where;
        // The depth scale stays 1 even at half size; the chain shrinks in x and y alone.
        EXPECT_EQ(p.scale().z(), 1.0f) << where;
      }
      EXPECT_EQ(part(2).own_position().y(), 0.0f) << where;  // parts below 3 are not the chain's
      // Has to be an ASSERT, since the next check reads sounds[0] and would run past the end of an
      // empty list.
      ASSERT_EQ(sounds.size(), c.sounds) << where;
      if (c.sounds != 0) {
        // The sound comes from the actor's position (0, 100, 0), not from the falling segment at x
        // 12.
        EXPECT_EQ(sounds[0], "8291 0 0.000000 100.000000 0.000000") << where;
      }
    }
  }
}

TEST_F(HangingChain, AreaNinetyMovesEverySegmentToTheDepthItIsGiven) {
  bring_in(kChainArea190Section.value);
  make_actor(0.0f, 100.0f, 0.0f);
  segments(12.0f, 105.0f, 12.0f, 90.0f, 0.0f, 0.0f, 0.6f);
  // The segments start at z 4 and the actor stands at z 0, so a 20 can come from nowhere but the
  // argument word.
  EXPECT_EQ(update(kAreas[1], 20), kScriptDoneGoOn);
  for (int32_t i = 0; i < ChainSegment::kCount; ++i) {
    EXPECT_EQ(segment(i).position().z(), 20.0f) << i;
    EXPECT_EQ(part(i + 3).own_position().z(), 20.0f) << i;
  }
}

TEST_F(HangingChain, WithoutItsActorTheUpdateWaitsAndTouchesNothing) {
  for (const Area& area : kAreas) {
    bring_in(area.section);
    make_actor(0.0f, 100.0f, 0.0f);
    segments(12.0f, 105.0f, 12.0f, 90.0f, 0.0f, 0.0f, 0.6f);
    // Emptying the slot after the layout leaves the block and parts intact, so any write to them
    // would show: a step would have taken y from 90 to 87 before the lift, z to 20 in area 190,
    // and the lengths from 0 to 7.
    battle_record(rdram).enemy_actors(kOwnSlot) = 0;
    EXPECT_EQ(update(area, 20), kScriptBlocked) << area.name;
    EXPECT_EQ(segment(0).position().y(), 90.0f) << area.name;
    EXPECT_EQ(segment(0).position().z(), 4.0f) << area.name;
    EXPECT_EQ(segment(0).pull_length(), 0.0f) << area.name;
  }
}

TEST_F(HangingChain, TheSetUpHangsEightSegmentsAtTheAnchorAndPlacesTheParts) {
  // The set-up exists once in each area at its own address; chain_copy_in picks the copy that
  // belongs to the section being brought in.
  for (const auto& [section, set_up] :
       {std::pair{kChainArea189Section.value, chain_copy_in(kCreateChainSegmentsCopies, kChainArea189Section.value)},
        std::pair{kChainArea190Section.value, chain_copy_in(kCreateChainSegmentsCopies, kChainArea190Section.value)}}) {
    bring_in(section);
    recomp::overlays::replace_function(call::game_alloc.address, &guest::entry<&alloc_stand_in>);
    allocations.clear();
    next_block = kBlock;
    const BattleActor actor = make_actor(30.0f, 40.0f, 50.0f);
    // make_actor has already stored the block's address. It is cleared so that finding it again
    // shows the set-up stored the allocation.
    actor.work_block() = 0;
    EXPECT_EQ(call_script(set_up, {}), kScriptDoneGoOn);
    // One allocation holds the whole chain: 8 segments of 48 bytes are 384.
    EXPECT_EQ(allocations, std::vector<uint32_t>{384});
    EXPECT_EQ(actor.work_block(), kBlock);
    for (int32_t i = 0; i < ChainSegment::kCount; ++i) {
      const ChainSegment s = segment(i);
      // The anchor is the actor's position plus (12, 5, 0): 30 + 12 = 42, 40 + 5 = 45, and z stays
      // 50.
      EXPECT_EQ(s.position().x(), 42.0f);
      EXPECT_EQ(s.position().y(), 45.0f);
      EXPECT_EQ(s.position().z(), 50.0f);
      EXPECT_EQ(s.gravity(), 3.0f);
      EXPECT_EQ(s.vertical_speed(), 0.0f);
      EXPECT_EQ(s.pull_speed(), 0.0f);
      EXPECT_EQ(s.pull_decay(), 0.6f);
      EXPECT_EQ(s.pull_length(), 7.0f);
      EXPECT_EQ(s.slack_length(), 7.0f);
      EXPECT_EQ(s.tension_length(), 7.0f);
      EXPECT_EQ(part(i + 3).own_position().x(), 42.0f);
      EXPECT_EQ(part(i + 3).own_position().y(), 45.0f);
      EXPECT_EQ(part(i + 3).own_position().z(), 50.0f);
    }
  }
}

// Where the guest would write through a missing block or part (low memory), nothing is
// written.
TEST_F(HangingChain, AMissingBlockOrPartIsLeftAlone) {
  // Covers offsets up to 0x3FF, more than the 384 bytes of a whole chain, so a write to any
  // segment through a null block would be seen.
  const auto low_memory_clear = [&] {
    for (addr_t a = 0x80000000; a < 0x80000400; a += 4)
      if (guest::load<uint32_t>(rdram, a) != 0)
        return false;
    return true;
  };
  for (const Area& area : kAreas) {
    bring_in(area.section);
    const BattleActor actor = make_actor(0.0f, 100.0f, 0.0f);
    segments(12.0f, 105.0f, 12.0f, 90.0f, 0.0f, 0.0f, 0.6f);
    // Part 6 belongs to segment 3, the last one that can still find its part. Segments 4 to 7 have
    // none and the update must pass over them, yet still finish with its usual answer.
    part(6).next() = 0;  // parts 7 to 10 are gone
    EXPECT_EQ(update(area, 4), kScriptDoneGoOn) << area.name;
    EXPECT_EQ(part(6).own_position().y(), segment(3).position().y()) << area.name;
    EXPECT_EQ(part(7).own_position().y(), 0.0f) << area.name;
    actor.work_block() = 0;
    // A missing block does not hold the script up: the answer is to go on, whereas a missing actor
    // makes it wait.
    EXPECT_EQ(update(area, 4), kScriptDoneGoOn) << area.name;
    EXPECT_TRUE(low_memory_clear()) << area.name;
  }
  recomp::overlays::replace_function(call::game_alloc.address, &guest::entry<&alloc_stand_in>);
  next_block = 0;
  // The work block starts non-zero so that the 0 expected below proves the set-up stored the
  // failed allocation's result.
  make_actor(0.0f, 100.0f, 0.0f).work_block() = kBlock;
  EXPECT_EQ(call_script(chain_copy_in(kCreateChainSegmentsCopies, kChainArea190Section.value), {}), kScriptDoneGoOn);
  EXPECT_EQ(BattleActor(rdram, battle_record(rdram).enemy_actors(kOwnSlot)).work_block(), 0u);
  EXPECT_TRUE(low_memory_clear());
  // next_block is global and outlives this test, so it is put back for later ones.
  next_block = kBlock;
}

TEST_F(HangingChain, ThePolarHelpersOfBothAreas) {
  struct Helpers {
    size_t section;
    addr_t offset, cosine;
  };
  const Helpers helpers[] = {
      {kChainArea189Section.value, chain_copy_in(kAddPolarOffsetXyCopies, kChainArea189Section.value),
       chain_copy_in(kScaledCosineDegCopies, kChainArea189Section.value)},
      {kChainArea190Section.value, chain_copy_in(kAddPolarOffsetXyCopies, kChainArea190Section.value),
       chain_copy_in(kScaledCosineDegCopies, kChainArea190Section.value)},
  };
  // Two floats, x and then y, which is the layout the offset helper changes in place.
  constexpr addr_t kPoint = 0x80389000;
  for (const Helpers& h : helpers) {
    bring_in(h.section);
    // Angle 90: the point moves by the radius along -x; angle 0 along +y; 180 along -y.
    for (const auto& [angle, dx, dy] :
         {std::tuple{90.0f, -2.0f, 0.0f}, std::tuple{0.0f, 0.0f, 2.0f}, std::tuple{180.0f, 0.0f, -2.0f}}) {
      // Reset for each angle, because the offset helper adds to the point and the cosine helper
      // then overwrites its first float.
      guest::store<float>(rdram, kPoint, 1.0f);
      guest::store<float>(rdram, kPoint + 4, 1.0f);
      guest::call_pointer<void(addr_t, float, float)>(rdram, h.offset, kPoint, 2.0f, angle);
      EXPECT_NEAR(guest::load<float>(rdram, kPoint), 1.0f + dx, kNear) << angle;
      EXPECT_NEAR(guest::load<float>(rdram, kPoint + 4), 1.0f + dy, kNear) << angle;
      guest::call_pointer<void(addr_t, float, float)>(rdram, h.cosine, kPoint, 2.0f, angle);
      // The cosine helper stores radius * cos(angle), the same amount the offset helper adds to y,
      // so dy serves as the expected value: 2 at angle 0, about 0 at 90 and -2 at 180.
      EXPECT_NEAR(guest::load<float>(rdram, kPoint), dy, kNear) << angle;
    }
  }
}

TEST_F(HangingChain, AreaNinetysDropFallsFromHeight150WithItsTurnsStopped) {
  bring_in(kChainArea190Section.value);
  recomp::overlays::replace_function(effects::spawn_effect_4c.address, &guest::entry<&drop_stand_in>);
  drops.clear();
  // The words are x, floor and z: the middle one, -8, arrives as the floor, while the starting
  // height of 150 is fixed by the function.
  EXPECT_EQ(call_script(call::SpawnEffect4C.address, {30, -8, 12}), kScriptDoneGoOn);
  EXPECT_EQ(drops,
            std::vector<std::string>{"2 30.000000 150.000000 12.000000 -8.000000 -0.500000 -0.900000 0.500000 60"});
  for (addr_t offset = 0; offset < 0x50; offset += 4) {
    const bool turn = offset == 0x30 || offset == 0x34 || offset == 0x38;
    EXPECT_EQ(guest::load<uint32_t>(rdram, kDropData + offset), turn ? 0u : 0x11111111u) << offset;
  }
}

TEST_F(HangingChain, AreaEightyNinesUpdateIsGoneOnceAreaNinetyTakesItsRange) {
  bring_in(kChainArea189Section.value);
  EXPECT_EQ(recomp::overlays::find_function(call::UpdateHangingChain.address), &guest::entry<&UpdateHangingChain>);
  ASSERT_TRUE(guest::testing::make_bound_section_resident(kChainArea190Section.value));
  // Asks just that the address no longer leads to area 189's update, not that nothing is found
  // there, since area 190 may have code of its own at that address.
  EXPECT_NE(recomp::overlays::find_function(call::UpdateHangingChain.address), &guest::entry<&UpdateHangingChain>);
  EXPECT_EQ(recomp::overlays::find_function(call::UpdateHangingChainAtDepth.address),
            &guest::entry<&UpdateHangingChainAtDepth>);
}

}  // namespace
}  // namespace hanging_chain_test
}  // namespace game
