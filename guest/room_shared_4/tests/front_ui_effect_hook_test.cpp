// The town rooms' front-UI effect hook: every registering copy, called through the
// lookup with its section resident, hooks its own room's draw copy into the front-UI
// pass and keeps the id in its room's word alone; every draw copy spawns effect 0x50 in
// the variant its room's mode word selects (the spawn seen by a stand-in); and the hook
// service's own passes reach the draw copy through the hook.

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "calls/entities_models.h"
#include "entities_models/render_hooks.h"
#include "game_data/effect_spawn.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_4/front_ui_effect_hook.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace front_ui_effect_hook_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000;
constexpr addr_t kEmptyHookFunction = 0x801230B0;
constexpr int32_t kUntouched = 0x5A5A5A5A;

// The four argument words of each spawn of effect 0x50.
std::vector<std::array<int32_t, 4>> spawns;
void spawn_stand_in(uint8_t*, recomp_context* ctx) {
  spawns.push_back({static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5), static_cast<int32_t>(ctx->r6),
                    static_cast<int32_t>(ctx->r7)});
  ctx->r2 = 0;
}

class FrontUiEffectHook : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    recomp::overlays::replace_function(effects::spawn_effect_50.address, spawn_stand_in);
    render_hook_list_init(rdram);
  }
  int32_t add_hook(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, ScriptInstance(rdram, kScript), initial);
  }
};

TEST_F(FrontUiEffectHook, EveryCopyHooksItsOwnRoomsDrawIntoTheFrontUiPassAndKeepsTheIdInItsRoomsWord) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<FrontUiEffectHookCopy>(kAddFrontUiEffectHookCopies);
    ASSERT_EQ(std::size(kAddFrontUiEffectHookCopies), std::size(kFrontUiEffectDrawCopies));
    for (size_t i = 0; i < std::size(kAddFrontUiEffectHookCopies); ++i) {
      const auto& row = kAddFrontUiEffectHookCopies[i];
      const std::string where = "section " + std::to_string(row.section);
      // The draw function is the same room's, directly before the registration.
      EXPECT_EQ(kFrontUiEffectDrawCopies[i].section, row.section) << where;
      EXPECT_EQ(row.values.draw, kFrontUiEffectDrawCopies[i].address) << where;
      EXPECT_EQ(row.values.draw + kFrontUiEffectDrawSize, row.address) << where;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&AddFrontUiEffectHook>(row, sections, kAddFrontUiEffectHookSize));
      for (const bool initial : {true, false}) {
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        render_hook_list_init(rdram);
        call::render_hook_add_world(rdram, 0, kEmptyHookFunction);  // slot 0 taken
        // The id words of every room; only this room's may change.
        for (const auto& other : kAddFrontUiEffectHookCopies)
          guest::store<int32_t>(rdram, other.values.hook_id_word, kUntouched);
        EXPECT_EQ(add_hook(row.address, initial), kScriptDoneGoOn) << where;
        EXPECT_EQ(add_hook(row.address, initial), kScriptDoneGoOn) << where;
        // Both hooks draw; the word keeps the second id.
        for (const int32_t id : {1, 2}) {
          const DrawHook hook = render_hook_lookup(rdram, id);
          ASSERT_TRUE(hook) << where;
          EXPECT_EQ(hook.flags(), kDrawHookWorld | kDrawHookFront) << where;
          EXPECT_EQ(hook.update(), kEmptyHookFunction) << where;
          EXPECT_EQ(hook.draw(), row.values.draw) << where;
        }
        EXPECT_FALSE(render_hook_lookup(rdram, 3)) << where;
        for (const auto& other : kAddFrontUiEffectHookCopies)
          EXPECT_EQ(guest::load<int32_t>(rdram, other.values.hook_id_word),
                    other.values.hook_id_word == row.values.hook_id_word ? 2 : kUntouched)
              << where << ": the word of section " << other.section;
      }
    }
  });
}

TEST_F(FrontUiEffectHook, EveryDrawCopySpawnsTheVariantItsRoomsModeWordSelects) {
  EXPECT_CHILD_OK([&] {
    const int32_t save_byte = ScriptArgWord::variable(VarSpace::SaveBytes, 40).word;
    struct Case {
      const char* name;
      int32_t word;       // in the room's mode word
      int32_t save_byte;  // the value of save byte 40
      std::vector<std::array<int32_t, 4>> want;
    };
    const std::vector<Case> cases = {
        {"mode 1", 1, 0, {{0, 0, 0, 0}}},
        {"mode 2", 2, 0, {{1, 0, 0, 0}}},
        {"mode 0", 0, 2, {}},
        {"mode 3", 3, 1, {}},
        {"mode -1", -1, 1, {}},
        {"save byte holding 2", save_byte, 2, {{1, 0, 0, 0}}},
        {"save byte holding 1", save_byte, 1, {{0, 0, 0, 0}}},
        {"save byte holding 0", save_byte, 0, {}},
    };
    const auto sections = guest::testing::bind_copy_sections<FrontUiEffectDrawCopy>(kFrontUiEffectDrawCopies);
    for (const auto& row : kFrontUiEffectDrawCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&front_ui_effect_draw>(row, sections, kFrontUiEffectDrawSize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        // Every other room's word holds a mode that would draw.
        for (const auto& other : kFrontUiEffectDrawCopies)
          guest::store<int32_t>(rdram, other.values.mode_word, 1);
        guest::store<int32_t>(rdram, row.values.mode_word, c.word);
        evt_store_int(rdram, ScriptInstance(rdram, 0), save_byte, c.save_byte);
        spawns.clear();
        guest::call_copy<&front_ui_effect_draw>(rdram, row.address);
        EXPECT_EQ(spawns, c.want) << where;
        EXPECT_EQ(guest::load<int32_t>(rdram, row.values.mode_word), c.word) << where << ": the word is only read";
      }
    }
  });
}

TEST_F(FrontUiEffectHook, TheHookServiceDrawsTheEffectInEachFrameByTheModeOfThatFrame) {
  EXPECT_CHILD_OK([&] {
    const auto& row = kAddFrontUiEffectHookCopies[3];
    const auto& draw = kFrontUiEffectDrawCopies[3];
    const auto sections = guest::testing::bind_copy_sections<FrontUiEffectHookCopy>(kAddFrontUiEffectHookCopies);
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    guest::store<int32_t>(rdram, draw.values.mode_word, 1);
    ASSERT_EQ(add_hook(row.address, true), kScriptDoneGoOn);
    spawns.clear();
    call::render_hooks_draw_front_ui(rdram);
    EXPECT_TRUE(spawns.empty()) << "not drawn before its first update";
    struct Frame {
      int32_t mode;
      std::vector<std::array<int32_t, 4>> want;
    };
    for (const Frame& f : std::vector<Frame>{{1, {{0, 0, 0, 0}}}, {2, {{1, 0, 0, 0}}}, {0, {}}, {1, {{0, 0, 0, 0}}}}) {
      guest::store<int32_t>(rdram, draw.values.mode_word, f.mode);
      spawns.clear();
      call::render_hooks_update_all(rdram);
      call::render_hooks_draw_world(rdram);
      call::render_hooks_draw_front_ui(rdram);
      EXPECT_EQ(spawns, f.want) << "mode " << f.mode;
    }
  });
}

}  // namespace
}  // namespace front_ui_effect_hook_test
}  // namespace game
