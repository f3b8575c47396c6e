// Tattle-message selectors and one-call controls: every placement reached through the
// lookup with its section resident; the selectors against the message ids and thresholds
// of the game's, the controls through the globals their calls set.

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <vector>

#include "boot_core/stage_fx.h"
#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "game_data/models.h"
#include "game_data/player_stats.h"
#include "guest/testing/copy_sections.h"
#include "messages_items/map_transitions.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/one_call_controls.h"
#include "room_shared_9/tattle_selectors.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace room_controls_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

// Checks small guest functions that pick a message id or make one call with fixed arguments. For
// each table the tests bind the sections, confirm that the rows resolve to the expected body, then
// call a copy at its guest address. The selectors are driven by writing save flags and save byte 0
// through the interpreter's own store; the controls are judged by the globals they change, or by a
// log of calls where the callee is replaced. A row's section must be brought in before its address
// is called, which is why the entry check comes first.
class RoomControls : public ScriptTest {
 protected:
  // Checks all the rows but hands back the first one's address for the caller to use. An empty
  // table is recorded as a failure and gives 0 rather than reading rows[0].
  addr_t placed(Rows rows, recomp_func_t* entry) {
    const auto sections = guest::testing::bind_copy_sections(rows);
    EXPECT_FALSE(rows.empty());
    for (const auto& row : rows)
      EXPECT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
    return rows.empty() ? 0 : rows[0].address;
  }
  // The instance at address 0 is a placeholder: the words set through here are save flags and save
  // bytes, which belong to no script.
  void set(int32_t word, int32_t value) { evt_store_int(rdram, ScriptInstance(rdram, 0), word, value); }
};

template <auto Body>
recomp_func_t* entry() {
  // Gives bodies of different signatures one common pointer type, so that a single table can hold
  // them all.
  return &guest::copy_entry<Body>;
}

// Each selector answers with its base id or the one after it. Those by flag switch on flag 1556,
// those by byte switch once save byte 0 reaches their threshold.
TEST_F(RoomControls, TattleSelectorsGiveTheHigherIdOnceTheStoryHasMoved) {
  EXPECT_CHILD_OK([&] {
    struct Selector {
      Rows rows;
      recomp_func_t* entry;
      int32_t base;
      int32_t threshold;  // of save byte 0; 0 for the flag's selectors
    };
    const Selector selectors[] = {
        {kTattleByFlag1556_190164Copies, entry<&tattle_by_flag1556_190164>(), 0x190164, 0},
        {kTattleByFlag1556_190162Copies, entry<&tattle_by_flag1556_190162>(), 0x190162, 0},
        {kTattleByFlag1556_190160Copies, entry<&tattle_by_flag1556_190160>(), 0x190160, 0},
        {kTattleBySaveByte0_190119Copies, entry<&tattle_by_save_byte0_190119>(), 0x190119, 49},
        {kTattleBySaveByte0_1900F0Copies, entry<&tattle_by_save_byte0_1900F0>(), 0x1900F0, 15},
        {kTattleBySaveByte0_1900F2Copies, entry<&tattle_by_save_byte0_1900F2>(), 0x1900F2, 15},
        {kTattleBySaveByte0_19012BCopies, entry<&tattle_by_save_byte0_19012B>(), 0x19012B, 64},
        {kTattleBySaveByte0_19010FCopies, entry<&tattle_by_save_byte0_19010F>(), 0x19010F, 39},
    };
    for (const Selector& s : selectors) {
      const addr_t address = placed(s.rows, s.entry);
      // Makes a new call each time it is used, so the id reflects the flag or byte just written.
      const auto id = [&] { return guest::call_pointer<int32_t()>(rdram, address); };
      // With flag 1556 clear, its neighbours 1555 and 1557 are set, so a selector that tested the
      // wrong bit would already return the higher id.
      if (s.threshold == 0) {
        set(SF(1556), 0);
        set(SF(1555), 1);
        set(SF(1557), 1);
        EXPECT_EQ(id(), s.base);
        set(SF(1556), 1);
        EXPECT_EQ(id(), s.base + 1);
      } else {
        // The byte compares as signed: -1 and -128 count as below the threshold, although as
        // unsigned values (255 and 128) they would pass it. For threshold 49, byte 48 gives
        // 0x190119 and byte 49 gives 0x19011A.
        for (const auto& [byte, higher] : std::vector<std::pair<int32_t, bool>>{
                 {0, false}, {s.threshold - 1, false}, {s.threshold, true}, {127, true}, {-128, false}, {-1, false}}) {
          set(SB(0), byte);
          EXPECT_EQ(id(), higher ? s.base + 1 : s.base) << std::hex << s.base << std::dec << " byte " << byte;
        }
      }
    }
  });
}

