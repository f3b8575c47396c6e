// The mirrors' queueing and the wall's facing: every copy of the four functions registered
// at its address in its mirror room's section, the section brought in just before it is
// called through the lookup. The mappers against the ids the rules give; the hook's calls
// (seen in order by stand-ins of the services, with their arguments) and the shadow's
// mirror flag and the shared opacity byte compared with the rules for each case.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "entities_models/entity_models.h"
#include "game_data/camera.h"
#include "game_data/player_record.h"
#include "game_data/shadows.h"
#include "game_states/state_pause.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_2/reflection_queues.h"
#include "room_shared_2/reflection_setup.h"

namespace game {
namespace reflection_queues_test {
namespace {

using guest::addr_t;

// Guest addresses for the records that the two lookups hand back; SetUp and the tests fill in the
// fields the hooks read.
constexpr addr_t kShadow = 0x80381000, kEntityModel = 0x80382000;
// The two indices differ, so the recorded calls show which one reached which lookup.
constexpr int32_t kShadowIndex = 7, kEntityModelIndex = 5, kDepth = 10000;

uint32_t bits(uint64_t r) { return static_cast<uint32_t>(r); }
// Float arguments are compared as raw bits, which is exact and keeps the sign of zero: a negated
// coordinate of 0 has to arrive as 80000000.
std::string hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", v);
  return text;
}
std::vector<std::string> calls;
// The cast to a signed 32-bit value sign-extends the address into the 64-bit result register, the
// form in which the MIPS machine holds a 32-bit value.
void shadow_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back("shadow " + std::to_string(static_cast<int32_t>(ctx->r4)));
  ctx->r2 = static_cast<int32_t>(kShadow);
}
void model_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back("model " + std::to_string(static_cast<int32_t>(ctx->r4)));
  ctx->r2 = static_cast<int32_t>(kEntityModel);
}
// The results go out through addresses passed on the stack. The one at offset 24 receives the
// depth; the other outputs are left unwritten, and the expected calls do not depend on them.
void project_stand_in(uint8_t* rdram, recomp_context* ctx) {
  calls.push_back("project " + std::to_string(static_cast<int32_t>(ctx->r4)) + " " + hex(bits(ctx->r5)) + " " +
                  hex(bits(ctx->r6)) + " " + hex(bits(ctx->r7)));
  const auto sp = static_cast<addr_t>(ctx->r29);
  guest::store<int32_t>(rdram, guest::load<uint32_t>(rdram, sp + 24), kDepth);
}
void animate_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back("animate " + std::to_string(ctx->r4) + " " + hex(bits(ctx->r5)) + " " + hex(bits(ctx->r6)));
  ctx->r2 = 0;
}
// Nine words are recorded, four from r4 to r7 and five from stack offsets 16 to 32, with signed
// casts so that -1 prints as -1.
void imgfx_stand_in(uint8_t* rdram, recomp_context* ctx) {
  std::string s = "imgfx";
  for (size_t i = 0; i < 4; ++i)
    s += " " + std::to_string(static_cast<int32_t>((&ctx->r4)[i]));
  for (addr_t i = 0; i < 5; ++i)
    s += " " + std::to_string(guest::load<int32_t>(rdram, static_cast<addr_t>(ctx->r29) + 16 + 4 * i));
  calls.push_back(s);
}
// The argument is the address of a request, so its four words are read during the call: the mode,
// the depth, a fixed address and the draw function to run later.
void push_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const addr_t request = static_cast<addr_t>(ctx->r4);
  calls.push_back("push " + std::to_string(guest::load<int32_t>(rdram, request)) + " " +
                  std::to_string(guest::load<int32_t>(rdram, request + 4)) + " " +
                  hex(guest::load<uint32_t>(rdram, request + 8)) + " " +
                  hex(guest::load<uint32_t>(rdram, request + 12)));
}

class ReflectionQueues : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    using recomp::overlays::replace_function;
    replace_function(call::shadow_lookup.address, shadow_stand_in);
    replace_function(call::entity_model_lookup.address, model_stand_in);
    replace_function(call::project_to_screen.address, project_stand_in);
    replace_function(call::player_sprite_animate.address, animate_stand_in);
    replace_function(call::player_sprite_apply_imgfx.address, imgfx_stand_in);
    replace_function(call::render_queue_push.address, push_stand_in);
    // Links the chain the wall hook follows: the player's shadow index 7 finds the shadow, and
    // that shadow's model index 5 finds the entity model whose flags are marked.
    Shadow(rdram, kShadow).model() = kEntityModelIndex;
    player_record(rdram).shadow_index() = kShadowIndex;
    data::active_camera_index(rdram) = 3;
  }
};

