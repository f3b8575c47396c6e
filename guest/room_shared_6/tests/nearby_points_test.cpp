// The points beside the player and ahead of the partner: every copy registered at its
// address in its section, its section brought in just before it is called through the
// lookup, and the point it writes back compared with worked values computed apart from
// the code (the true sine table, the current camera among four, the partner's NPC found
// by its id through a stand-in).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "calls/game_states.h"
#include "game_data/camera.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_6/nearby_points.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace nearby_points_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;
using Rows = std::span<const Row>;
using Point = std::array<int32_t, 3>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kPartnerNpc = 0x80381000;
constexpr int32_t kCamera = 2;  // the current camera; the others hold yaws that would show
constexpr int16_t kCollisionHeight = 37;
constexpr int32_t kUntouched = 0x5A5A5A5A;

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

std::vector<int32_t> npc_ids;  // the ids the copies looked up
void find_npc_stand_in(uint8_t*, recomp_context* ctx) {
  npc_ids.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kPartnerNpc);
}

// One call sequence of a copy: the current camera's yaw, the player's sprite facing or
// the partner's yaw, the point in local words 0 to 2, how often it is called and what
// the words hold after.
struct Case {
  const char* name;
  float camera_yaw;
  float angle;
  Point from;
  int calls;
  Point want;
};

class NearbyPoints : public guest::testing::GuestTest {
 protected:
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }

  void SetUp() override {
    GuestTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    data::current_camera_id(rdram) = kCamera;
    for (int32_t i = 0; i < 4; ++i)
      cameras(rdram, i).yaw() = 45.0f + static_cast<float>(i);
    player_record(rdram).collision_height() = kCollisionHeight;
    recomp::overlays::replace_function(call::find_npc_by_id.address, find_npc_stand_in);
  }

  // Places every row, then for each copy brings its section in and runs each case on
  // local words 0 to 2 through the lookup, as the first call and as a repeat.
  void run_cases(Rows rows, recomp_func_t* entry, const std::vector<Case>& cases,
                 void (*set_angle)(guest::Rdram, float)) {
    const std::map<size_t, addr_t> sections = guest::testing::bind_copy_sections(rows);
    for (const Row& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
      for (const Case& c : cases) {
        for (const bool initial : {true, false}) {
          guest::testing::make_section_resident(row.section, sections.at(row.section));
          const std::string where =
              std::string(c.name) + " section " + std::to_string(row.section) + (initial ? " first" : " repeat");
          cameras(rdram, kCamera).yaw() = c.camera_yaw;
          set_angle(rdram, c.angle);
          for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
            script().localWords(i) = i < 3 ? c.from[static_cast<size_t>(i)] : kUntouched;
          for (int i = 0; i < 3; ++i)
            guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), local(i));
          for (int n = 0; n < c.calls; ++n)
            EXPECT_EQ(call(row.address, initial), kScriptDoneGoOn) << where;
          for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
            EXPECT_EQ(script().localWords(i), i < 3 ? c.want[static_cast<size_t>(i)] : kUntouched)
                << where << " word " << i;
        }
      }
    }
  }

  int32_t call(addr_t address, bool initial) {
    script().argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
};

void set_player_facing(guest::Rdram rdram, float facing) { player_record(rdram).sprite_rotation() = facing; }
void set_partner_yaw(guest::Rdram rdram, float yaw) { NpcRecord(rdram, kPartnerNpc).yaw() = yaw; }

TEST_F(NearbyPoints, EachCopyOfThePointBesideThePlayerMovesItToTheFacedSideAtHalfHeight) {
  EXPECT_CHILD_OK([&] {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        // Heading 260: x is -14.77, truncated toward zero.
        {"facing 0", 0.0f, 0.0f, {0, 0, 0}, 1, {-14, 18, 2}},
        {"facing 180", 0.0f, 180.0f, {0, 0, 0}, 1, {14, 18, 2}},
        {"yaw 90", 90.0f, 0.0f, {100, 0, -50}, 1, {97, 18, -64}},
        {"heading 400 wrapped", 300.0f, 180.0f, {0, 0, 0}, 1, {9, 18, -11}},
        {"y -1.5", 0.0f, 0.0f, {0, -20, 0}, 1, {-14, -1, 2}},
        {"facing -0", 0.0f, -0.0f, {0, 0, 0}, 1, {-14, 18, 2}},
        {"facing 0.001", 0.0f, 0.001f, {0, 0, 0}, 1, {14, 18, 2}},
        {"facing NaN", 0.0f, nan, {0, 0, 0}, 1, {14, 18, 2}},
        {"twice", 0.0f, 0.0f, {0, 0, 0}, 2, {-28, 36, 4}},
    };
    run_cases(kGetPointBesidePlayerCopies, &guest::copy_entry<&GetPointBesidePlayer>, cases, set_player_facing);
  });
}

