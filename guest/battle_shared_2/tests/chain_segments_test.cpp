// The chain enemy's set-up and polar helpers: every copy registered at its address in
// its battle area's section and called through the lookup with the section brought in;
// the actor found by a stand-in, the array from a recording stand-in of the allocator,
// the parts walked by the battle code's own lookup, and the sine and cosine from
// stand-ins that record the radians they are given.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle_shared_2/chain_segments.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "game_data/actor_blueprint.h"
#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"

namespace game {
namespace chain_segments_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kActor = 0x80381000, kParts = 0x80382000, kBlueprints = 0x80384000,
                 kArray = 0x80386000, kPoint = 0x80387000;
constexpr int32_t kOwnActorId = 0x204;
constexpr uint32_t kUntouched = 0x5A5A5A5A;

int32_t looked_up = 0;
// Works on the raw register context: the id arrives in r4 and the address leaves in r2. An id
// other than kOwnActorId yields 0, which is how a test makes the actor missing.
void actor_stand_in(uint8_t*, recomp_context* ctx) {
  looked_up = static_cast<int32_t>(ctx->r4);
  // The cast to int32_t makes the 0x80... address negative, so a wider register receives it
  // sign-extended, as MIPS holds 32-bit values.
  ctx->r2 = static_cast<int32_t>(looked_up == kOwnActorId ? kActor : 0);
}
std::vector<uint32_t> allocations;
// What the next allocation returns; a test sets it to 0 to play an allocator that has no memory
// left.
addr_t next_array = kArray;
addr_t alloc_stand_in(guest::Rdram, uint32_t size) {
  allocations.push_back(size);
  return next_array;
}
// The stand-ins' sine and cosine: host values of the radians, each call recorded.
std::vector<std::string> trig_calls;
float sine_stand_in(guest::Rdram, float radians) {
  // std::to_string keeps six decimals, so angles are compared as text to that precision and the
  // order of the sine and cosine calls is checked too.
  trig_calls.push_back("sin " + std::to_string(radians));
  return std::sin(radians);
}
float cosine_stand_in(guest::Rdram, float radians) {
  trig_calls.push_back("cos " + std::to_string(radians));
  return std::cos(radians);
}

class ChainSegments : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(kBattleSection);  // the part lookup
    recomp::overlays::replace_function(call::actor_from_id.address, actor_stand_in);
    recomp::overlays::replace_function(call::game_alloc.address, &guest::entry<&alloc_stand_in>);
    recomp::overlays::replace_function(call::sine_radians.address, &guest::entry<&sine_stand_in>);
    recomp::overlays::replace_function(call::cosine_radians.address, &guest::entry<&cosine_stand_in>);
    script().ownerActorId() = kOwnActorId;
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  // The actor at (x, y, z) with parts of blueprint indices 0 to `last`.
  BattleActor make_actor(float x, float y, float z, int last) {
    // Handles are views over guest memory: the actor and its parts sit at fixed addresses, so a
    // second make_actor overwrites the first one's state.
    const BattleActor actor(rdram, kActor);
    actor.position().set(x, y, z);
    actor.first_part_ptr() = kParts;
    // Builds last + 1 parts, 0x100 bytes apart, each linked to the next and the final one ending
    // the list with 0.
    for (int i = 0; i <= last; ++i) {
      const ActorPartRecord part(rdram, kParts + 0x100 * static_cast<addr_t>(i));
      part.next() = i < last ? part.address() + 0x100 : 0;
      part.blueprint_ptr() = kBlueprints + 0x40 * static_cast<addr_t>(i);
      // The index a part is found by is kept in its blueprint, not in the part, so each part gets
      // a blueprint of its own.
      PartBlueprint(rdram, part.blueprint_ptr()).index() = static_cast<int8_t>(i);
      // No expected position has a -1 in it, so a part still at -1 was not moved.
      part.own_position().set(-1.0f, -1.0f, -1.0f);
    }
    return actor;
  }
  ActorPartRecord part(int i) { return ActorPartRecord(rdram, kParts + 0x100 * static_cast<addr_t>(i)); }
  void fill_array() {
    // Fills 0x200 bytes, 0x80 more than the 0x180 the segments take, so a write past the end of
    // the array shows.
    for (addr_t a = kArray; a < kArray + 0x200; a += 4)
      guest::store<uint32_t>(rdram, a, kUntouched);
  }
};