TEST_F(ReflectionQueues, EveryMapperCopyGivesTheFrontAndBackViewsOfAnId) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      uint32_t id, front, back;
    };
    // Commonly the back view is the id with 0x1000000 set and the front view has it cleared. The
    // exceptions are ids that stay as they are, such as 0x80003, and pairs with separate ids, such
    // as 0x6000C and 0x6000D, where either id maps to both views.
    const Case cases[] = {
        {0x10002, 0x10002, 0x1010002},   {0x1000D, 0x1000D, 0x1000D},     {0x101000D, 0x1000D, 0x101000D},
        {0x1000C, 0x1000C, 0x101000C},   {0x6000C, 0x6000C, 0x6000D},     {0x6000D, 0x6000C, 0x6000D},
        {0x6001B, 0x6001A, 0x6001B},     {0x6001C, 0x6001C, 0x106001C},   {0x6000B, 0x6000B, 0x106000B},
        {0x106000F, 0x6000E, 0x106000F}, {0x1020005, 0x20005, 0x1020005}, {0x20005, 0x20005, 0x1020005},
        {0x80003, 0x80003, 0x80003},     {0x90001, 0x90001, 0x90001},     {0x70004, 0x70004, 0x1070004},
        {0xA0004, 0xA0004, 0x10A0004},   {0x00001, 0x00001, 0x1000001},   {0xFF0001, 0xFF0001, 0x1FF0001},
    };
    const auto fronts = guest::testing::bind_copy_sections<guest::NoCopyValues>(kAnimIdToFrontCopies);
    const auto backs = guest::testing::bind_copy_sections<guest::NoCopyValues>(kAnimIdToBackCopies);
    // The two tables are walked by one index, so entry n of each must belong to the same room; the
    // fixed distance of 0x34 between the two addresses checks the pairing.
    for (size_t n = 0; n < std::size(kAnimIdToFrontCopies); ++n) {
      const auto& front = kAnimIdToFrontCopies[n];
      const auto& back = kAnimIdToBackCopies[n];
      ASSERT_TRUE(guest::testing::expect_copy_entry<&anim_id_to_front>(front, fronts));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&anim_id_to_back>(back, backs));
      EXPECT_EQ(back.address, front.address + 0x34);
      for (const Case& c : cases) {
        // One call serves both mappers, as front and back lie in the same section.
        guest::testing::make_section_resident(front.section, fronts.at(front.section));
        EXPECT_EQ(guest::call_copy<&anim_id_to_front>(rdram, front.address, c.id), c.front)
            << std::hex << c.id << " section " << std::dec << front.section;
        EXPECT_EQ(guest::call_copy<&anim_id_to_back>(rdram, back.address, c.id), c.back)
            << std::hex << c.id << " section " << std::dec << back.section;
      }
    }
  });
}

