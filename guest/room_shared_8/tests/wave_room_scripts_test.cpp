// The vertex-wave rooms' script functions: every copy registered at its address in its
// section with the size of its code and called through the lookup, against values worked
// out by hand from the functions' rules (the true sine table, so that the quarter turns
// are exact): the cosine blend with and without its clamp, the resolver's three kinds of
// NPC argument, the bobbing position and its unsigned phase, and the point beside NPC 0.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_8/wave_room_scripts.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace wave_room_scripts_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kNpc = 0x80381000;
constexpr int32_t kMissingId = 99, kOwnerId = 6;
// Put into the script's local words beforehand, so that an output the function should leave alone
// can be told from one it wrote.
constexpr int32_t kUntouched = 0x5A5A5A5A;

// Gives the argument word that names local word n, not the value in it, so a function can write
// its result through the argument.
int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }
int32_t fixed(float x) { return ScriptArgWord::encode(x); }

std::vector<int32_t> looked_up;
void find_npc_stand_in(uint8_t*, recomp_context* ctx) {
  looked_up.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(ctx->r4) == kMissingId ? 0 : static_cast<int32_t>(kNpc);
}

// Sets up a script owned by NPC 6 with all its local words marked, the interpreter's section and
// the sine tables, and a lookup that records its calls.
class WaveRoomScriptsTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);  // the script interpreter's argument words
    test_data::install_trigonometry_tables(rdram);
    looked_up.clear();
    recomp::overlays::replace_function(call::find_npc_by_id_or_null.address, find_npc_stand_in);
    script.ownerNpcId() = kOwnerId;
    for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
      script.localWords(i) = kUntouched;
  }
  template <size_t N>
  void arguments(const std::array<int32_t, N>& words) {
    // Lays the words out one after another at kArgs and points the script at the first, as a
    // function expects to find them when it is called.
    for (size_t i = 0; i < N; ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
    script.argPointer() = kArgs;
  }
  // A float variable as the script reads it back.
  float local_float(int n) const { return evt_resolve_float(rdram, script, local(n)); }

  const ScriptInstance script{rdram, kScript};
  const NpcRecord npc{rdram, kNpc};
};

// The value runs from start to end along half a cosine as the counter goes from 0 to the duration;
// the clamp decides what happens once the counter is past it.
TEST_F(WaveRoomScriptsTest, EachCosineBlendCopyEasesAlongHalfACosineAndClampsWhenAsked) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      int32_t counter, duration, clamp;
      float phase, want;
      int32_t want_counter;
    };
    // Start 10, end 20: half 5, value 15 - 5 cos(180 c / d + phase).
    const Case cases[] = {
        {"start", 0, 10, 0, 0.0f, 10.0f, 0},
        {"middle", 5, 10, 0, 0.0f, 15.0f, 5},
        {"end", 10, 10, 1, 0.0f, 20.0f, 10},
        {"past the end swings back", 15, 10, 0, 0.0f, 15.0f, 15},
        {"past the end clamped", 15, 10, 1, 0.0f, 20.0f, 10},
        {"phase", 0, 10, 0, 90.0f, 15.0f, 0},
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kCosineBlendValueDegreesCopies);
    for (const auto& row : kCosineBlendValueDegreesCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&CosineBlendValueDegrees>(row, sections, kCosineBlendValueDegreesSize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        script.localWords(3) = c.counter;
        script.localWords(4) = c.duration;
        // In order: counter, result, start, end, duration, clamp flag and phase in degrees.
        // Counter and duration are passed as variables, so the function must resolve them, and it
        // can write the counter back.
        arguments<7>({local(3), local(5), fixed(10.0f), fixed(20.0f), local(4), c.clamp, fixed(c.phase)});
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, false),
                  kScriptDoneGoOn)
            << where;
        // Counter 15 of 10 gives cos 270 = 0 and so 15 when unclamped; clamped to 10 it gives cos
        // 180 = -1 and so 20. A phase of 90 at counter 0 gives cos 90 = 0, again 15.
        EXPECT_FLOAT_EQ(local_float(5), c.want) << where;
        // The clamp reaches the script's own variable: 15 comes back as 10, while without the
        // clamp it stays 15.
        EXPECT_EQ(script.localWords(3), c.want_counter) << where;
      }
    }
  });
}

// One argument word carries three kinds of value: -1 is the script's owner, anything below
// -270000000 is a record's address, and the rest are ids to look up.
TEST_F(WaveRoomScriptsTest, EachResolverCopyTellsOwnerRecordAndIdApart) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      int32_t argument;
      addr_t want;
      std::vector<int32_t> ids;
    };
    // 0x80390000 read as a signed word is -2143748096, far below the bound, so it comes back
    // unchanged and no lookup is made. A missing id gives 0.
    const Case cases[] = {
        {"owner", -1, kNpc, {kOwnerId}},
        {"record", static_cast<int32_t>(0x80390000), 0x80390000, {}},
        // The bound itself is an id (the test is strict).
        {"bound", -270000000, kNpc, {-270000000}},
        {"id", 3, kNpc, {3}},
        {"missing", kMissingId, 0, {kMissingId}},
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kRoomResolveScriptNpcCopies);
    for (const auto& row : kRoomResolveScriptNpcCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&room_resolve_script_npc>(row, sections, kRoomResolveScriptNpcSize));
      for (const Case& c : cases) {
        // Emptied for each case, so that the log holds only this call's lookups.
        looked_up.clear();
        EXPECT_EQ(guest::call_copy<&room_resolve_script_npc>(rdram, row.address, script, c.argument), c.want)
            << c.name << " section " << row.section;
        EXPECT_EQ(looked_up, c.ids) << c.name;
      }
    }
  });
}

