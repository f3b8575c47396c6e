// The NPC replaced by a partner: every copy registered at its address in its section with
// the size of its code and called through the lookup with its section resident, frame by
// frame, over an active NPC list of the test's own. Stand-ins at the partner services and
// the NPC's facing and shadow record each call with its words, so that the frames on which
// the put-away, the summon and the hiding happen are seen.

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "calls/game_states.h"
#include "calls/player_data.h"
#include "game_data/npc_record.h"
#include "game_data/player_stats.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_8/partner_from_npc.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace partner_from_npc_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kNpcList = 0x80381000, kNpc = 0x80382000,
                 kPartnerNpc = 0x80382400;
constexpr int32_t kNpcId = 21;
constexpr uint32_t kNpcFlags = 0x00410015;  // in use, frozen, a shadow, and bits of its own
constexpr float kNpcYaw = 135.5f;

// One call that reached a stand-in: the callee's address and its first two words.
struct PartnerServiceCall {
  addr_t callee;
  uint32_t a0, a1;
};
std::vector<PartnerServiceCall> service_calls;
template <addr_t Callee>
void record_service(uint8_t* rdram, recomp_context* ctx) {
  service_calls.push_back({Callee, guest::abi::read_word(rdram, ctx, 0), guest::abi::read_word(rdram, ctx, 1)});
  ctx->r2 = 0;
}

int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

class ReplaceNpcWithPartnerTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::partner_request_change.address,
                                       &record_service<call::partner_request_change.address>);
    recomp::overlays::replace_function(call::partner_request_change_alt.address,
                                       &record_service<call::partner_request_change_alt.address>);
    recomp::overlays::replace_function(call::partner_reset_follow_trail.address,
                                       &record_service<call::partner_reset_follow_trail.address>);
    recomp::overlays::replace_function(call::npc_set_angle_and_facing.address,
                                       &record_service<call::npc_set_angle_and_facing.address>);
    recomp::overlays::replace_function(call::npc_disable_shadow.address,
                                       &record_service<call::npc_disable_shadow.address>);
  }
  // The NPC in slot 1, the partner's NPC (id -4) in slot 3 when `with_partner_npc`.
  void lay_out(bool with_npc, bool with_partner_npc) {
    data::active_npc_list(rdram) = kNpcList;
    for (addr_t slot = 0; slot < 64; ++slot)
      guest::store<uint32_t>(rdram, kNpcList + 4 * slot, 0);
    if (with_npc)
      guest::store<uint32_t>(rdram, kNpcList + 4, kNpc);
    if (with_partner_npc)
      guest::store<uint32_t>(rdram, kNpcList + 12, kPartnerNpc);
    npc.flags() = kNpcFlags;
    npc.npc_id() = kNpcId;
    npc.yaw() = kNpcYaw;
    npc.pos().set(30.0f, 12.5f, -8.0f);
    const NpcRecord partner_npc(rdram, kPartnerNpc);
    partner_npc.flags() = kNpcInUse;
    partner_npc.npc_id() = -4;
  }
  int32_t call(const Row& row, int32_t partner_word, bool initial) {
    guest::store<int32_t>(rdram, kArgs, kNpcId);
    guest::store<int32_t>(rdram, kArgs + 4, partner_word);
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial);
  }
  const ScriptInstance script{rdram, kScript};
  const NpcRecord npc{rdram, kNpc};
  const PlayerStatsRecord stats = player_stats(rdram);
};

constexpr addr_t kPutAway = call::partner_request_change.address, kSummon = call::partner_request_change_alt.address,
                 kTrail = call::partner_reset_follow_trail.address, kFace = call::npc_set_angle_and_facing.address,
                 kShadow = call::npc_disable_shadow.address;
const uint32_t kYawBits = std::bit_cast<uint32_t>(kNpcYaw);