TEST_F(NearbyPoints, EachCopyOfThePointAheadOfThePartnerMovesItAlongThePartnerThenTowardTheCamera) {
  EXPECT_CHILD_OK([&] {
    const std::vector<Case> cases = {
        // z is -4.10, truncated toward zero.
        {"partner 20", 0.0f, 20.0f, {0, 0, 0}, 1, {5, 0, -4}},
        {"camera 90", 90.0f, 45.0f, {100, 20, -50}, 1, {100, 20, -60}},
        {"partner 135", 90.0f, 135.0f, {-30, -7, 40}, 1, {-29, -7, 50}},
        {"380 wrapped", 200.0f, 0.0f, {0, 0, 0}, 1, {3, 0, -24}},
        {"480 wrapped", 300.0f, 20.0f, {0, 0, 0}, 1, {13, 0, -9}},
        {"twice", 0.0f, 20.0f, {0, 0, 0}, 2, {10, 0, -8}},
        // The partner's yaw is used as stored: 380 moves as 20 does.
        {"partner 380", 0.0f, 380.0f, {0, 0, 0}, 1, {5, 0, -4}},
        // y passes through single precision.
        {"y past 2^24", 0.0f, 20.0f, {0, 16777217, 0}, 1, {5, 16777216, -4}},
    };
    npc_ids.clear();
    run_cases(kGetPointAheadOfPartnerCopies, &guest::copy_entry<&GetPointAheadOfPartner>, cases, set_partner_yaw);
    EXPECT_FALSE(npc_ids.empty());
    for (const int32_t id : npc_ids)
      EXPECT_EQ(id, -4);
  });
}

// All three variables are read before any is written, and the writes go X, Y, Z: one
// variable named as X and Z ends with the new z; a literal supplies its value and takes
// nothing.
TEST_F(NearbyPoints, TheVariablesAreReadFirstAndWrittenInOrderAndALiteralTakesNothing) {
  EXPECT_CHILD_OK([&] {
    struct Shared {
      const char* name;
      Rows rows;
      recomp_func_t* entry;
      void (*set_angle)(guest::Rdram, float);
      float angle;
      Point same_as_x_and_z;  // words 0 and 1 after (X = Z = word 0 from 0, Y = word 1 from 0)
      Point literal_x;        // words 0 to 2 after (X a literal 7, words 1 and 2 from 0)
    };
    const Shared shared[] = {
        {"beside",
         kGetPointBesidePlayerCopies,
         &guest::copy_entry<&GetPointBesidePlayer>,
         set_player_facing,
         0.0f,
         {2, 18, kUntouched},
         {kUntouched, 18, 2}},
        {"ahead",
         kGetPointAheadOfPartnerCopies,
         &guest::copy_entry<&GetPointAheadOfPartner>,
         set_partner_yaw,
         20.0f,
         {-4, 0, kUntouched},
         {kUntouched, 0, -4}},
    };
    for (const Shared& s : shared) {
      const std::map<size_t, addr_t> sections = guest::testing::bind_copy_sections(s.rows);
      const Row& row = s.rows.front();
      ASSERT_TRUE(guest::testing::expect_copy_entry(s.entry, row, sections));
      cameras(rdram, kCamera).yaw() = 0.0f;
      s.set_angle(rdram, s.angle);
      const std::pair<std::array<int32_t, 3>, Point> layouts[] = {
          {{local(0), local(1), local(0)}, s.same_as_x_and_z},
          {{7, local(1), local(2)}, s.literal_x},
      };
      for (const auto& [args, want] : layouts) {
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        script().localWords(0) = 0;
        script().localWords(1) = 0;
        script().localWords(2) = kUntouched;
        if (args[0] == 7)
          script().localWords(0) = kUntouched, script().localWords(2) = 0;
        for (int i = 0; i < 3; ++i)
          guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[static_cast<size_t>(i)]);
        EXPECT_EQ(call(row.address, true), kScriptDoneGoOn) << s.name;
        for (int i = 0; i < 3; ++i)
          EXPECT_EQ(script().localWords(i), want[static_cast<size_t>(i)]) << s.name << " word " << i;
      }
    }
  });
}

}  // namespace
}  // namespace nearby_points_test
}  // namespace game
