// Ring NPCs: every copy run through the lookup with its section resident (the set-ups
// from a script owned by a ring NPC) sets the NPC records that a stand-in lookup hands
// out, each at its own address, as the room's ring update expects them.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_states/npc_record.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "recomp/overlays.h"
#include "room_shared_9/ring_npcs.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace {

using guest::addr_t;
using namespace game::testing;
using Row = guest::CopyRow<guest::NoCopyValues>;

constexpr addr_t kNpcs = 0x80460000, kNpcStride = 0x400, kBlock = 0x80468000;
addr_t npc_address(int32_t id) { return kNpcs + static_cast<addr_t>(id) * kNpcStride; }

std::vector<int32_t> lookups;
std::vector<uint32_t> allocations;
void find_stand_in(uint8_t*, recomp_context* ctx) {
  lookups.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(npc_address(static_cast<int32_t>(ctx->r4)));
}
void alloc_stand_in(uint8_t*, recomp_context* ctx) {
  allocations.push_back(static_cast<uint32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kBlock);
}

class RingNpcs : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    recomp::overlays::replace_function(call::find_npc_by_id.address, find_stand_in);
    recomp::overlays::replace_function(call::game_alloc.address, alloc_stand_in);
  }
  // Every NPC record and the block full of a pattern the functions must overwrite.
  void scribble() {
    for (addr_t a = kNpcs; a < kBlock + 0x10; a += 4)
      guest::store<uint32_t>(rdram, a, 0x3F800001);
    lookups.clear();
    allocations.clear();
  }
  // Runs a set-up copy from a script owned by NPC `owner`; its working words after.
  ScriptInstance run(const Row& row, int32_t owner) {
    const ScriptInstance script = start(
        bytecode().op(op::CALL_NATIVE, ADDR(row.address)).op(op::ASSIGN, LW(8), 7).op(op::PAUSE_FRAMES, 100).end());
    script.ownerNpcId() = owner;
    script.scratch(1) = 0x55;
    script.scratch(2) = 0x66;
    frames(1);
    EXPECT_EQ(script.localWords(8), 7) << "section " << row.section << ": returned 2";
    return script;
  }
};

TEST_F(RingNpcs, TheSetUpsPlaceTheOwnersNpcOnTheRing) {
  EXPECT_CHILD_OK([&] {
    auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kInitRingNpcCopies));
    for (const Row& row : kInitRingNpcCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&InitRingNpc>(row, sections)) << where;
      scribble();
      const ScriptInstance script = run(row, 3);
      const NpcRecord npc(rdram, npc_address(3));
      EXPECT_EQ(lookups, std::vector<int32_t>{3}) << where;
      EXPECT_EQ(allocations, std::vector<uint32_t>{4}) << where;
      EXPECT_EQ(npc.trail_buffer(), kBlock) << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, kBlock), 0u) << where;
      EXPECT_EQ(guest::load<uint32_t>(rdram, kBlock + 4), 0x3F800001u) << where << ": four bytes only";
      EXPECT_EQ(npc.yaw(), 0.0f) << where;
      EXPECT_EQ(npc.pos().x(), 0.0f) << where;
      EXPECT_EQ(npc.pos().y(), -875.0f) << where;
      EXPECT_EQ(npc.pos().z(), 0.0f) << where;
      EXPECT_EQ(npc.state_timer(), 60) << where;
      EXPECT_EQ(guest::load<float>(rdram, npc.address() + 0x10), 125.0f) << where << ": the ring radius";
      EXPECT_EQ(script.scratch(1), 0u) << where;
      EXPECT_EQ(script.scratch(2), 0x66u) << where;
      reset_game_state();
    }
    sections = guest::testing::bind_copy_sections(std::span<const Row>(kLinkNpcToNpcZeroCopies));
    for (const Row& row : kLinkNpcToNpcZeroCopies) {
      for (const int32_t owner : {1, 3, 8}) {
        const std::string where = "section " + std::to_string(row.section) + " owner " + std::to_string(owner);
        ASSERT_TRUE(guest::testing::expect_copy_entry<&LinkNpcToNpcZero>(row, sections)) << where;
        scribble();
        const ScriptInstance script = run(row, owner);
        const NpcRecord npc(rdram, npc_address(owner));
        EXPECT_EQ(npc.trail_buffer(), npc_address(0)) << where << ": NPC 0's record";
        EXPECT_EQ(npc.flags(), 0x3F800001u | 0x40000u) << where;
        EXPECT_EQ(static_cast<int32_t>(script.scratch(2)), owner * 45) << where;
        EXPECT_EQ(script.scratch(1), 0u) << where;
        EXPECT_TRUE(allocations.empty()) << where;
        reset_game_state();
      }
    }
  });
}

TEST_F(RingNpcs, ClearingTheEffectsReachesNpcsOneToEightInOrder) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kClearRingNpcsEffectParamCopies));
    for (const Row& row : kClearRingNpcsEffectParamCopies) {
      const std::string where = "section " + std::to_string(row.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&clear_ring_npcs_effect_param>(row, sections)) << where;
      scribble();
      guest::call_copy<&clear_ring_npcs_effect_param>(rdram, row.address);
      EXPECT_EQ(lookups, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8})) << where;
      for (int32_t id = 0; id <= 9; ++id) {
        const NpcRecord npc(rdram, npc_address(id));
        const bool ring = id >= 1 && id <= 8;
        EXPECT_EQ(guest::load<uint16_t>(rdram, npc.address() + 0xA2), ring ? 0 : 0x0001) << where << " NPC " << id;
        EXPECT_EQ(guest::load<uint16_t>(rdram, npc.address() + 0xA0), 0x3F80) << where << ": the halfword only";
      }
    }
  });
}

}  // namespace
}  // namespace game
