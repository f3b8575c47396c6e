// Room render hooks: every registering copy run by a script through the lookup with its
// section resident puts a hook drawing its room's callback into the current list (world
// or front UI, the empty update in place of none) and keeps the hook's id in the
// script's array; the callbacks hand the id in their room's word to the animator update
// and the HUD element drawing.

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "entities_models/render_hooks.h"
#include "game_data/game_status.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_9/room_draw_hooks.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace room_draw_hooks_test {
namespace {

using guest::addr_t;
using namespace game::testing;

constexpr addr_t kArray = 0x80486000;
constexpr addr_t kEmptyHookFunction = 0x801230B0;

std::vector<int32_t> ids_passed;
void id_stand_in(uint8_t*, recomp_context* ctx) { ids_passed.push_back(static_cast<int32_t>(ctx->r4)); }

class RoomDrawHooks : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    render_hook_list_init(rdram);
  }
  template <class Values>
  void place(std::span<const guest::CopyRow<Values>> rows) {
    for (const auto& [section, address] : guest::testing::bind_copy_sections(rows))
      addresses[section] = address;
  }
  // Runs the registering copy once from a script with an array; the id it kept.
  int32_t run(const guest::CopyRow<RoomDrawHookCopy>& row) {
    guest::testing::make_section_resident(row.section, addresses.at(row.section));
    guest::store<int32_t>(rdram, kArray, -99);
    Bytecode code = bytecode();
    code.op(op::ASSIGN, LW(8), 0).op(op::CALL_NATIVE, ADDR(row.address)).op(op::ASSIGN, LW(8), 7);
    const ScriptInstance script = start(code.op(op::PAUSE_FRAMES, 100).end());
    script.arrayAddress() = kArray;
    frames(1);
    EXPECT_EQ(script.localWords(8), 7) << "section " << row.section << ": returned 2";
    return guest::load<int32_t>(rdram, kArray);
  }

  std::map<size_t, addr_t> addresses;
};

TEST_F(RoomDrawHooks, EveryCopyHooksItsRoomsCallbackAndKeepsTheId) {
  EXPECT_CHILD_OK([&] {
    using Rows = std::span<const guest::CopyRow<RoomDrawHookCopy>>;
    for (const auto& [rows, flags] :
         {std::pair{Rows(kAddRoomWorldDrawHookCopies), kDrawHookWorld},
          std::pair{Rows(kAddRoomFrontUIDrawHookCopies), kDrawHookWorld | kDrawHookFront}}) {
      place(rows);
      for (const auto& row : rows) {
        const std::string where = "section " + std::to_string(row.section);
        EXPECT_EQ(row.values.draw_callback, row.address + 0x3C) << where << ": the callback follows the copy";
        render_hook_list_init(rdram);
        call::render_hook_add_world(rdram, 0, kEmptyHookFunction);  // slot 0 taken
        const int32_t id = run(row);
        EXPECT_EQ(id, 1) << where;
        const DrawHook hook = render_hook_lookup(rdram, id);
        ASSERT_TRUE(hook) << where;
        EXPECT_EQ(hook.flags(), flags) << where;
        EXPECT_EQ(hook.draw(), row.values.draw_callback) << where;
        EXPECT_EQ(hook.update(), kEmptyHookFunction) << where;
      }
    }
    // In battle the id carries the battle bit.
    game_status(rdram).in_battle() = 1;
    render_hook_list_select(rdram);
    render_hook_list_init(rdram);
    EXPECT_EQ(run(kAddRoomWorldDrawHookCopies[0]), kBattleDrawHookBit);
    game_status(rdram).in_battle() = 0;
  });
}

TEST_F(RoomDrawHooks, TheCallbacksHandOnTheIdsInTheirRoomsWords) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::update_model_animator.address, id_stand_in);
    recomp::overlays::replace_function(call::hud_element_draw.address, id_stand_in);
    int32_t id = 5;
    const auto each_copy = [&]<auto Body>(std::span<const guest::CopyRow<RoomIdWordCopy>> rows) {
      const auto sections = guest::testing::bind_copy_sections(rows);
      for (const auto& row : rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry<Body>(row, sections));
        guest::store<int32_t>(rdram, row.values.id_word, ++id);
        ids_passed.clear();
        guest::call_copy<Body>(rdram, row.address);
        EXPECT_EQ(ids_passed, std::vector<int32_t>{id}) << "section " << row.section;
      }
    };
    each_copy.operator()<&hook_update_room_animator>(kHookUpdateRoomAnimatorCopies);
    each_copy.operator()<&hook_draw_room_hud_element>(kHookDrawRoomHudElementCopies);
  });
}

}  // namespace
}  // namespace room_draw_hooks_test
}  // namespace game
