// The credits' set-up, per-frame draw and staging: every copy registered in its room's
// section, the section brought in just before the copy is called through the lookup, and
// the display list, the projection, the hook, the lines updated, the NPC placed, the
// drifts and the sprite-heap blocks checked against values worked out by hand. The hook
// registration, the font load, the line update and the NPC routines are recording
// stand-ins; the projection and the heap are the real routines.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "data/hud_sprites.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "hud_sprites/sprites.h"
#include "platform/testing/child_process.h"
#include "room_shared_7/credits.h"
#include "script_interpreter/native.h"

namespace game {
namespace credits_staging_test {
namespace {

using guest::addr_t;

constexpr addr_t kList = 0x80390000, kScript = 0x80382000, kArgs = 0x80383000, kNpc = 0x80384000,
                 kAnimations = 0x80385000;
constexpr int32_t kHookId = 5;

std::vector<std::vector<uint32_t>> hooks;
void hook_stand_in(uint8_t*, recomp_context* ctx) {
  hooks.push_back({static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5)});
  ctx->r2 = kHookId;
}
std::vector<int32_t> fonts;
void font_stand_in(uint8_t*, recomp_context* ctx) { fonts.push_back(static_cast<int32_t>(ctx->r4)); }
std::vector<addr_t> updated;
// Records the line's address and leaves its flags alone, so the same lines are still in use when
// the second display context is drawn.
void update_stand_in(uint8_t*, recomp_context* ctx) { updated.push_back(static_cast<addr_t>(ctx->r4)); }

class CreditsStaging : public guest::testing::GuestTest {
 protected:
  // Writes the words from kArgs upward and points the script at them. Every call reuses the one
  // instance and the one argument area, so an earlier script sees the new arguments too, while its
  // scratch and local words keep what they held.
  ScriptInstance script_with(std::vector<int32_t> words) {
    const ScriptInstance script(rdram, kScript);
    script.argPointer() = kArgs;
    for (uint32_t i = 0; i < words.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * i, words[i]);
    return script;
  }
};

// Every frame: the room's viewport, the projection of this frame's context in its slot,
// the sync and the geometry modes, then the lines in use in slot order; the set-up points
// the room's word at its block, hooks its own draw and frees every line.
TEST_F(CreditsStaging, EachDrawAndSetUpCopyServesItsOwnRoom) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::render_hook_add_front_ui.address, hook_stand_in);
    recomp::overlays::replace_function(call::msg_load_font_set.address, font_stand_in);
    const auto draw_sections = guest::testing::bind_copy_sections<CreditsDrawCopy>(kCreditsDrawLinesCopies);
    const auto init_sections = guest::testing::bind_copy_sections<CreditsInitCopy>(kCreditsInitCopies);
    const auto script_sections = guest::testing::bind_copy_sections<InitCreditsCopy>(kInitCreditsCopies);
    // One index walks all three tables, so row i of each must belong to the same room. The two
    // section checks below stop the test if the tables fall out of step.
    for (size_t i = 0; i < std::size(kCreditsDrawLinesCopies); ++i) {
      const auto& draw = kCreditsDrawLinesCopies[i];
      const auto& init = kCreditsInitCopies[i];
      const auto& script_copy = kInitCreditsCopies[i];
      const std::string where = "section " + std::to_string(draw.section);
      ASSERT_EQ(init.section, draw.section);
      ASSERT_EQ(script_copy.section, draw.section);
      // The set-up, run by the room's script function (twice: a second hook, the lines freed again).
      ASSERT_TRUE(guest::testing::expect_copy_entry<&credits_init>(init, init_sections));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&InitCredits>(script_copy, script_sections));
      // The script function reaches the set-up, and the set-up the draw, through addresses held in
      // their own rows. These two checks tie the chain together within one room.
      EXPECT_EQ(script_copy.values.init, init.address) << where;
      EXPECT_EQ(init.values.draw_lines, draw.address) << where;
      const CreditsState credits(rdram, init.values.block);
      for (int line = 0; line < kCreditsLines; ++line) {
        // Every flag bit is set and each timer gets its own value, so a line left unfreed, or a
        // write that spills into a timer, shows up below.
        credits.line(line).flags() = 0xFFFF;
        credits.line(line).timer() = 40 + line;
      }
      hooks.clear();
      fonts.clear();
      // The set-up must not depend on the initial argument: both passes do the whole work, hence
      // two hooks and two font loads below.
      for (bool initial : {true, false})
        EXPECT_EQ(guest::call_copy<&InitCredits>(rdram, script_copy.address, ScriptInstance(rdram, kScript), initial),
                  kScriptDoneGoOn)
            << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, init.values.credits_pointer), credits.address()) << where;
      EXPECT_EQ(hooks, (std::vector<std::vector<uint32_t>>{{0, draw.address}, {0, draw.address}})) << where;
      EXPECT_EQ(fonts, (std::vector<int32_t>{1, 1})) << where;
      EXPECT_EQ(credits.hook(), kHookId) << where;
      for (int line = 0; line < kCreditsLines; ++line) {
        EXPECT_EQ(credits.line(line).flags(), 0) << where << " line " << line;
        EXPECT_EQ(credits.line(line).timer(), 40 + line) << where << ": nothing else of the line touched";
      }

      // The draw, in both display contexts, with lines 0, 7 and 31 in use (and one with the
      // restart bit alone, which is free).
      ASSERT_TRUE(guest::testing::expect_copy_entry<&credits_draw_lines>(draw, draw_sections));
      EXPECT_EQ(draw.values.block, credits.address()) << where;
      // Replaced inside the loop, unlike the hook and the font load, because the address of the
      // line update comes from each room's own row.
      recomp::overlays::replace_function(draw.values.update_line, update_stand_in);
      credits.line(0).flags() = kCreditsLineInUse;
      // The extra bit makes sure that a line counts as in use by a test of its in-use bit, not by
      // comparing the whole flag word.
      credits.line(7).flags() = kCreditsLineInUse | 0x0100;
      credits.line(9).flags() = kCreditsLineRestart;
      credits.line(31).flags() = kCreditsLineInUse;
      for (uint32_t context = 0; context < 2; ++context) {
        // The pool index picks the matrix slot: the projections lie 64 bytes apart, so context 0
        // uses the first and context 1 the one 64 bytes on.
        data::display_list_pool_index(rdram) = context;
        data::display_list_head(rdram) = kList;
        updated.clear();
        guest::call_copy<&credits_draw_lines>(rdram, draw.address);
        const addr_t slot = draw.values.projections + 64 * context;
        // Five commands of two words each. The viewport is passed by its address as it stands, the
        // projection by its address less 0x80000000. The list head must therefore end 10 * 4 = 40
        // bytes further on.
        const std::vector<uint32_t> want = {
            0xDC080008, draw.values.viewport, 0xDA380007, slot - 0x80000000, 0xE7000000,
            0,          0xD9C0F9FB,           0,          0xD9FFFFFF,        0x00200004};
        for (uint32_t w = 0; w < want.size(); ++w)
          EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4 * w), want[w]) << where << " word " << w;
        EXPECT_EQ(data::display_list_head(rdram), kList + 40) << where;
        // The comparison covers order as well as content: slots 0, 7 and 31 in that order, with
        // slot 9 absent because its restart bit alone does not make it in use.
        EXPECT_EQ(updated, (std::vector<addr_t>{credits.line(0).address(), credits.line(7).address(),
                                                credits.line(31).address()}))
            << where;
        // The 320 x 240 screen with y growing down: x' = x / 160 - 1, y' = y / 120 + 1, z' = -z / 100.
        const FixedMatrix projection(rdram, slot);
        // Stored by rows with the translation in the last one. An x of 0 gives -1 and 320 gives
        // 320 / 160 - 1 = 1; a y of 0 gives 1 and -240 gives -240 / 120 + 1 = -1.
        const float expected[16] = {2.0f / 320, 0, 0, 0, 0, 2.0f / 240, 0, 0, 0, 0, -2.0f / 200, 0, -1, 1, 0, 1};
        for (int e = 0; e < 16; ++e)
          EXPECT_NEAR(projection.element(e / 4, e % 4), expected[e], 0x1p-15) << where << " element " << e;
      }
    }
  });
}