TEST_F(ChainSegments, EveryCopyHangsTheEightSegmentsAndTheirPartsAtTheAnchor) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kCreateChainSegmentsCopies);
    for (const auto& row : kCreateChainSegmentsCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&CreateChainSegments>(row, sections));
      // The flag must make no difference: a repeated call allocates and places everything again,
      // just as the first does.
      for (const bool initial : {true, false}) {
        const std::string where = "section " + std::to_string(row.section);
        // Rebuilt in each round, which puts the parts back at -1; otherwise the previous round's
        // positions could pass for this one's.
        const BattleActor actor = make_actor(10.0f, 0.0f, -5.0f, 10);
        actor.work_block() = 0x80390000;  // a new array replaces the old one
        fill_array();
        allocations.clear();
        next_array = kArray;
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script(), initial),
                  kScriptDoneGoOn)
            << where;
        EXPECT_EQ(looked_up, kOwnActorId) << where;
        // One allocation of 384 bytes: 8 segments of 0x30 (48) bytes each.
        EXPECT_EQ(allocations, std::vector<uint32_t>{384}) << where;
        EXPECT_EQ(actor.work_block(), kArray) << where;
        for (int i = 0; i < ChainSegment::kCount; ++i) {
          const ChainSegment s(rdram, kArray + 0x30 * static_cast<addr_t>(i));
          // (10, 0, -5) + (12, 5, 0).
          EXPECT_EQ(s.position().x(), 22.0f) << where << i;
          EXPECT_EQ(s.position().y(), 5.0f) << where << i;
          EXPECT_EQ(s.position().z(), -5.0f) << where << i;
          // The set-up leaves the words at 0x0C and 0x10 of a segment alone, so they still hold
          // the fill and not zero.
          EXPECT_EQ(guest::load<uint32_t>(rdram, s.address() + 0x0C), kUntouched) << where << i;
          EXPECT_EQ(guest::load<uint32_t>(rdram, s.address() + 0x10), kUntouched) << where << i;
          EXPECT_EQ(s.gravity(), 3.0f) << where << i;
          EXPECT_EQ(s.vertical_speed(), 0.0f) << where << i;
          EXPECT_EQ(s.pull_speed(), 0.0f) << where << i;
          EXPECT_EQ(s.pull_decay(), 0.6f) << where << i;
          EXPECT_EQ(s.pull_length(), 7.0f) << where << i;
          EXPECT_EQ(s.slack_length(), 7.0f) << where << i;
          EXPECT_EQ(s.tension_length(), 7.0f) << where << i;
        }
        // The first word after the last segment: 8 * 0x30 = 0x180.
        EXPECT_EQ(guest::load<uint32_t>(rdram, kArray + 0x180), kUntouched) << where;
        for (int i = 0; i <= 10; ++i) {
          // Indices 3 to 10 are eight parts, one for each segment, all moved to the anchor's x, 10
          // + 12 = 22.
          const float want = i >= 3 ? 22.0f : -1.0f;  // parts 0 to 2 are the body's
          EXPECT_EQ(part(i).own_position().x(), want) << where << " part " << i;
        }
        EXPECT_EQ(part(10).own_position().y(), 5.0f) << where;
        EXPECT_EQ(part(10).own_position().z(), -5.0f) << where;
      }
    }
  });
}

// Where the game would write through a missing actor, array or part, nothing is written.
TEST_F(ChainSegments, AMissingActorArrayOrPartIsLeftAlone) {
  EXPECT_CHILD_OK([&] {
    const auto& row = kCreateChainSegmentsCopies[0];
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kCreateChainSegmentsCopies);
    // No expect_copy_entry is used here, so the section is brought in by hand before the copy's
    // address can be called.
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    const auto set_up = [&] {
      return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script(), true);
    };
    // Parts 7 to 10 are missing: 3 to 6 are placed.
    make_actor(0.0f, 0.0f, 0.0f, 6);
    next_array = kArray;
    EXPECT_EQ(set_up(), kScriptDoneGoOn);
    // With the actor at the origin the anchor is (12, 5, 0), so the last part that exists is at x
    // = 12.
    EXPECT_EQ(part(6).own_position().x(), 12.0f);
    // The last segment is filled in even though its part is missing: a gap in the parts does not
    // cut the array short.
    EXPECT_EQ(ChainSegment(rdram, kArray + 0x30 * 7).position().x(), 12.0f);
    // No array: the word holds 0 and no segment is written.
    const BattleActor actor = make_actor(0.0f, 0.0f, 0.0f, 10);
    fill_array();
    next_array = 0;
    EXPECT_EQ(set_up(), kScriptDoneGoOn);
    EXPECT_EQ(actor.work_block(), 0u);
    // Without an array the parts stay where they were as well, although all of them exist this
    // time.
    EXPECT_EQ(part(3).own_position().x(), -1.0f);
    // Segments written from offset 0 of guest memory would fall in this range, which is longer
    // than the 0x180 bytes they take.
    for (addr_t a = 0x80000000; a < 0x80000200; a += 4)
      EXPECT_EQ(guest::load<uint32_t>(rdram, a), 0u) << a;
    // No actor: nothing is allocated.
    allocations.clear();
    script().ownerActorId() = 0x205;
    EXPECT_EQ(set_up(), kScriptDoneGoOn);
    EXPECT_TRUE(allocations.empty());
  });
}