TEST_F(ReflectionQueues, EveryHookCopyTurnsSlotTwoMarksTheShadowAndQueuesItsRoomsDraw) {
  EXPECT_CHILD_OK([&] {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
      const char* name;
      uint32_t flags;
      float facing, z;
      uint32_t anim;
      uint8_t alpha, cached, render_mode;
      uint32_t want_anim;
      std::string imgfx;  // the image-effect call, empty for none
      int32_t want_mode;
      uint8_t want_cache;
    };
    // The back view needs a facing strictly between 135 and 225: 135 and 225 give the front,
    // 135.01 the back, and NaN the front. An alpha equal to the cached byte makes no image-effect
    // call and keeps the player's mode, read as signed, so 0xFD is -3. A changed alpha is cached
    // and gives mode 17 up to 253 and 13 from 254. Flag 0x20000 skips the effect, gives mode 17
    // and caches 0.
    const std::vector<Case> cases = {
        {"back view", 0x1, 180.0f, 40.0f, 0x10002, 200, 200, 0xFD, 0x1010002, "", -3, 200},
        {"at 135", 0x1, 135.0f, 0.0f, 0x10002, 200, 200, 4, 0x10002, "", 4, 200},
        {"past 135", 0x1, 135.01f, 0.0f, 0x10002, 200, 200, 4, 0x1010002, "", 4, 200},
        {"at 225", 0x1, 225.0f, 0.0f, 0x10002, 200, 200, 4, 0x10002, "", 4, 200},
        {"495", 0x1, 495.0f, 0.0f, 0x10002, 200, 200, 4, 0x10002, "", 4, 200},
        {"NaN", 0x1, nan, 0.0f, 0x10002, 200, 200, 4, 0x10002, "", 4, 200},
        {"pair back", 0x1, 200.0f, 0.0f, 0x6000D, 200, 200, 4, 0x6000D, "", 4, 200},
        {"no image effects", 0x20001, 90.0f, 0.0f, 0x10002, 120, 99, 4, 0x10002, "", 17, 0},
        {"translucent", 0x1, 90.0f, 0.0f, 0x10002, 253, 0, 4, 0x10002, "imgfx 2 -1 7 0 0 0 253 0 0", 17, 253},
        {"opaque at 254", 0x1, 90.0f, 0.0f, 0x10002, 254, 0, 4, 0x10002, "imgfx 2 -1 0 0 0 0 0 0 0", 13, 254},
        {"opaque at 255", 0x1, 90.0f, 0.0f, 0x10002, 255, 0, 4, 0x10002, "imgfx 2 -1 0 0 0 0 0 0 0", 13, 255},
        {"unchanged 0", 0x1, 90.0f, 0.0f, 0x10002, 0, 0, 6, 0x10002, "", 6, 0},
    };
    const auto sections = guest::testing::bind_copy_sections<WallReflectionCopy>(kQueuePlayerWallReflectionCopies);
    for (size_t n = 0; n < std::size(kQueuePlayerWallReflectionCopies); ++n) {
      const auto& row = kQueuePlayerWallReflectionCopies[n];
      const std::string in = "section " + std::to_string(row.section);
      // The hook calls the mappers through addresses in its own row, so these must be the copies
      // of the same room as listed in the mapper tables.
      EXPECT_EQ(row.values.anim_id_to_front, kAnimIdToFrontCopies[n].address) << in;
      EXPECT_EQ(row.values.anim_id_to_back, kAnimIdToBackCopies[n].address) << in;
      ASSERT_TRUE(guest::testing::expect_copy_entry<&queue_player_wall_reflection>(row, sections));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " " + in;
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        const PlayerRecord player = player_record(rdram);
        player.flags() = c.flags;
        player.facing_heading() = c.facing;
        player.pos_x() = 12.5f;
        player.pos_y() = -3.0f;
        player.pos_z() = c.z;
        player.sprite_anim() = c.anim;
        player.alpha() = c.alpha;
        player.render_mode() = c.render_mode;
        // The hook rewrites this byte, so each case sets it again; otherwise the previous case
        // would decide whether the alpha counts as changed.
        data::pause_return_count_source(rdram) = c.cached;
        EntityModel(rdram, kEntityModel).flags() = 0x41;
        calls.clear();
        guest::call_copy<&queue_player_wall_reflection>(rdram, row.address);
        // The wall mirrors the position by negating z alone, and slot 2 is animated with the
        // mapped id at a rate of 1.0.
        std::vector<std::string> want = {"shadow 7", "model 5",
                                         "project 3 " + hex(std::bit_cast<uint32_t>(12.5f)) + " " +
                                             hex(std::bit_cast<uint32_t>(-3.0f)) + " " +
                                             hex(std::bit_cast<uint32_t>(-c.z)),
                                         "animate 2 " + hex(c.want_anim) + " " + hex(std::bit_cast<uint32_t>(1.0f))};
        if (!c.imgfx.empty())
          want.push_back(c.imgfx);
        // The projected depth is queued negated, so 10000 is pushed as -10000, along with the draw
        // function named in this copy's own row.
        want.push_back("push " + std::to_string(c.want_mode) + " " + std::to_string(-kDepth) + " 8010EFC8 " +
                       hex(row.values.draw_player_wall_reflection));
        EXPECT_EQ(calls, want) << where;
        // The hook adds 0x200 to the model's flags and keeps the bits already there: 0x41 becomes
        // 0x241.
        EXPECT_EQ(EntityModel(rdram, kEntityModel).flags(), 0x241u) << where;
        EXPECT_EQ(data::pause_return_count_source(rdram), c.want_cache) << where;
      }
      // Without the reflection flag nothing is called or changed.
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      // Flag 0x20000 without bit 0x1 must not start the hook, although it changes the effect when
      // both are set. The value 77 shows that the opacity byte is left alone.
      player_record(rdram).flags() = 0x20000;
      data::pause_return_count_source(rdram) = 77;
      EntityModel(rdram, kEntityModel).flags() = 0x41;
      calls.clear();
      guest::call_copy<&queue_player_wall_reflection>(rdram, row.address);
      EXPECT_TRUE(calls.empty()) << in;
      EXPECT_EQ(data::pause_return_count_source(rdram), 77) << in;
      EXPECT_EQ(EntityModel(rdram, kEntityModel).flags(), 0x41u) << in;
    }
  });
}