TEST_F(RoomControls, OneCallControlsMakeTheirCall) {
  EXPECT_CHILD_OK([&] {
    // Brings in and calls the rows one after another, requiring each to let the script go on. The
    // instance is a bare address, with no script started there.
    const auto run = [&](Rows rows, recomp_func_t* body) {
      const auto sections = guest::testing::bind_copy_sections(rows);
      std::vector<addr_t> out;
      for (const auto& row : rows) {
        EXPECT_TRUE(guest::testing::expect_copy_entry(body, row, sections));  // brings the section in
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address,
                                                                     ScriptInstance(rdram, 0x80420000), true),
                  kScriptDoneGoOn)
            << "section " << row.section;
        out.push_back(row.address);
      }
      return out;
    };
    constexpr addr_t kCoins = 0x8010F29C, kFadeStep = 0x800A0942;
    // 999 is the ceiling: 998 still gains a coin, 999 stays as it is.
    for (const auto& [coins, after] : std::vector<std::pair<int16_t, int16_t>>{{998, 999}, {999, 999}, {0, 1}}) {
      // One row at a time with the count stored afresh, because run() calls every row it is given
      // and the coins would add up across them.
      for (const auto& row : Rows(kAddOneCoinCopies)) {
        guest::store<int16_t>(rdram, kCoins, coins);
        run(Rows(&row, 1), entry<&AddOneCoin>());
        EXPECT_EQ(guest::load<int16_t>(rdram, kCoins), after) << "section " << row.section;
      }
    }
    for (const auto& [rows, body, step] : {std::tuple{Rows(kSetFadeStep10Copies), entry<&SetFadeStep10>(), 10},
                                           std::tuple{Rows(kSetFadeStep5Copies), entry<&SetFadeStep5>(), 5},
                                           std::tuple{Rows(kSetFadeStep1Copies), entry<&SetFadeStep1>(), 1}}) {
      // Starts from 20, which none of the three controls sets, so the value read back must come
      // from the call.
      guest::store<int16_t>(rdram, kFadeStep, 20);
      run(rows, body);
      EXPECT_EQ(guest::load<int16_t>(rdram, kFadeStep), step);
    }
    // One model in the current list takes tint selector 3 and keeps its other selector.
    constexpr addr_t kList = 0x80423000, kModel = 0x80424000;
    for (addr_t a = kList; a < kList + 0x400; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    // The third word of an otherwise empty list, so the control has to pass over two empty entries
    // to reach the model.
    guest::store<uint32_t>(rdram, kList + 8, kModel);
    data::current_model_list(rdram) = kList;
    for (const auto& row : Rows(kSetAllModelsTintMode3Copies)) {
      // The two selectors share a byte, four bits each. 0x5A becomes 0x3A: the upper half goes
      // from 5 to the tint selector 3 and the lower half keeps its A.
      Model(rdram, kModel).selectors() = 0x5A;
      run(Rows(&row, 1), entry<&SetAllModelsTintMode3>());
      EXPECT_EQ(Model(rdram, kModel).selectors(), 0x3A) << "section " << row.section;
    }
    // Cleared first, as the expected 4 could otherwise be a leftover; the stage effect target
    // below starts from 0.5 for the same reason.
    data::map_transition_kind(rdram) = 0;
    run(kChooseMapTransition4Copies, entry<&ChooseMapTransition4>());
    EXPECT_EQ(data::map_transition_kind(rdram), 4u);
    data::stage_fx_target_a(rdram) = 0.5f;
    run(kSetStageFxTargetA2Copies, entry<&SetStageFxTargetA2>());
    EXPECT_EQ(data::stage_fx_target_a(rdram), 2.0f);
  });
}

