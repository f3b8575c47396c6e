// The town rooms' screen overlay, camera and partner script functions: every copy of the
// seven registered at its address in its section with the size of its code and called
// through the lookup, against values worked out by hand (the overlay setters and the
// cameras are the real ones; the partner requests and the suspension are recording
// stand-ins), and the seven lying in the same order at the same distances in every room.

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "calls/player_data.h"
#include "data/messages_items.h"
#include "game_data/camera.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "messages_items/screen_overlays.h"
#include "platform/testing/child_process.h"
#include "room_shared_8/screen_camera_partner.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace screen_camera_partner_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;
using Rows = std::span<const Row>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400;
// A value that none of the functions is expected to store, so finding it again means the word was
// left alone.
constexpr int32_t kUntouched = 0x5A5A5A5A;

// An argument word for local word n, used here to name the place where a function stores its
// result.
int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

// Holds every requested id in order, so a comparison with a one-element vector also proves that
// there was just one request.
std::vector<int32_t> requests;
// The argument is kept as a signed number, because the requests may be negative.
void request_stand_in(uint8_t*, recomp_context* ctx) { requests.push_back(static_cast<int32_t>(ctx->r4)); }
int suspensions = 0;
// The call's arguments are ignored: only how often it happens matters.
void suspend_stand_in(uint8_t*, recomp_context*) { ++suspensions; }

class ScreenCameraPartnerTest : public guest::testing::GuestTest {
 protected:
  // The sections are loaded before any copy runs, because the functions under test call into them.
  // The recorders are emptied here for each test, and again in `prepare` where every copy needs a
  // fresh count.
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection2);  // the screen overlays
    load_section(guest::kSection3);  // the script interpreter's argument words
    requests.clear();
    suspensions = 0;
    recomp::overlays::replace_function(call::partner_request_change.address, request_stand_in);
    recomp::overlays::replace_function(call::partner_suspend_script.address, suspend_stand_in);
  }
  // Calls every copy of a family with the argument words, after `prepare`, and `check`s.
  template <auto Body, class Prepare, class Check>
  void each_copy(Rows rows, uint32_t size, const std::vector<int32_t>& words, Prepare prepare, Check check) {
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const Row& row : rows) {
      // A failed ASSERT leaves this helper and skips the remaining copies, but the calling test
      // carries on with its next case.
      ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections, size));
      for (size_t i = 0; i < words.size(); ++i)
        guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), words[i]);
      script.argPointer() = kArgs;
      // Runs after the argument words are in place and directly before the call, so it can plant
      // old values that the call must replace or preserve.
      prepare();
      // The flag is true for even section numbers and false for odd ones, and the expectations are
      // the same for both: the result must not depend on it.
      EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, row.section % 2 == 0),
                kScriptDoneGoOn);
      check("section " + std::to_string(row.section));
    }
  }

  const ScriptInstance script{rdram, kScript};
};

TEST_F(ScreenCameraPartnerTest, TheFrontOverlayTakesTheLowBytesOfItsColourKindAndAmount) {
  EXPECT_CHILD_OK([&] {
    const ScreenOverlay front = screen_overlays(rdram, kScreenOverlayFront);
    const ScreenOverlay back = screen_overlays(rdram, kScreenOverlayBack);
    // 300 is 256 + 44, so its low byte is 44, and the low byte of -1 is 255.
    each_copy<&SetFrontOverlayRgb>(
        kSetFrontOverlayRgbCopies, kSetFrontOverlayRgbSize, {300, -1, 0},
        [&] {
          // The 1 in the back overlay shows a write to the wrong overlay; the 9 makes sure that
          // the expected blue of 0 was really stored.
          back.color_r() = 1;
          front.color_b() = 9;
        },
        [&](const std::string& where) {
          EXPECT_EQ(front.color_r(), 44) << where;
          EXPECT_EQ(front.color_g(), 255) << where;
          EXPECT_EQ(front.color_b(), 0) << where;
          EXPECT_EQ(back.color_r(), 1) << where;
        });
    struct Case {
      int32_t kind, amount, want_kind;
      float want_amount;
    };
    // Kind -1 comes out 255, not the "off" kind; amount -1 is -1.0, which leaves it undrawn.
    for (const Case& c : {Case{-1, -1, 255, -1.0f}, Case{0x103, 100, 3, 100.0f}}) {
      // The kind is cut to an unsigned byte, so 0x103 becomes 3. The amount keeps its sign: -1
      // gives -1.0 and not 255.0.
      each_copy<&SetFrontOverlayKindAndAmount>(
          kSetFrontOverlayKindAndAmountCopies, kSetFrontOverlayKindAndAmountSize, {c.kind, c.amount},
          [&] {
            // None of these is the expected value, so the first point must be overwritten with its
            // fixed place, while the 3 in the second point must survive.
            front.point0_x() = 1;
            front.point0_y() = 2;
            front.point1_x() = 3;
          },
          [&](const std::string& where) {
            EXPECT_EQ(front.point0_x(), 190) << where;
            EXPECT_EQ(front.point0_y(), 145) << where;
            EXPECT_EQ(front.point1_x(), 3) << where;
            // Kind and amount are read from their own variables, not through the overlay's record.
            EXPECT_EQ(data::screen_overlay_front_type(rdram), c.want_kind) << where;
            EXPECT_EQ(data::screen_overlay_front_amount(rdram), c.want_amount) << where;
          });
    }
  });
}