// The staging script functions of each room.
std::vector<std::vector<uint32_t>> created;
// The blueprint is read during the call, while the caller's copy of it is sure to be intact. The
// heap switch is sampled at the same moment, so the record shows whether it was already set when
// the NPC was created. The result, 12, is the list index that the next lookup must be given.
void create_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const NpcCreateInfo blueprint(rdram, static_cast<addr_t>(ctx->r4));
  created.push_back({blueprint.flags(), blueprint.animation(), blueprint.update_callback(), blueprint.draw_callback(),
                     static_cast<uint32_t>(ctx->r5), static_cast<uint32_t>(data::sprite_component_heap_switch(rdram))});
  ctx->r2 = 12;
}
void by_index_stand_in(uint8_t*, recomp_context* ctx) {
  created.push_back({static_cast<uint32_t>(ctx->r4)});
  // The cast to a signed word sign-extends the address in the register, as MIPS does with 32-bit
  // values.
  ctx->r2 = static_cast<int32_t>(kNpc);
}
std::vector<std::vector<uint32_t>> facings;
// The angle arrives in r5 as the raw bits of a float, so the expected value is bit-cast rather
// than converted.
void facing_stand_in(uint8_t*, recomp_context* ctx) {
  facings.push_back({static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5)});
}
std::vector<int32_t> found_ids;
void find_stand_in(uint8_t*, recomp_context* ctx) {
  found_ids.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kNpc);
}