TEST_F(ReplaceNpcWithPartnerTest, EachCopyPutsAwayWaitsThirtyOneFramesSummonsAndHides) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kReplaceNpcWithPartnerCopies));
    for (const Row& row : kReplaceNpcWithPartnerCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ReplaceNpcWithPartner>(row, sections, kReplaceNpcWithPartnerSize));
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      const std::string where = "section " + std::to_string(row.section);
      // A partner out: 33 calls of 0, the 34th done. Call 1 asks for the put-away; calls 2
      // to 32 wait (the count 29 down to -1); call 33 summons; call 34 hides.
      lay_out(true, true);
      stats.current_partner() = 2;
      service_calls.clear();
      std::vector<int32_t> results;
      std::vector<size_t> calls_after;
      for (int frame = 0; frame < 40; ++frame) {
        results.push_back(call(row, 0x105, frame == 0));  // partner 5, through its low byte
        calls_after.push_back(service_calls.size());
        if (results.back() != kScriptBlocked)
          break;
      }
      std::vector<int32_t> want(33, kScriptBlocked);
      want.push_back(kScriptDoneGoOn);
      EXPECT_EQ(results, want) << where;
      ASSERT_EQ(calls_after.size(), 34u) << where;
      EXPECT_EQ(calls_after[0], 1u) << where;
      EXPECT_EQ(calls_after[31], 1u) << "nothing while the put-away runs, " << where;
      EXPECT_EQ(calls_after[32], 3u) << where;
      // The callee and its first word; the facing's second word is the NPC's angle.
      const std::vector<std::pair<addr_t, uint32_t>> want_calls = {
          {kPutAway, 0}, {kTrail, kNpc}, {kSummon, 5}, {kFace, kPartnerNpc}, {kShadow, kNpc}};
      ASSERT_EQ(service_calls.size(), want_calls.size()) << where;
      for (size_t i = 0; i < want_calls.size(); ++i) {
        EXPECT_EQ(service_calls[i].callee, want_calls[i].first) << where << " call " << i;
        EXPECT_EQ(service_calls[i].a0, want_calls[i].second) << where << " call " << i;
      }
      EXPECT_EQ(service_calls[3].a1, kYawBits) << where;
      EXPECT_EQ(stats.current_partner(), 5) << where;
      EXPECT_EQ(stats.partner_in_party(5), 1) << where;
      EXPECT_EQ(stats.partner_in_party(2), 0) << where;
      EXPECT_EQ(npc.flags(), kNpcFlags & ~kNpcFrozen) << where;
      EXPECT_EQ(npc.pos().x(), 30.0f) << where;
      EXPECT_EQ(npc.pos().y(), -1000.0f) << where;
      EXPECT_EQ(npc.pos().z(), -8.0f) << where;
      EXPECT_EQ(script.scratch(1), 0xFFFFFFFFu) << "the wait ends at -1, " << where;
    }
  });
}

TEST_F(ReplaceNpcWithPartnerTest, WithNoPartnerOutTheSecondCallIsDone) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kReplaceNpcWithPartnerCopies));
    const Row& row = kReplaceNpcWithPartnerCopies[0];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    struct Case {
      const char* name;
      bool npc, partner_npc;
      std::vector<addr_t> callees;  // in order
      float y;
    };
    const Case cases[] = {
        {"both NPCs", true, true, {kTrail, kSummon, kFace, kShadow}, -1000.0f},
        // The partner's NPC not there yet: the NPC is hidden unturned.
        {"no partner NPC", true, false, {kTrail, kSummon, kShadow}, -1000.0f},
        // No NPC of the id: the partner is summoned from where its trail was; nothing is
        // turned or hidden.
        {"no NPC", false, true, {kSummon}, 12.5f},
    };
    for (const Case& c : cases) {
      lay_out(c.npc, c.partner_npc);
      stats.current_partner() = 0;
      script.localWords(1) = 3;
      service_calls.clear();
      std::vector<int32_t> results;
      for (int frame = 0; frame < 4 && (results.empty() || results.back() == kScriptBlocked); ++frame) {
        results.push_back(call(row, local(1), frame == 0));
        if (frame == 0)
          script.localWords(1) = 6;  // resolved again on every call, but the summon is past
      }
      EXPECT_EQ(results, (std::vector<int32_t>{kScriptBlocked, kScriptDoneGoOn})) << c.name;
      std::vector<addr_t> callees;
      for (const PartnerServiceCall& s : service_calls)
        callees.push_back(s.callee);
      EXPECT_EQ(callees, c.callees) << c.name;
      EXPECT_EQ(stats.current_partner(), 3) << c.name;
      EXPECT_EQ(stats.partner_in_party(3), 1) << c.name;
      EXPECT_EQ(npc.pos().y(), c.y) << c.name;
    }
  });
}

TEST_F(ReplaceNpcWithPartnerTest, ThePartnerIsReadAgainUntilItIsSummoned) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections(std::span<const Row>(kReplaceNpcWithPartnerCopies));
    const Row& row = kReplaceNpcWithPartnerCopies[0];
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    lay_out(true, true);
    stats.current_partner() = 1;
    script.localWords(1) = 4;
    service_calls.clear();
    for (int frame = 0; frame < 34; ++frame) {
      if (frame == 10)
        script.localWords(1) = 0x1FE;  // a byte of -2 once it is stored
      call(row, local(1), frame == 0);
    }
    EXPECT_EQ(stats.current_partner(), -2);
    // The joined byte of partner -2 lies 16 bytes before the first entry's.
    EXPECT_EQ(guest::load<uint8_t>(rdram, player_stats.address + 0x14 - 16), 1);
    ASSERT_GE(service_calls.size(), 3u);
    EXPECT_EQ(service_calls[2].callee, kSummon);
    EXPECT_EQ(static_cast<int32_t>(service_calls[2].a0), -2);
  });
}

}  // namespace
}  // namespace partner_from_npc_test
}  // namespace game
