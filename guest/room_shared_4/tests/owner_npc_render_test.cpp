// The town rooms' owner-NPC render callback and endless wait: every copy of the three
// functions registered at its address in its section and called through the lookup with
// its section resident; the NPC found, the block allocated and the angle worked out seen
// by stand-ins; and nothing else of the NPC, the cameras or the script changed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/camera.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_4/owner_npc_render.h"
#include "script_interpreter/native.h"

namespace game {
namespace owner_npc_render_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kNpc = 0x80381000, kBlock = 0x80382000;
constexpr int32_t kOwnerId = 7;

std::vector<int32_t> ids_found, sizes_allocated;
std::vector<float> wrapped;
// The address the next allocation returns; 0 plays a heap without room. It keeps its value between
// calls, so a loop that needs the block sets it again.
addr_t allocation = kBlock;
// Arguments and results pass in guest registers: r4 holds the first integer argument, r2 the
// result. Whatever id is asked for gets the same NPC, so only ids_found shows that the right one
// was used.
void find_npc_stand_in(uint8_t*, recomp_context* ctx) {
  ids_found.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kNpc);
}
void alloc_stand_in(uint8_t*, recomp_context* ctx) {
  sizes_allocated.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(allocation);
}
// Keeps the angle as it came in through f12, before any wrapping: camera 2's yaw of 210 is seen as
// -210, not as 150. The result in f0 is a plain 0.
void wrap_stand_in(uint8_t*, recomp_context* ctx) {
  wrapped.push_back(ctx->f12.fl);
  ctx->f0.fl = 0.0f;
}

// The bytes of a guest range, to see that a call left them as they were.
std::vector<uint8_t> bytes(guest::Rdram rdram, addr_t at, uint32_t size) {
  std::vector<uint8_t> out(size);
  for (uint32_t i = 0; i < size; ++i)
    out[i] = guest::load<uint8_t>(rdram, at + i);
  return out;
}

class OwnerNpcRender : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::find_npc_by_id.address, find_npc_stand_in);
    recomp::overlays::replace_function(call::game_alloc.address, alloc_stand_in);
    recomp::overlays::replace_function(call::wrap_angle_360.address, wrap_stand_in);
    // Each word gets a different nonzero value (0x11110000, 0x11110004 and so on), so a stray
    // clear or a word copied from elsewhere in the record shows in the comparison.
    for (uint32_t i = 0; i < NpcRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, kNpc + i, 0x11110000u + i);
    ScriptInstance(rdram, kScript).ownerNpcId() = kOwnerId;
  }
  int32_t call(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, ScriptInstance(rdram, kScript), initial);
  }
};

TEST_F(OwnerNpcRender, EveryCopyGivesTheOwnerNpcItsRoomsCallbackAndAClearedBlock) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<OwnerNpcRenderCopy>(kSetOwnerNpcRenderCallbackCopies);
    // The loop reads both tables with the same index n, so their lengths have to agree before it
    // starts.
    ASSERT_EQ(std::size(kSetOwnerNpcRenderCallbackCopies), std::size(kNpcFlagBlockRenderCallbackCopies));
    for (size_t n = 0; n < std::size(kSetOwnerNpcRenderCallbackCopies); ++n) {
      const auto& row = kSetOwnerNpcRenderCallbackCopies[n];
      const std::string where = "section " + std::to_string(row.section);
      // The room's own callback, 0x6C past the function.
      EXPECT_EQ(kNpcFlagBlockRenderCallbackCopies[n].section, row.section) << where;
      EXPECT_EQ(row.values.render_callback, kNpcFlagBlockRenderCallbackCopies[n].address) << where;
      EXPECT_EQ(row.values.render_callback, row.address + 0x6C) << where;
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&SetOwnerNpcRenderCallback>(row, sections, kSetOwnerNpcRenderCallbackSize));
      // Both values of the flag must give the same full result: the lookup, the allocation and the
      // stores do not depend on its being the first call.
      for (const bool initial : {true, false}) {
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        // Taken before the call. The two words that may change are later copied into it from the
        // NPC, which leaves the final comparison to cover the rest of the record.
        std::vector<uint8_t> want = bytes(rdram, kNpc, NpcRecord::kSize);
        // Set again on each pass, since the call before cleared it. The first word must go to 0
        // while the second keeps its marker: 8 bytes are allocated but only 4 are cleared.
        guest::store<uint32_t>(rdram, kBlock, 0xFFFFFFFF);
        guest::store<uint32_t>(rdram, kBlock + 4, 0x12345678);
        ids_found.clear();
        sizes_allocated.clear();
        allocation = kBlock;
        EXPECT_EQ(call(row.address, initial), kScriptDone) << where;
        EXPECT_EQ(ids_found, std::vector<int32_t>{kOwnerId}) << where;
        EXPECT_EQ(sizes_allocated, std::vector<int32_t>{8}) << where;
        const NpcRecord npc(rdram, kNpc);
        EXPECT_EQ(npc.draw_callback(), row.values.render_callback) << where;
        EXPECT_EQ(npc.trail_buffer(), kBlock) << where;
        EXPECT_EQ(guest::load<uint32_t>(rdram, kBlock), 0u) << where;
        EXPECT_EQ(guest::load<uint32_t>(rdram, kBlock + 4), 0x12345678u) << where << ": the block's second word";
        // Only +0x08 and +0x20 changed.
        for (const uint32_t at : {0x08u, 0x20u})
          for (uint32_t i = 0; i < 4; ++i)
            want[at + i] = guest::load<uint8_t>(rdram, kNpc + at + i);
        EXPECT_EQ(bytes(rdram, kNpc, NpcRecord::kSize), want) << where;
      }
    }
    // A heap without room: the NPC holds no block, and nothing is written at 0.
    const auto& row = kSetOwnerNpcRenderCallbackCopies[0];
    // The loop left the last row's section resident, so the first row's has to be brought back
    // before its address is called.
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    allocation = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(call(row.address, true), kScriptDone);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[WARN] The heap has no room for NPC 7's flag block: the NPC draws without one\n");
    // The loop left kBlock in this field, so reading 0 proves that this call stored the failed
    // allocation's result.
    EXPECT_EQ(NpcRecord(rdram, kNpc).trail_buffer(), 0u);
    EXPECT_EQ(NpcRecord(rdram, kNpc).draw_callback(), row.values.render_callback);
  });
}

