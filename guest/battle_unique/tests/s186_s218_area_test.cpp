// Battle areas s186 and s218: the two sways worked from their phase rule (the phase
// moved and wrapped into 0..360, the offset 3 sin(phase) truncated), the fade-flag
// holders and the byte clearing of s186, and the flashes, the growing entity and the
// entity trigger of s218, each with its area resident.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "area_fixture.h"
#include "battle_unique/s186_area.h"
#include "battle_unique/s218_area.h"
#include "calls/battle_unique.h"
#include "data/battle_unique.h"
#include "game_data/battle_record.h"
#include "game_data/collision.h"
#include "game_data/entities.h"
#include "game_data/player_record.h"

namespace game {
namespace s186_s218_area_test {
namespace {

using battle_testing::AreaTest;
using battle_testing::calls_to;
using battle_testing::recorded;
using battle_testing::Recorded;
using guest::addr_t;

// Loads the s186 section through the shared area fixture, which also supplies the own actor, the
// script and the call helpers used below.
class S186Area : public AreaTest {
 protected:
  S186Area() : AreaTest(kS186AreaSection.value) {}
};

class S218Area : public AreaTest {
 protected:
  S218Area() : AreaTest(kS218AreaSection.value) {}
};

// One call of a sway: the phase in degrees before it, whether it is a first call, and the phase
// and height offset it must leave. Both sway tests use it with their own step.
struct SwayCase {
  int32_t phase;  // before the call
  bool initial;
  int32_t want_phase;
  int8_t want_offset;
};

// s186: 15 degrees a call, from 0 on a first call. 3 sin 15 = 0.78, 3 sin 30 = 1.5,
// 3 sin 45 = 2.12, 3 sin 210 = -1.5; 345 + 15 wraps to 0.
TEST_F(S186Area, SwayRestartsOnAFirstCallAndStepsFifteenDegrees) {
  // The first case starts at 100 but ends at 15, which shows the restart from 0. In the fourth,
  // -1.5 becomes -1: the offset is cut toward zero, not rounded down.
  const SwayCase cases[] = {
      {100, true, 15, 0}, {15, false, 30, 1}, {30, false, 45, 2}, {195, false, 210, -1}, {345, false, 0, 0},
  };
  for (const SwayCase& c : cases) {
    data::b_area_s186_sway_phase(rdram) = c.phase;
    // A value no case expects, so the offsets of 0 prove that the call really stored one.
    own.extra_height() = 99;
    EXPECT_EQ(call(call::b_area_s186_SwayOwnActor.address, c.initial), kScriptBlocked);
    EXPECT_EQ(data::b_area_s186_sway_phase(rdram), c.want_phase) << c.phase;
    EXPECT_EQ(own.extra_height(), c.want_offset) << c.phase;
  }
}

// s218: 9 degrees a call and nothing resets it. 3 sin 59 = 2.57, 3 sin 210 = -1.5,
// 355 + 9 = 364 wraps to 4 (3 sin 4 = 0.21).
TEST_F(S218Area, SwayStepsNineDegreesAndKeepsItsPhase) {
  // The first case is a first call yet goes from 50 to 59; a restart from 0 would give 9.
  const SwayCase cases[] = {{50, true, 59, 2}, {201, false, 210, -1}, {355, false, 4, 0}};
  for (const SwayCase& c : cases) {
    data::b_area_s218_sway_phase(rdram) = c.phase;
    // Unlike the s186 sway, which answers blocked, this one is done after each call, so the phase
    // has to live on between calls in the overlay's data.
    EXPECT_EQ(call(call::b_area_s218_SwayOwnActor.address, c.initial), kScriptDoneGoOn);
    EXPECT_EQ(data::b_area_s218_sway_phase(rdram), c.want_phase) << c.phase;
    EXPECT_EQ(own.extra_height(), c.want_offset) << c.phase;
  }
}

TEST_F(S186Area, TheFlagHoldersClearTheirBitOnElevenCallsAndEndOnTheEleventh) {
  const struct {
    addr_t function;
    uint32_t bit;
  } cases[] = {{call::b_area_s186_HoldFlag2Clear_02.address, 0x2}, {call::b_area_s186_HoldFlag2Clear_04.address, 0x4}};
  for (const auto& c : cases) {
    std::vector<int32_t> results;
    for (int32_t n = 0; n < 11; ++n) {
      // Set again before each call, so every one of the eleven must clear the bit itself. The
      // other bits have to survive: 0xFF becomes 0xFD for bit 0x2 and 0xFB for 0x4.
      battle().flags2() = 0xFF;
      // Only n = 0 is a first call, which starts the count afresh for each of the two functions.
      results.push_back(call(c.function, n == 0));
      EXPECT_EQ(battle().flags2(), 0xFFu & ~c.bit) << "call " << n;
    }
    EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
  }
}

TEST_F(S186Area, TheByteClearingClearsTheFirstByteOfEachRow) {
  // Fills two bytes of each row, so that the second shows whether the clearing goes past the
  // first.
  for (int32_t i = 0; i < 2; ++i) {
    battle().slot_bytes_a(i) = 0xFF;
    battle().slot_bytes_b(i) = 0xFF;
  }
  EXPECT_EQ(call(call::b_area_s186_ClearBattleBytes.address, true), kScriptDoneGoOn);
  EXPECT_EQ(battle().slot_bytes_a(0), 0);
  EXPECT_EQ(battle().slot_bytes_b(0), 0);
  EXPECT_EQ(battle().slot_bytes_a(1), 0xFF);
  EXPECT_EQ(battle().slot_bytes_b(1), 0xFF);
}

// The overlay's calls of a flash: the rectangle over the whole screen and the back
// overlay's kind and amount, on the first call and on the last.
TEST_F(S218Area, TheFlashesCoverTheScreenForTheirFramesThenSwitchOff) {
  const struct {
    addr_t function;
    int32_t later_calls;
  } cases[] = {{call::b_area_s218_FlashScreen.address, 30}, {call::ShowBackOverlayFlash.address, 20}};
  for (const auto& c : cases) {
    // Drops the first flash's calls, or the counts of 4 and 2 below would include them for the
    // second.
    recorded().clear();
    EXPECT_EQ(later_calls_until_done(c.function), c.later_calls);
    const std::vector<Recorded> points = calls_to(call::screen_overlay_set_point.address);
    const std::vector<Recorded> backs = calls_to(call::screen_overlay_set_back.address);
    // Asserted rather than expected, because the loop and the checks below index these entries.
    ASSERT_EQ(points.size(), 4u);
    ASSERT_EQ(backs.size(), 2u);
    for (size_t i = 0; i < 4; ++i) {
      // Points come in pairs, corner 0 at (0, 0) and corner 1 at (320, 240): entries 0 and 1
      // belong to the first call, 2 and 3 to the last.
      const int32_t corner = static_cast<int32_t>(i % 2);
      EXPECT_EQ((std::array<int32_t, 4>{points[i].arg(0), points[i].arg(1), points[i].arg(2), points[i].arg(3)}),
                (std::array<int32_t, 4>{1, corner, 320 * corner, 240 * corner}));
    }
    EXPECT_EQ(backs[0].arg(0), 12);
    EXPECT_EQ(backs[0].farg(1), 150.0f);
    EXPECT_EQ(backs[1].arg(0), 255);
    EXPECT_EQ(backs[1].farg(1), -1.0f);
  }
}

// Guest addresses picked for the test. The blueprint lies within the 0x400 bytes cleared from
// kEntity on, and kHandler is the first address after them.
constexpr addr_t kEntity = 0x80700000, kBlueprint = 0x80700200, kHandler = 0x80700400;

// The result goes in r2, sign-extended as a 32-bit address is held in a 64-bit MIPS register.
void entity_at_test_place(uint8_t*, recomp_context* ctx) { ctx->r2 = recomp::sign_extend32(kEntity); }

// What the entity's handler saw when it was called.
struct HandlerSaw {
  int32_t calls = 0;
  uint32_t argument = 0;
  int16_t contact = 0;
  uint32_t player_flags = 0;
  uint8_t contact_set = 0, contact_timer = 0;
  int8_t action = 0;
};
HandlerSaw& saw() {
  static HandlerSaw s;
  return s;
}
// Copies the state at the moment of the call, because the trigger changes the timer and the
// collider again afterwards. The count is the old one plus 1, so a second call would show.
void handler(uint8_t* rdram, recomp_context* ctx) {
  const Entity entity(rdram, kEntity);
  saw() = {saw().calls + 1,
           static_cast<uint32_t>(ctx->r4),
           player_contact(rdram).hammer_collider(),
           player_record(rdram).flags(),
           entity.contact_set(),
           entity.contact_timer(),
           player_record(rdram).action_state()};
}

TEST_F(S218Area, TheTriggerCallsTheHandlerAsThoughTheHammerStruckAndLeavesTheAfterHitState) {
  stand_in(call::entity_lookup.address, entity_at_test_place);
  stand_in(kHandler, handler);
  saw() = {};
  clear(kEntity, 0x400);
  const Entity entity(rdram, kEntity);
  // The starting values differ from those expected later: timer 3 must become 0 for the handler
  // and 10 after it, collider 77 must be replaced and end at -1, and the flags 0x1 and 0x2 must
  // survive the bits added.
  entity.flags() = 0x1;
  entity.contact_timer() = 3;
  entity.blueprint_ptr() = kBlueprint;
  entity.blueprint().contact_handler() = kHandler;
  player_record(rdram).flags() = 0x2;
  player_contact(rdram).hammer_collider() = 77;
  // The entity's index, which the trigger takes from this local: with 0x4000 added, the handler
  // sees 0x4005 as the hammer's contact.
  script.localWords(9) = 5;
  EXPECT_EQ(call(call::TriggerEntityHandler.address, true), kScriptDoneGoOn);
  ASSERT_EQ(saw().calls, 1);
  EXPECT_EQ(saw().argument, kEntity);
  EXPECT_EQ(saw().contact, 5 | 0x4000);
  EXPECT_EQ(saw().player_flags, 0x2u | 0x1000000u);
  EXPECT_EQ(saw().contact_set, 0x40);
  EXPECT_EQ(saw().contact_timer, 0);
  EXPECT_EQ(saw().action, 18);
  EXPECT_EQ(entity.contact_timer(), 10);
  EXPECT_EQ(entity.flags(), 0x1u | 0x10000u);
  EXPECT_EQ(player_contact(rdram).hammer_collider(), -1);
  EXPECT_EQ(player_record(rdram).flags(), 0x2u | 0x1000000u) << "the player's flag stays";
}

// t = (60 - count) / 60 for the counts 60 down to 0; the turn (1 - cos(t pi)) 540.
TEST_F(S218Area, TheEntityGrowsAndTurnsOverSixtyOneCalls) {
  stand_in(call::entity_lookup.address, entity_at_test_place);
  clear(kEntity, 0x100);
  const Entity entity(rdram, kEntity);
  std::vector<int32_t> results;
  std::vector<float> scales, turns;
  // The count runs from 60 down to 0 with both ends included, hence 61 calls: 60 blocked and the
  // last one done.
  for (int32_t n = 0; n < 61; ++n) {
    results.push_back(call(call::b_area_s218_GrowSpinEntity.address, n == 0));
    scales.push_back(entity.scale().x());
    turns.push_back(entity.rotation().y());
    EXPECT_EQ(entity.scale().y(), entity.scale().x());
    EXPECT_EQ(entity.scale().z(), entity.scale().x());
  }
  EXPECT_EQ(std::count(results.begin(), results.end(), kScriptBlocked), 60);
  EXPECT_EQ(results.back(), kScriptDoneGoOn);
  EXPECT_EQ(scales.front(), 0.0f);
  EXPECT_EQ(turns.front(), 0.0f);
  // Call 30 is halfway: t = 30 / 60 = 0.5 is the scale itself, and the turn is (1 - cos 90) 540 =
  // 540.
  EXPECT_FLOAT_EQ(scales[30], 0.5f);
  // A small tolerance, as the cosine of a quarter turn is not exactly 0 in floating point.
  EXPECT_NEAR(turns[30], 540.0f, 0.01f);
  EXPECT_NEAR(turns[15], 158.16f, 0.01f) << "(1 - cos 45) 540";
  EXPECT_FLOAT_EQ(scales.back(), 1.0f);
  // At t = 1 the cosine is -1, so the turn ends at 2 * 540 = 1080, three full turns.
  EXPECT_FLOAT_EQ(turns.back(), 1080.0f);
}

}  // namespace
}  // namespace s186_s218_area_test
}  // namespace game