TEST_F(ChainSegments, ThePolarHelpersOfBothAreas) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      float length, angle;
      // 6.28318f is a shortened 2 pi and the order of the operations can change the rounding, so
      // the expected value is worked out in the same order.
      float radians;  // angle * 6.28318f / 360, the product first
      float dx, dy;   // the offset: -length sin, +length cos
    };
    const float r90 = 90.0f * 6.28318f / 360.0f, r180 = 180.0f * 6.28318f / 360.0f;
    // At 90 degrees the radians are 1.570795, a little under pi / 2, so the cosine is tiny but not
    // 0; the offsets are therefore computed, not written as round numbers. Length 0 must still ask
    // for both sine and cosine.
    const Case cases[] = {
        {2.0f, 0.0f, 0.0f, 0.0f, 2.0f},
        {2.0f, 90.0f, r90, -2.0f * std::sin(r90), 2.0f * std::cos(r90)},
        {2.0f, 180.0f, r180, -2.0f * std::sin(r180), 2.0f * std::cos(r180)},
        {0.0f, 37.0f, 37.0f * 6.28318f / 360.0f, 0.0f, 0.0f},
    };
    const auto offsets = guest::testing::bind_copy_sections<guest::NoCopyValues>(kAddPolarOffsetXyCopies);
    for (const auto& row : kAddPolarOffsetXyCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&add_polar_offset_xy>(row, offsets));
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " angle " + std::to_string(c.angle);
        // Starting from (1, 3) proves that the offset is added: length 2 at angle 0 gives (1, 5),
        // and at 180 about (1, 1).
        guest::store<float>(rdram, kPoint, 1.0f);
        guest::store<float>(rdram, kPoint + 4, 3.0f);
        guest::store<uint32_t>(rdram, kPoint + 8, kUntouched);
        trig_calls.clear();
        guest::call_pointer<void(addr_t, float, float)>(rdram, row.address, kPoint, c.length, c.angle);
        EXPECT_EQ(trig_calls,
                  (std::vector<std::string>{"sin " + std::to_string(c.radians), "cos " + std::to_string(c.radians)}))
            << where;
        EXPECT_FLOAT_EQ(guest::load<float>(rdram, kPoint), 1.0f + c.dx) << where;
        EXPECT_FLOAT_EQ(guest::load<float>(rdram, kPoint + 4), 3.0f + c.dy) << where;
        EXPECT_EQ(guest::load<uint32_t>(rdram, kPoint + 8), kUntouched) << where;
      }
    }
    const auto cosines = guest::testing::bind_copy_sections<guest::NoCopyValues>(kScaledCosineDegCopies);
    for (const auto& row : kScaledCosineDegCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&scaled_cosine_deg>(row, cosines));
      for (const Case& c : cases) {
        const std::string where = "section " + std::to_string(row.section) + " angle " + std::to_string(c.angle);
        // Here the result replaces what the word held, so the fill must be gone from it while the
        // next word keeps its own.
        guest::store<uint32_t>(rdram, kPoint, kUntouched);
        guest::store<uint32_t>(rdram, kPoint + 4, kUntouched);
        trig_calls.clear();
        guest::call_pointer<void(addr_t, float, float)>(rdram, row.address, kPoint, c.length, c.angle);
        // A single cosine and no sine: this helper yields just the one component.
        EXPECT_EQ(trig_calls, std::vector<std::string>{"cos " + std::to_string(c.radians)}) << where;
        EXPECT_FLOAT_EQ(guest::load<float>(rdram, kPoint), c.dy) << where;  // length cos
        EXPECT_EQ(guest::load<uint32_t>(rdram, kPoint + 4), kUntouched) << where;
      }
    }
  });
}

}  // namespace
}  // namespace chain_segments_test
}  // namespace game