TEST_F(ScreenCameraPartnerTest, OnlyTheNamedCameraTakesTheFieldOfView) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      int32_t camera, angle;
      std::array<float, 4> want;
    };
    // The angle is stored as a float, so 16777217 is rounded to 16777216 in the second case.
    const Case cases[] = {
        {1, 25, {50.0f, 25.0f, 50.0f, 50.0f}},
        {3, 16777217, {50.0f, 50.0f, 50.0f, 16777216.0f}},
        // Outside the four cameras nothing is written.
        {4, 30, {50.0f, 50.0f, 50.0f, 50.0f}},
        {-1, 30, {50.0f, 50.0f, 50.0f, 50.0f}},
    };
    for (const Case& c : cases) {
      each_copy<&SetIndexedCameraFieldOfView>(
          kSetIndexedCameraFieldOfViewCopies, kSetIndexedCameraFieldOfViewSize, {c.camera, c.angle},
          [&] {
            // Five records are prepared although there are four cameras: the fifth catches a write
            // for index 4, one past the end.
            for (int i = 0; i < 5; ++i)
              guest::store<float>(rdram, cameras.address + CameraRecord::kSize * static_cast<addr_t>(i) + 0x18, 50.0f);
          },
          [&](const std::string& where) {
            // All four are compared in every case, so a write to a neighbouring camera fails as
            // well as a missing one.
            for (int i = 0; i < 4; ++i)
              EXPECT_EQ(cameras(rdram, i).fov_y(), c.want[static_cast<size_t>(i)]) << where << " camera " << i;
            EXPECT_EQ(guest::load<float>(rdram, cameras.address + CameraRecord::kSize * 4 + 0x18), 50.0f) << where;
          });
    }
  });
}

TEST_F(ScreenCameraPartnerTest, ThePlayerIsFullyRestoredOnlyWithFullHpFpAndStarPower) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      std::array<int8_t, 4> hp_fp;  // hp, max hp, fp, max fp
      int8_t bars;
      int16_t star_power;
      int32_t want;
    };
    // A bar stands for 256 points of star power, so three bars are full at 768 and 767 is short.
    // With no bars, 0 is already full. The last case shows that the fields are read as signed: -1
    // bar gives -256, which matches.
    const Case cases[] = {
        {"full", {10, 10, 5, 5}, 3, 768, 1},
        {"star power short", {10, 10, 5, 5}, 3, 767, 0},
        {"no star power at all", {10, 10, 5, 5}, 0, 0, 1},
        {"hp short", {9, 10, 5, 5}, 3, 768, 0},
        {"fp short", {10, 10, 4, 5}, 3, 768, 0},
        {"signed", {-3, -3, 5, 5}, -1, -256, 1},
    };
    for (const Case& c : cases) {
      each_copy<&TestPlayerFullyRestored>(
          kTestPlayerFullyRestoredCopies, kTestPlayerFullyRestoredSize, {},
          [&] {
            const PlayerStatsRecord stats = player_stats(rdram);
            stats.hp() = c.hp_fp[0];
            stats.max_hp() = c.hp_fp[1];
            stats.fp() = c.hp_fp[2];
            stats.max_fp() = c.hp_fp[3];
            stats.star_power_bars() = c.bars;
            stats.star_power() = c.star_power;
            // No argument word names a destination: the answer always goes to local word 1, and
            // word 0 beside it must stay as it was.
            script.localWords(0) = kUntouched;
            // Starts as the opposite of the expected answer, so both a 0 and a 1 must really have
            // been stored.
            script.localWords(1) = 1 - c.want;  // whatever it held before
          },
          [&](const std::string& where) {
            EXPECT_EQ(script.localWords(1), c.want) << c.name << " " << where;
            EXPECT_EQ(script.localWords(0), kUntouched) << c.name << " " << where;
          });
    }
  });
}

