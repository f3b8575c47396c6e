// The partner follow natives and the pop-out preview: the follow entries each value
// reaches, the partner queries, and the preview's jump out of the player and back, frame
// by frame against its own rules (at least ten frames, the scale growing over the last
// ten, the ids handed over and back).

#include "script_api/partner_natives.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game_data/player_stats.h"
#include "player_data/partner_state.h"
#include "script_api_fixture.h"

namespace game::testing {
namespace partner_natives_test {
namespace {

// Runs the partner natives from scripts and checks the services they call, the words they write
// and the NPC record of the preview. The fixture sets partner 2 as the current one and fills the
// animation row of kind 5, so that a preview of kind 5 is allowed and its animations can be
// recognised. The preview test needs two scripts in order: the first gives the present partner's
// id to a new NPC and flies it out, the second flies that NPC back, deletes it and returns the id.
// In between, the guest keeps the preview's kind and NPC index.
constexpr float kNear = 2e-3f;
constexpr int32_t kPreviewKind = 5;

class PartnerNativesTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    data::previewPartnerKind(rdram) = 0;
    player_stats(rdram).current_partner() = 2;
    // The low digit of each id is its entry number, so 0x00500002 on the preview means entry 2 of
    // this row.
    for (int i = 0; i < 9; ++i)
      partner_anim_table(rdram, kPreviewKind).animation(i) = 0x00500000u + static_cast<uint32_t>(i);
  }
  // Leaves the first frame to the caller, for natives that hold the script over several frames.
  // Local word 9 stays 0 until they let it go on.
  ScriptInstance start_native(Bytecode& code) {
    code.op(op::ASSIGN, LW(9), 1).op(op::PAUSE_FRAMES, 99).end();
    return start(code);
  }
  ScriptInstance run(Bytecode& code) {
    const ScriptInstance script = start_native(code);
    frames(1);
    return script;
  }
};

TEST_F(PartnerNativesTest, FollowControlReachesItsEntries) {
  data::partner_descriptor(rdram) = 0;
  Bytecode code = bytecode();
  // The argument picks the service: 2 leads to mode 15 and 3 to the substate call for the first
  // native, 5 to mode 40 and 0 to mode 50 for the second. Eight natives make six calls, because
  // without a descriptor the resume native and the walker query call nothing.
  code.op(op::CALL_NATIVE, ADDR(0x802CF56C), 2)
      .op(op::CALL_NATIVE, ADDR(0x802CF56C), 3)
      .op(op::CALL_NATIVE, ADDR(0x802CF4E8), 5)
      .op(op::CALL_NATIVE, ADDR(0x802CF4E8), 0)
      .op(op::CALL_NATIVE, ADDR(0x802CF54C))
      .op(op::CALL_NATIVE, ADDR(0x802CF52C))  // no descriptor: nothing to go back to
      .op(op::CALL_NATIVE, ADDR(0x802CFCE8), LW(0))
      .op(op::CALL_NATIVE, ADDR(0x802CFCA0), LW(1));
  const ScriptInstance script = run(code);
  EXPECT_EQ(recorded_addresses(), (std::vector<addr_t>{at::partner_set_follow_mode_15, at::partner_set_follow_substate,
                                                       at::partner_set_follow_mode_40, at::partner_set_follow_mode_50,
                                                       at::partner_clear_follow_state, at::partner_permit_refused}));
  EXPECT_EQ(static_cast<int16_t>(calls_to(at::partner_set_follow_substate)[0].arg(0)), 3);
  EXPECT_EQ(script.localWords(0), 0);
  // Emptying the list lets the next comparison cover the second script alone.
  recorded().clear();
  // With a descriptor set, the two natives that stayed silent before must reach their services.
  data::partner_descriptor(rdram) = 0x80400000;
  Bytecode again = bytecode(0x200);
  again.op(op::CALL_NATIVE, ADDR(0x802CF52C)).op(op::CALL_NATIVE, ADDR(0x802CFCE8), LW(0));
  run(again);
  EXPECT_EQ(recorded_addresses(), (std::vector<addr_t>{at::partner_resume_following, at::partner_is_walker}));
}

TEST_F(PartnerNativesTest, PartnerQueries) {
  // The kind comes from the player's stats, so the query gives -1 although a partner NPC is
  // present.
  player_stats(rdram).current_partner() = -1;
  const NpcRecord partner = make_npc(kPartnerNpcId, -2.7f, 3.2f, 9.9f);
  Bytecode code = bytecode();
  // The position is truncated toward zero: -2.7, 3.2 and 9.9 arrive as -2, 3 and 9. No NPC has id
  // 33, so only the partner's id leads to a trail reset.
  code.op(op::CALL_NATIVE, ADDR(0x802CFC74), LW(0))
      .op(op::CALL_NATIVE, ADDR(0x802CF438), LW(1), LW(2), LW(3))
      .op(op::CALL_NATIVE, ADDR(0x802CF370), kPartnerNpcId)
      .op(op::CALL_NATIVE, ADDR(0x802CF370), 33);
  const ScriptInstance script = run(code);
  EXPECT_EQ(script.localWords(0), -1);
  EXPECT_EQ(script.localWords(1), -2);
  EXPECT_EQ(script.localWords(2), 3);
  EXPECT_EQ(script.localWords(3), 9);
  ASSERT_EQ(calls_to(at::partner_reset_follow_trail).size(), 1u);
  EXPECT_EQ(calls_to(at::partner_reset_follow_trail)[0].word[0], partner.address());
  clear_npcs();
  Bytecode none = bytecode(0x200);
  // The word is set to 77 beforehand. Without a partner NPC the position native must leave its
  // outputs as they are.
  none.op(op::ASSIGN, LW(1), 77).op(op::CALL_NATIVE, ADDR(0x802CF438), LW(1), LW(2), LW(3));
  EXPECT_EQ(run(none).localWords(1), 77);
}

TEST_F(PartnerNativesTest, ThePreviewPopsOutGrowingAndBackShrinking) {
  // The present partner stands 30 behind the point 12 units along +x from the player.
  const NpcRecord present = make_npc(kPartnerNpcId, 12, 0, -30);
  // Half of 37 is cut to 18, the height at which the jump starts.
  player_record(rdram).collision_height() = 37;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802CF5B8), kPreviewKind);
  const ScriptInstance script = start_native(code);
  frames(1);
  // The two NPCs swap roles in the first frame: the present one takes the hidden id and the
  // preview answers to the partner id. The preview is therefore found by its stored index.
  EXPECT_EQ(present.npc_id(), kHiddenPartnerNpcId);
  EXPECT_EQ(data::previewPartnerKind(rdram), kPreviewKind);
  const NpcRecord preview(rdram, active_npc_slot(rdram, data::previewPartnerNpcIndex(rdram)));
  ASSERT_NE(preview.address(), present.address());
  EXPECT_EQ(NpcCreateInfo(rdram, calls_to(at::create_npc_basic)[0].word[0]).flags(), 0x100u);
  EXPECT_EQ(preview.npc_id(), kPartnerNpcId);
  EXPECT_EQ(preview.collision_diameter(), 10);
  EXPECT_EQ(preview.animation(), 0x00500001u);
  EXPECT_EQ(preview.state_timer(), 10);  // 12 / 4 is 3 frames, raised to 10
  // The 12 units are spread over the raised count of 10 frames, which gives 1.2 per frame.
  EXPECT_NEAR(preview.move_speed(), 1.2f, kNear);
  // From the player's centre height 18 to height 0 in 10 frames with gravity 1.6.
  double x = 0, y = 18, vy = (0.0 - 18.0 + 10 * 10 * 1.6 * 0.5) / 10;
  // The formula gives (-18 + 80) / 10 = 6.2.
  EXPECT_NEAR(preview.vertical_speed(), vy, kNear);
  // The loop follows the timer from 10 to 0, which makes eleven frames. In the last one x still
  // advances, to 11 x 1.2 = 13.2, but y is set to the target height, so the curve and the growing
  // scale are checked only before it.
  for (int frame = 10; frame >= 0; --frame) {
    frames(1);
    vy -= 1.6, y += vy, x += 1.2;
    EXPECT_NEAR(preview.pos().x(), x, kNear) << frame;
    if (frame > 0) {
      EXPECT_NEAR(preview.pos().y(), y, 1e-3) << frame;
      EXPECT_NEAR(preview.scale().y(), (10 - std::min(frame, 10)) / 10.0, 1e-6) << frame;
      // The speed after n frames is 6.2 - 1.6n: 1.4 after three frames and -0.2 after four. The
      // animation changes from entry 1 to entry 2 on that fourth frame.
      EXPECT_EQ(preview.animation(), vy <= 0 ? 0x00500002u : 0x00500001u) << frame;
      EXPECT_EQ(script.localWords(9), 0);
    }
  }
  EXPECT_EQ(preview.pos().y(), 0.0f);
  EXPECT_EQ(preview.scale().x(), 1.0f);
  EXPECT_EQ(preview.animation(), 0x00500005u);
  // 270 degrees points toward -x, back at the player.
  EXPECT_NEAR(preview.yaw(), 270.0f, 0.05);
  EXPECT_EQ(script.localWords(9), 1);

  // Back into the player: the same rules with gravity 2.6, the scale falling over the
  // last ten frames; then the preview is deleted and the partner is -4 again.
  preview.flags() |= kNpcNoDropToFloor | kNpcGravity;
  Bytecode back = bytecode(0x200);
  back.op(op::CALL_NATIVE, ADDR(0x802CF988));
  const ScriptInstance second = start_native(back);
  frames(1);
  EXPECT_EQ(preview.flags() & (kNpcNoDropToFloor | kNpcGravity), 0u);
  const int32_t n = preview.state_timer();
  EXPECT_EQ(n, 10);
  // The scale runs from 1.0 down to 0.1. It is not read in the last frame, where the preview is
  // deleted.
  for (int frame = n; frame >= 0; --frame) {
    frames(1);
    if (frame > 0) {
      EXPECT_NEAR(preview.scale().z(), std::min(frame, 10) / 10.0, 1e-6) << frame;
    }
  }
  EXPECT_EQ(second.localWords(9), 1);
  EXPECT_EQ(calls_to(at::delete_npc_by_index).size(), 1u);
  EXPECT_EQ(present.npc_id(), kPartnerNpcId);
  EXPECT_EQ(data::previewPartnerKind(rdram), kPreviewKind);  // kept after a full pair
}

TEST_F(PartnerNativesTest, ThePresentPartnersKindOrNoPartnerIsRefused) {
  // The first pass asks for kind 2, which is already the current partner. The second asks for an
  // allowed kind while no partner NPC exists.
  for (const bool partner_out : {true, false}) {
    reset_game_state();
    // NPC records outlast reset_game_state(), so the partner of the first pass has to be removed
    // here.
    clear_npcs();
    if (partner_out)
      make_npc(kPartnerNpcId, 0, 0, 0);
    Bytecode code = bytecode();
    // The way back is called too. With no preview made it must finish in the same frame, and the
    // stored kind must be 0.
    code.op(op::CALL_NATIVE, ADDR(0x802CF5B8), partner_out ? 2 : kPreviewKind).op(op::CALL_NATIVE, ADDR(0x802CF988));
    const ScriptInstance script = run(code);
    EXPECT_EQ(script.localWords(9), 1);
    EXPECT_EQ(data::previewPartnerKind(rdram), 0);
    EXPECT_TRUE(calls_to(at::create_npc_basic).empty());
  }
}

}  // namespace
}  // namespace partner_natives_test
}  // namespace game::testing