TEST_F(CreditsStaging, EachStagingCopyPlacesDriftsAndBorrows) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::create_npc_with_anims.address, create_stand_in);
    recomp::overlays::replace_function(call::npc_by_list_index.address, by_index_stand_in);
    recomp::overlays::replace_function(call::npc_set_angle_and_facing.address, facing_stand_in);
    recomp::overlays::replace_function(call::find_npc_by_id.address, find_stand_in);
    // A view of the record that both NPC lookups return; what the copies write through their
    // pointer is read back here.
    const NpcRecord npc(rdram, kNpc);

    // The NPC of entry n: its blueprint, its animations, id n, flag 0x04000000 off, the
    // entry's position and angle; sprite memory from the general heap from then on.
    const auto npc_sections = guest::testing::bind_copy_sections<CreateCreditsNpcCopy>(kCreateCreditsNpcCopies);
    for (const auto& row : kCreateCreditsNpcCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&CreateCreditsNpc>(row, npc_sections));
      // An entry is six words, 24 bytes, so entry 3 starts 72 bytes into the table. Its words are
      // the blueprint's animation, the animation list, x, y, z and the angle.
      const addr_t entry = row.values.npc_table + 3 * 24;
      const uint32_t words[] = {0x00AB0001,
                                kAnimations,
                                std::bit_cast<uint32_t>(-12.5f),
                                std::bit_cast<uint32_t>(0.25f),
                                std::bit_cast<uint32_t>(300.0f),
                                std::bit_cast<uint32_t>(270.0f)};
      for (uint32_t w = 0; w < 6; ++w)
        guest::store<uint32_t>(rdram, entry + 4 * w, words[w]);
      // Cleared for every room, since the previous copy leaves it at 1 and would hide one that
      // never sets it.
      data::sprite_component_heap_switch(rdram) = 0;
      // Bits 0x101 are there to survive: clearing 0x04000000 must leave exactly 0x101, not an
      // empty word. The id starts at -2 so that the 3 must have been written.
      npc.flags() = 0x04000101;
      npc.npc_id() = -2;
      created.clear();
      facings.clear();
      EXPECT_EQ(guest::call_copy<&CreateCreditsNpc>(rdram, row.address, script_with({3}), true), kScriptDoneGoOn)
          << where;
      // The blueprint has flags 0x100, the entry's animation and no update or draw callback. The
      // trailing 1 is the heap switch as it stood during creation, and {12} is the lookup that
      // followed.
      EXPECT_EQ(created, (std::vector<std::vector<uint32_t>>{{0x100, 0x00AB0001, 0, 0, kAnimations, 1}, {12}}))
          << where;
      EXPECT_EQ(npc.npc_id(), 3) << where;
      EXPECT_EQ(npc.flags(), 0x101u) << where;
      EXPECT_EQ(npc.pos().x(), -12.5f) << where;
      EXPECT_EQ(npc.pos().y(), 0.25f) << where;
      EXPECT_EQ(npc.pos().z(), 300.0f) << where;
      EXPECT_EQ(facings, (std::vector<std::vector<uint32_t>>{{kNpc, std::bit_cast<uint32_t>(270.0f)}})) << where;
      EXPECT_EQ(data::sprite_component_heap_switch(rdram), 1) << where;
    }

    // The drifts: 2/3 in single precision a call, the NPC found once.
    constexpr float kDrift = 0.6666667f;
    const auto x_sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kScrollNpcXCopies);
    const auto camera_sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kScrollCameraTargetXCopies);
    for (size_t i = 0; i < std::size(kScrollNpcXCopies); ++i) {
      const auto& row = kScrollNpcXCopies[i];
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ScrollNpcX>(row, x_sections));
      npc.pos().x() = 10.0f;
      found_ids.clear();
      float want = 10.0f;
      const ScriptInstance script = script_with({9});
      // A marker in the scratch word next to the one the drift uses, checked after the last frame.
      script.scratch(0) = 0x5A5A;
      // Only frame 0 passes initial as true. The later calls must find the NPC through the scratch
      // word, which is why a single lookup is expected for all 60. Each call reports blocked, so
      // the drift goes on for as long as the script stays on it.
      for (int frame = 0; frame < 60; ++frame) {
        EXPECT_EQ(guest::call_copy<&ScrollNpcX>(rdram, row.address, script, frame == 0), kScriptBlocked) << where;
        // The expected place is built by the same repeated single-precision addition, so it picks
        // up the same rounding and can be compared exactly. The looser check below ties it to the
        // plain sum, 10 + 60 * 2/3 = 50.
        want += kDrift;
      }
      EXPECT_EQ(found_ids, std::vector<int32_t>{9}) << where;
      EXPECT_EQ(script.scratch(1), kNpc) << where << ": the NPC kept in the working word +0x74";
      EXPECT_EQ(npc.pos().x(), want) << where;
      EXPECT_EQ(script.scratch(0), 0x5A5Au) << where << ": +0x70 untouched";
      EXPECT_NEAR(npc.pos().x(), 50.0f, 0.01f) << where;

      const auto& camera_row = kScrollCameraTargetXCopies[i];
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ScrollCameraTargetX>(camera_row, camera_sections));
      // Camera 2 is made current so that a copy writing to camera 0 regardless would be caught by
      // the last check of the loop.
      data::current_camera_id(rdram) = 2;
      const CameraRecord camera = cameras(rdram, 2);
      camera.next_fixed_position().x() = -3.0f;
      camera.next_fixed_position().y() = 7.0f;
      // Unlike the NPC's drift, this one lets the script go on after each step, and it moves the
      // target whether or not initial is set.
      for (int call = 0; call < 2; ++call) {
        // Cleared before each call, so each step has to raise it again by itself.
        camera.force_settings_change() = 0;
        EXPECT_EQ(guest::call_copy<&ScrollCameraTargetX>(rdram, camera_row.address, script, call == 0), kScriptDoneGoOn)
            << where;
        EXPECT_EQ(camera.force_settings_change(), 1) << where;
      }
      // Added one step at a time to round as the two calls do; the result is about -1.667.
      EXPECT_EQ(camera.next_fixed_position().x(), (-3.0f + kDrift) + kDrift) << where;
      EXPECT_EQ(camera.next_fixed_position().y(), 7.0f) << where;
      EXPECT_EQ(cameras(rdram, 0).force_settings_change(), 0) << where << ": the current camera alone";
    }

    // Blocks of the sprite heap: the address into the variable (0 when none fits), and back.
    const auto alloc_sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kAllocSpriteHeapBlockCopies);
    const auto free_sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kFreeSpriteHeapBlockCopies);
    // A script word of -30000000 + n names local word n, so the allocated address is expected in
    // localWords(3).
    constexpr int32_t kLocal3 = -30000000 + 3;
    for (size_t i = 0; i < std::size(kAllocSpriteHeapBlockCopies); ++i) {
      const auto& alloc = kAllocSpriteHeapBlockCopies[i];
      const auto& release = kFreeSpriteHeapBlockCopies[i];
      const std::string where = "section " + std::to_string(alloc.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&AllocSpriteHeapBlock>(alloc, alloc_sections));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&FreeSpriteHeapBlock>(release, free_sections));
      // The heap is created afresh for each room, so blocks left over from the previous pass
      // cannot affect where this one allocates.
      call::heap_create(rdram, data::kSpriteHeap, kSpriteHeapSize);
      ScriptInstance script = script_with({0x100, kLocal3});
      EXPECT_EQ(guest::call_copy<&AllocSpriteHeapBlock>(rdram, alloc.address, script, true), kScriptDoneGoOn);
      const addr_t block = static_cast<addr_t>(script.localWords(3).get());
      // Strictly above the start: the heap's own address is not accepted as a block.
      EXPECT_GT(block, data::kSpriteHeap) << where;
      EXPECT_LT(block, data::kSpriteHeap + kSpriteHeapSize) << where;
      // Too large: 0.
      script = script_with({static_cast<int32_t>(kSpriteHeapSize), kLocal3});
      // The whole heap is asked for while the 0x100 block is still held, so it cannot fit. The
      // variable still holds that block's address beforehand, which makes the 0 below a real
      // write.
      EXPECT_EQ(guest::call_copy<&AllocSpriteHeapBlock>(rdram, alloc.address, script, true), kScriptDoneGoOn);
      EXPECT_EQ(script.localWords(3), 0) << where;
      // Freed, the same block is handed out again.
      script = script_with({static_cast<int32_t>(block)});
      // The release takes the address itself as its argument, not the variable that holds it.
      EXPECT_EQ(guest::call_copy<&FreeSpriteHeapBlock>(rdram, release.address, script, true), kScriptDoneGoOn);
      script = script_with({0x100, kLocal3});
      guest::call_copy<&AllocSpriteHeapBlock>(rdram, alloc.address, script, true);
      // Getting the same address for the same size shows that the block really was released; had
      // it still been held, the new one would have to lie elsewhere.
      EXPECT_EQ(static_cast<addr_t>(script.localWords(3).get()), block) << where;
      // A block not in use changes nothing.
      script = script_with({0});
      EXPECT_EQ(guest::call_copy<&FreeSpriteHeapBlock>(rdram, release.address, script, true), kScriptDoneGoOn);
    }
  });
}

}  // namespace
}  // namespace credits_staging_test
}  // namespace game