TEST_F(ReflectionQueues, EveryFloorHookCopyKeepsSlotOneInStepAndQueuesItsRoomsDrawBelowTheFloor) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      uint32_t flags;
      float y;
      uint8_t alpha, cached, render_mode;
      std::string imgfx;  // the image-effect call, empty for none
      int32_t want_mode;
      uint8_t want_cache;
      bool afterimage;
    };
    // The opacity rules match the wall's. In addition, flag 0x20000 selects the afterimage
    // drawing, still with mode 17 and a cached 0, although the player's alpha is 120.
    const std::vector<Case> cases = {
        {"unchanged", 0x1, 12.5f, 200, 200, 0xFD, "", -3, 200, false},
        {"y 0", 0x1, 0.0f, 200, 200, 5, "", 5, 200, false},
        {"afterimage", 0x20001, 3.0f, 120, 99, 5, "", 17, 0, true},
        {"translucent", 0x1, 3.0f, 253, 0, 5, "imgfx 1 -1 7 0 0 0 253 0 0", 17, 253, false},
        {"opaque at 254", 0x1, 3.0f, 254, 0, 5, "imgfx 1 -1 0 0 0 0 0 0 0", 13, 254, false},
        {"opaque at 255", 0x1, 3.0f, 255, 17, 5, "imgfx 1 -1 0 0 0 0 0 0 0", 13, 255, false},
        {"unchanged 0", 0x1, 3.0f, 0, 0, 6, "", 6, 0, false},
    };
    const auto sections = guest::testing::bind_copy_sections<FloorReflectionCopy>(kQueuePlayerFloorReflectionCopies);
    for (const auto& row : kQueuePlayerFloorReflectionCopies) {
      const std::string in = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&queue_player_floor_reflection>(row, sections));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " " + in;
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        const PlayerRecord player = player_record(rdram);
        player.flags() = c.flags;
        player.pos_x() = -8.0f;
        player.pos_y() = c.y;
        player.pos_z() = 30.0f;
        // This id already has the 0x1000000 bit, and slot 1 must receive it unchanged: the floor
        // hook does no front or back mapping.
        player.sprite_anim() = 0x1010003;
        player.alpha() = c.alpha;
        player.render_mode() = c.render_mode;
        data::pause_return_count(rdram) = c.cached;
        // The floor keeps its opacity in a separate byte, so 0x66 here must survive the call;
        // sharing one byte would let one reflection hide an alpha change from the other.
        data::pause_return_count_source(rdram) = 0x66;  // the wall's byte
        EntityModel(rdram, kEntityModel).flags() = 0x41;
        calls.clear();
        guest::call_copy<&queue_player_floor_reflection>(rdram, row.address);
        // The floor negates y and leaves x and z alone. No shadow or model lookup is expected,
        // which fits the model's flags staying at 0x41.
        std::vector<std::string> want = {"project 3 " + hex(std::bit_cast<uint32_t>(-8.0f)) + " " +
                                             hex(std::bit_cast<uint32_t>(-c.y)) + " " +
                                             hex(std::bit_cast<uint32_t>(30.0f)),
                                         "animate 1 1010003 " + hex(std::bit_cast<uint32_t>(1.0f))};
        if (!c.imgfx.empty())
          want.push_back(c.imgfx);
        // The function pushed depends on the case: the row holds one address for the plain drawing
        // and another for the one with the afterimage.
        want.push_back("push " + std::to_string(c.want_mode) + " " + std::to_string(-kDepth) + " 8010EFC8 " +
                       hex(c.afterimage ? row.values.draw_with_afterimage : row.values.draw_player_floor_reflection));
        EXPECT_EQ(calls, want) << where;
        EXPECT_EQ(data::pause_return_count(rdram), c.want_cache) << where;
        EXPECT_EQ(data::pause_return_count_source(rdram), 0x66) << where;
        EXPECT_EQ(EntityModel(rdram, kEntityModel).flags(), 0x41u) << where << ": the shadow is the wall's";
      }
      // Without bit 0x1 the floor hook must also return with no calls and its own byte still at
      // 77, even with 0x20000 set.
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      player_record(rdram).flags() = 0x20000;
      data::pause_return_count(rdram) = 77;
      calls.clear();
      guest::call_copy<&queue_player_floor_reflection>(rdram, row.address);
      EXPECT_TRUE(calls.empty()) << in;
      EXPECT_EQ(data::pause_return_count(rdram), 77) << in;
    }
    // The rooms' floor set-up registers these copies.
    for (size_t n = 0; n < std::size(kQueuePlayerFloorReflectionCopies); ++n)
      EXPECT_EQ(kEnablePlayerFloorReflectionCopies[n].values.queue_player_floor_reflection,
                kQueuePlayerFloorReflectionCopies[n].address)
          << "section " << kQueuePlayerFloorReflectionCopies[n].section;
  });
}

}  // namespace
}  // namespace reflection_queues_test
}  // namespace game