// A call first adds 4 to the room's phase, whatever the animation, and takes 360 off once if the
// sum reaches it; the height then gets 2 * sin(phase) added, for the bobbing animations alone.
TEST_F(WaveRoomScriptsTest, EachBobCopyStepsItsRoomsPhaseAndBobsOnlyTheBobbingAnimations) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      uint32_t animation;
      int32_t which;
      uint32_t phase, want_phase;
      float want_y;  // npc y is 40
      bool found;
    };
    // From 86 the phase becomes 90 and y is 40 + 2 = 42; from 266 it becomes 270 and y is 38. A
    // phase of 1000 goes to 1004 - 360 = 644, since only one turn is taken off. 0xFFFFFF00 would
    // stay under 360 if compared as signed, but as unsigned it loses a turn.
    const Case cases[] = {
        {"quarter turn", 0xB60004, 4, 86, 90, 42.0f, true},
        {"wraps to 0", 0xB6000C, 4, 356, 0, 40.0f, true},
        {"three quarters", 0xB60000, -1, 266, 270, 38.0f, true},
        {"not a bobbing animation", 0xB60001, 4, 86, 90, 40.0f, true},
        // Unsigned: -2 + 4 is 2, under 360.
        {"unsigned", 0xB60008, 4, 0xFFFFFFFE, 2, 40.07f, true},
        {"past a turn", 0xB60001, 4, 1000, 644, 40.0f, true},
        // Compared as unsigned: a "negative" phase is 360 or more.
        {"high word", 0xB60001, 4, 0xFFFFFF00, 0xFFFFFD9C, 40.0f, true},
        {"no NPC", 0xB60004, kMissingId, 86, 86, 0.0f, false},
    };
    const auto own = guest::testing::bind_copy_sections<NpcBobCopy>(kGetNpcPositionWithBobCopies);
    for (const auto& row : kGetNpcPositionWithBobCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GetNpcPositionWithBob>(row, own, kGetNpcPositionWithBobSize));
      // Each room's copy must call the resolver of its own section, as another room's may not be
      // resident.
      EXPECT_EQ(row.values.resolve_npc, guest::copy_address_in(kRoomResolveScriptNpcCopies, row.section));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        // Marked again for every case, or the position written by the case before would hide a
        // missing write or a stray one.
        for (int i = 0; i < 3; ++i)
          script.localWords(i) = kUntouched;
        npc.pos().set(-7.5f, 40.0f, 300.25f);
        npc.animation() = c.animation;
        guest::store<uint32_t>(rdram, row.values.bob_phase, c.phase);
        arguments<4>({c.which, local(0), local(1), local(2)});
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, true), kScriptDoneGoOn)
            << where;
        EXPECT_EQ(guest::load<uint32_t>(rdram, row.values.bob_phase), c.want_phase) << where;
        // Without an NPC the function returns before it writes a position, and the phase stays at
        // 86 too, though the script still goes on.
        if (!c.found) {
          for (int i = 0; i < 3; ++i)
            EXPECT_EQ(script.localWords(i), kUntouched) << where;
          continue;
        }
        EXPECT_EQ(local_float(0), -7.5f) << where;
        // The margin takes in the rounding of the expected 40.07: 2 * sin(2 degrees) is 0.0698.
        EXPECT_NEAR(local_float(1), c.want_y, 0.01f) << where;
        EXPECT_EQ(local_float(2), 300.25f) << where;
      }
    }
  });
}

// The centre lies at a fixed offset of (30, 50, 0) from NPC 0, so (100, 20, -40) gives (130, 70,
// -40). The radius is then laid off by the NPC's yaw: x loses r * sin(yaw) and z gains r *
// cos(yaw).
TEST_F(WaveRoomScriptsTest, EachOffsetPointCopyPlacesItsRadiusBesideNpc0) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<OffsetPointCopy>(kGetOffsetPointNearNpc0Copies);
    for (const auto& row : kGetOffsetPointNearNpc0Copies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&GetOffsetPointNearNpc0>(row, sections, kGetOffsetPointNearNpc0Size));
      // With 170 in section 521 a yaw of 90 puts x at 130 - 170 = -40; with 70 elsewhere it is 60.
      EXPECT_EQ(row.values.radius, row.section == 521 ? 170.0f : 70.0f);
      const float r = row.values.radius;
      struct Case {
        float angle;
        std::array<float, 3> want;
      };
      const Case cases[] = {{0.0f, {130.0f, 70.0f, -40.0f + r}},
                            {90.0f, {130.0f - r, 70.0f, -40.0f}},
                            {270.0f, {130.0f + r, 70.0f, -40.0f}}};
      for (const Case& c : cases) {
        looked_up.clear();
        npc.pos().set(100.0f, 20.0f, -40.0f);
        npc.yaw() = c.angle;
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, true),
                  kScriptDoneGoOn);
        // One lookup a call, and for id 0: the script's owner, NPC 6 here, plays no part.
        EXPECT_EQ(looked_up, std::vector<int32_t>{0});
        // No argument list is set up in this test: the point goes straight to local words 0 to 2
        // as x, y and z.
        for (int i = 0; i < 3; ++i)
          EXPECT_NEAR(local_float(i), c.want[static_cast<size_t>(i)], 1e-3f)
              << "section " << row.section << " angle " << c.angle << " word " << i;
      }
    }
  });
}

}  // namespace
}  // namespace wave_room_scripts_test
}  // namespace game