TEST_F(OwnerNpcRender, EveryCallbackCopyFacesTheDrawingCameraOnlyWithBitZeroAndChangesNothing) {
  EXPECT_CHILD_OK([&] {
    // Yaws of 10, 110, 210 and 310: the angle handed on tells which camera was read. Taking the
    // current camera, 1, would give -110, which no case expects.
    for (int32_t i = 0; i < 4; ++i)
      cameras(rdram, i).yaw() = 10.0f + 100.0f * static_cast<float>(i);
    data::current_camera_id(rdram) = 1;  // not the camera being drawn
    struct Case {
      const char* name;
      addr_t block;
      uint32_t flags;
      int16_t drawing;  // active_camera_index
      // The angles expected at the wrap function, in order: the drawing camera's yaw negated, or
      // an empty list when the callback must not turn the NPC.
      std::vector<float> want;
    };
    // The flag words 0xFFFFFFFF and 0xFFFFFFFE differ only in bit 0, so the other 31 bits are
    // shown neither to prevent the turn nor to cause it.
    const Case cases[] = {
        {"bit 0, camera 2", kBlock, 0x1, 2, {-210.0f}},
        {"bit 0 among others, camera 3", kBlock, 0xFFFFFFFF, 3, {-310.0f}},
        {"bit 0, camera 0", kBlock, 0x1, 0, {-10.0f}},
        {"bit 0 clear", kBlock, 0xFFFFFFFE, 2, {}},
        {"no block", 0, 0, 2, {}},
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kNpcFlagBlockRenderCallbackCopies);
    for (const auto& row : kNpcFlagBlockRenderCallbackCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&npc_flag_block_render_callback>(row, sections,
                                                                                     kNpcFlagBlockRenderCallbackSize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        NpcRecord(rdram, kNpc).trail_buffer() = c.block;
        // Written even in the case without a block, where the NPC's pointer is 0 and the word at
        // kBlock is out of the callback's reach.
        guest::store<uint32_t>(rdram, kBlock, c.flags);
        data::active_camera_index(rdram) = c.drawing;
        // The snapshots come after the case's own writes to the NPC and the block; taken earlier,
        // they would report those writes as changes made by the callback.
        const std::vector<uint8_t> npc = bytes(rdram, kNpc, NpcRecord::kSize);
        const std::vector<uint8_t> block = bytes(rdram, kBlock, 8);
        // The four camera records lie one after another, so a single range starting at camera 0
        // covers them.
        const std::vector<uint8_t> camera_records = bytes(rdram, cameras(rdram, 0).address(), 4 * CameraRecord::kSize);
        wrapped.clear();
        // The callback takes the NPC record itself rather than a script and a first-call flag, so
        // the fixture's call() does not fit it.
        guest::call_copy<&npc_flag_block_render_callback>(rdram, row.address, NpcRecord(rdram, kNpc));
        EXPECT_EQ(wrapped, c.want) << where;
        EXPECT_EQ(bytes(rdram, kNpc, NpcRecord::kSize), npc) << where;
        EXPECT_EQ(bytes(rdram, kBlock, 8), block) << where;
        EXPECT_EQ(bytes(rdram, cameras(rdram, 0).address(), 4 * CameraRecord::kSize), camera_records) << where;
      }
    }
  });
}

TEST_F(OwnerNpcRender, EveryIdleCopyNeverCompletesAndTouchesNothing) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kIdleOwnerNpcForeverCopies);
    for (const auto& row : kIdleOwnerNpcForeverCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&IdleOwnerNpcForever>(row, sections, kIdleOwnerNpcForeverSize));
      // One first call and two later ones, each of which must answer blocked.
      for (const bool initial : {true, false, false}) {
        const std::string where = "section " + std::to_string(row.section);
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        // A fresh snapshot for each call: a counter or a saved state in the script record would
        // show here even though the returned status is the same.
        const std::vector<uint8_t> script = bytes(rdram, kScript, ScriptInstance::kSize);
        const std::vector<uint8_t> npc = bytes(rdram, kNpc, NpcRecord::kSize);
        EXPECT_EQ(call(row.address, initial), kScriptBlocked) << where;
        EXPECT_EQ(bytes(rdram, kScript, ScriptInstance::kSize), script) << where;
        EXPECT_EQ(bytes(rdram, kNpc, NpcRecord::kSize), npc) << where;
      }
    }
  });
}

}  // namespace
}  // namespace owner_npc_render_test
}  // namespace game