TEST_F(ScreenCameraPartnerTest, PartnersAreStashedRequestedAndSuspended) {
  EXPECT_CHILD_OK([&] {
    // The second value is 0, no partner: the dismissal is requested all the same.
    for (const int8_t partner : {int8_t{4}, int8_t{0}}) {
      each_copy<&StashPartnerAndDismiss>(
          kStashPartnerAndDismissCopies, kStashPartnerAndDismissSize, {local(7)},
          [&] {
            player_stats(rdram).current_partner() = partner;
            script.localWords(7) = kUntouched;
            // Emptied before every copy, otherwise the requests of the earlier rooms would add up.
            requests.clear();
          },
          [&](const std::string& where) {
            EXPECT_EQ(script.localWords(7), partner) << where;
            // Request 0 is the dismissal, and it must be made exactly once.
            EXPECT_EQ(requests, std::vector<int32_t>{0}) << where;
          });
    }
    struct Request {
      int32_t id, want;
    };
    // The id is cut to a signed byte, unlike the overlay's kind: 0x105 becomes 5, and 200 becomes
    // 200 - 256 = -56.
    for (const Request& r : {Request{0x105, 5}, Request{200, -56}, Request{0, 0}}) {
      each_copy<&RequestPartnerById>(
          kRequestPartnerByIdCopies, kRequestPartnerByIdSize, {r.id}, [&] { requests.clear(); },
          [&](const std::string& where) { EXPECT_EQ(requests, std::vector<int32_t>{r.want}) << r.id << " " << where; });
    }
    // The test is for non-zero and not for positive: -2 still leads to one suspension, and only 0
    // to none.
    for (const int8_t partner : {int8_t{0}, int8_t{3}, int8_t{-2}}) {
      each_copy<&SuspendPartnerScript>(
          kSuspendPartnerScriptCopies, kSuspendPartnerScriptSize, {},
          [&] {
            player_stats(rdram).current_partner() = partner;
            suspensions = 0;
          },
          [&](const std::string& where) { EXPECT_EQ(suspensions, partner == 0 ? 0 : 1) << where; });
    }
  });
}

// In every room the seven lie in one order at the same distances from the first.
TEST_F(ScreenCameraPartnerTest, TheSevenLieAtTheSameOffsetsInEveryRoom) {
  // Distances in bytes from the first function, in the order in which the seven lie. The first
  // entry has distance 0, so the base family goes through the same lookup as the others.
  const std::array<std::pair<Rows, addr_t>, 7> offsets = {{{kSetFrontOverlayKindAndAmountCopies, 0x0},
                                                           {kSetIndexedCameraFieldOfViewCopies, 0x7C},
                                                           {kSuspendPartnerScriptCopies, 0x12C},
                                                           {kTestPlayerFullyRestoredCopies, 0x178},
                                                           {kSetFrontOverlayRgbCopies, 0x1CC},
                                                           {kStashPartnerAndDismissCopies, 0x248},
                                                           {kRequestPartnerByIdCopies, 0x27C}}};
  // Every room that has the first function must have the other six too, since each is looked up by
  // that room's section. The last, for example, is expected 0x27C bytes after the first.
  for (const Row& first : kSetFrontOverlayKindAndAmountCopies)
    for (const auto& [rows, offset] : offsets)
      EXPECT_EQ(guest::copy_address_in(rows, first.section), first.address + offset) << first.section;
}

}  // namespace
}  // namespace screen_camera_partner_test
}  // namespace game
