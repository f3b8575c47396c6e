// Screen overlay fades: every placement run by a script through the lookup with its
// section resident, frame by frame, the front overlay read back after each frame and
// compared with the game's amounts for each fade.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_data/status_bar.h"
#include "guest/testing/copy_sections.h"
#include "messages_items/screen_overlays.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/overlay_fades.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace overlay_fades_test {
namespace {

using namespace game::testing;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

// from, from + step, ... while below `end`, then `end` (or, for a fade out, while above 0).
std::vector<float> amounts(int first, int step, int last) {
  std::vector<float> out;
  for (int a = first; step > 0 ? a < last : a > last; a += step)
    out.push_back(static_cast<float>(a));
  if (step > 0)
    out.push_back(static_cast<float>(last));
  return out;
}

class OverlayFades : public ScriptTest {};

TEST_F(OverlayFades, EachFadeShowsItsAmountsAndEndsOnItsLastCall) {
  EXPECT_CHILD_OK([&] {
    struct Fade {
      const char* name;
      Rows rows;
      recomp_func_t* entry;
      int32_t kind;
      std::vector<float> shown;  // the amount after each call but the last of a fade out
      size_t calls;
    };
    const Fade fades[] = {
        {"grey in", kFadeInGreyFrontOverlayCopies, &guest::copy_entry<&FadeInGreyFrontOverlay>, 1, amounts(0, 7, 255),
         38},
        {"in by 10", kFadeInFrontOverlayBy10Copies, &guest::copy_entry<&FadeInFrontOverlayBy10>, 0,
         amounts(10, 10, 255), 26},
        {"in by 16", kFadeInFrontOverlayBy16Copies, &guest::copy_entry<&FadeInFrontOverlayBy16>, 0,
         amounts(16, 16, 255), 16},
        {"out by 10", kFadeOutFrontOverlayBy10Copies, &guest::copy_entry<&FadeOutFrontOverlayBy10>, 0,
         amounts(245, -10, 0), 26},
        {"out by 16", kFadeOutFrontOverlayBy16Copies, &guest::copy_entry<&FadeOutFrontOverlayBy16>, 0,
         amounts(239, -16, 0), 16},
    };
    for (const Fade& f : fades) {
      ASSERT_EQ(f.shown.size(), f.shown.back() == 255.0f ? f.calls : f.calls - 1) << f.name;
      const auto sections = guest::testing::bind_copy_sections(f.rows);
      for (const auto& row : f.rows) {
        const std::string where = std::string(f.name) + " in section " + std::to_string(row.section);
        ASSERT_TRUE(guest::testing::expect_copy_entry(f.entry, row, sections));
        data::screen_overlay_front_type(rdram) = -1;
        data::screen_overlay_front_amount(rdram) = -1.0f;
        screen_overlays(rdram, 0).color_r() = 1;
        // Two fades one after the other, a pause between: the second starts afresh from its
        // initial call, in the frame that sets local word 3.
        const ScriptInstance script = start(bytecode()
                                                .op(op::CALL_NATIVE, ADDR(row.address))
                                                .op(op::ASSIGN, LW(1), 7)
                                                .op(op::PAUSE_FRAMES, 1)
                                                .op(op::ASSIGN, LW(3), 7)
                                                .op(op::CALL_NATIVE, ADDR(row.address))
                                                .op(op::ASSIGN, LW(2), 7)
                                                .op(op::PAUSE_FRAMES, 100)
                                                .end());
        for (int word = 1; word <= 2; ++word) {
          std::vector<float> shown;
          for (size_t call = 1; call <= f.calls; ++call) {
            frames(1);
            for (int wait = 0; word == 2 && call == 1 && script.localWords(3) != 7 && wait < 5; ++wait)
              frames(1);
            if (call < f.calls || f.shown.back() == 255.0f)
              shown.push_back(data::screen_overlay_front_amount(rdram));
            EXPECT_EQ(script.localWords(word), call == f.calls ? 7 : 0) << where << " call " << call;
          }
          EXPECT_EQ(shown, f.shown) << where;
          EXPECT_EQ(data::screen_overlay_front_amount(rdram), f.shown.back()) << where;  // the last amount stays
          EXPECT_EQ(data::screen_overlay_front_type(rdram), f.kind) << where;
          EXPECT_EQ(screen_overlays(rdram, 0).color_r(), f.kind == 1 ? 208 : 1) << where;
        }
        reset_game_state();
      }
    }
  });
}

// Done in one call: the back overlay dark, the front one untouched, and the status bar
// suspended once more by each call.
TEST_F(OverlayFades, SuspendingTheStatusBarDarkensTheBackAtOnce) {
  EXPECT_CHILD_OK([&] {
    const Rows rows(kSuspendStatusBarAndDarkenBackCopies);
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows) {
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      ASSERT_TRUE(guest::testing::expect_copy_entry(&guest::copy_entry<&SuspendStatusBarAndDarkenBack>, row, sections));
      data::screen_overlay_back_type(rdram) = -1;
      data::screen_overlay_back_amount(rdram) = 3.0f;
      data::screen_overlay_front_type(rdram) = -1;
      data::screen_overlay_front_amount(rdram) = -1.0f;
      status_bar(rdram).suspend_count() = 0;
      const ScriptInstance script = start(bytecode()
                                              .op(op::CALL_NATIVE, ADDR(row.address))
                                              .op(op::ASSIGN, LW(1), 7)
                                              .op(op::CALL_NATIVE, ADDR(row.address))
                                              .op(op::ASSIGN, LW(2), 7)
                                              .op(op::PAUSE_FRAMES, 100)
                                              .end());
      frames(1);
      EXPECT_EQ(script.localWords(1), 7) << where;
      EXPECT_EQ(script.localWords(2), 7) << where;
      EXPECT_EQ(data::screen_overlay_back_type(rdram), 0) << where;
      EXPECT_EQ(data::screen_overlay_back_amount(rdram), 255.0f) << where;
      EXPECT_EQ(data::screen_overlay_front_type(rdram), -1) << where;
      EXPECT_EQ(data::screen_overlay_front_amount(rdram), -1.0f) << where;
      EXPECT_EQ(status_bar(rdram).suspend_count(), 2) << where;
      reset_game_state();
    }
  });
}

}  // namespace
}  // namespace overlay_fades_test
}  // namespace game