// The calls a stand-in sees: its callee, a0 and the bits of f12.
struct SeenCall {
  int callee;
  int32_t a0;
  uint32_t f12;
  bool operator==(const SeenCall&) const = default;
};
std::vector<SeenCall> seen_calls;
template <int I>
void control_stand_in(uint8_t*, recomp_context* ctx) {
  // Both registers are logged whether or not the callee takes them; the case table says which of
  // the two means anything.
  seen_calls.push_back({I, static_cast<int32_t>(ctx->r4), std::bit_cast<uint32_t>(ctx->f12.fl)});
}

// The three callees are replaced so that nothing really switches mode or moves a partner; what
// counts is that exactly one call is made, with the right constant and the right status returned.
TEST_F(RoomControls, GameModePartnerAndProxyControlsPassTheirConstants) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::switch_game_mode.address, &control_stand_in<0>);
    recomp::overlays::replace_function(call::player_end_proxy_npc.address, &control_stand_in<1>);
    recomp::overlays::replace_function(call::partner_set_follow_param.address, &control_stand_in<2>);
    struct Case {
      const char* name;
      Rows rows;
      recomp_func_t* body;
      int callee;
      int32_t a0;    // -1: not read
      float f12;     // 0: not read
      int32_t done;  // the status returned
    };
    // The mode switch is the one case that returns kScriptDone; the other two return
    // kScriptDoneGoOn.
    const Case cases[] = {
        {"SwitchToGameMode10", kSwitchToGameMode10Copies, entry<&SwitchToGameMode10>(), 0, 10, 0.0f, kScriptDone},
        {"EndProxyNpc", kEndProxyNpcCopies, entry<&EndProxyNpc>(), 1, 0, 0.0f, kScriptDoneGoOn},
        {"SetPartnerFollowParam20", kSetPartnerFollowParam20Copies, entry<&SetPartnerFollowParam20>(), 2, -1, 20.0f,
         kScriptDoneGoOn},
    };
    for (const Case& c : cases) {
      const auto sections = guest::testing::bind_copy_sections(c.rows);
      for (const auto& row : c.rows) {
        const std::string where = std::string(c.name) + " in section " + std::to_string(row.section);
        ASSERT_TRUE(guest::testing::expect_copy_entry(c.body, row, sections)) << where;
        seen_calls.clear();
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address,
                                                                     ScriptInstance(rdram, 0x80420000), true),
                  c.done)
            << where;
        ASSERT_EQ(seen_calls.size(), 1u) << where;
        EXPECT_EQ(seen_calls[0].callee, c.callee) << where;
        // A case with -1 skips this check, since the partner control passes its value in f12 and
        // r4 then holds something unrelated.
        if (c.a0 >= 0) {
          EXPECT_EQ(seen_calls[0].a0, c.a0) << where;
        }
        // Compared as bits, like the log. Zero marks a case with no float argument, so a control
        // that really passed 0.0 could not be described by this table.
        if (c.f12 != 0.0f) {
          EXPECT_EQ(seen_calls[0].f12, std::bit_cast<uint32_t>(c.f12)) << where;
        }
      }
    }
    // One HP less, never below 1.
    const auto sections = guest::testing::bind_copy_sections(Rows(kLoseOneHpCopies));
    for (const auto& row : kLoseOneHpCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry(entry<&LoseOneHp>(), row, sections));
      // From 5 and 2 one point is lost, giving 4 and 1; from 1 the value stays at 1. HP is written
      // before each call, so the three cases do not build on one another.
      for (const auto& [hp, after] : {std::pair<int8_t, int8_t>{5, 4}, {2, 1}, {1, 1}}) {
        player_stats(rdram).hp() = hp;
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address,
                                                                     ScriptInstance(rdram, 0x80420000), true),
                  kScriptDoneGoOn);
        EXPECT_EQ(player_stats(rdram).hp(), after) << "section " << row.section << " from " << int{hp};
      }
    }
  });
}

}  // namespace
}  // namespace room_controls_test
}  // namespace game
