// Tattle-message selectors and one-call controls: every placement reached through the
// lookup with its section resident; the selectors against the message ids and thresholds
// the game's descriptions give, the controls through the globals their calls set.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "boot_core/stage_fx.h"
#include "entities_models/models.h"
#include "guest/testing/copy_sections.h"
#include "messages_items/map_transitions.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/one_call_controls.h"
#include "room_shared_9/tattle_selectors.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace {

using guest::addr_t;
using namespace game::testing;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

class RoomControls : public ScriptTest {
 protected:
  addr_t placed(Rows rows, recomp_func_t* entry) {
    const auto sections = guest::testing::bind_copy_sections(rows);
    EXPECT_FALSE(rows.empty());
    for (const auto& row : rows)
      EXPECT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
    return rows.empty() ? 0 : rows[0].address;
  }
  void set(int32_t word, int32_t value) { evt_store_int(rdram, ScriptInstance(rdram, 0), word, value); }
};

template <auto Body>
recomp_func_t* entry() {
  return &guest::copy_entry<Body>;
}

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
      const auto id = [&] { return guest::call_pointer<int32_t()>(rdram, address); };
      if (s.threshold == 0) {
        set(SF(1556), 0);
        set(SF(1555), 1);
        set(SF(1557), 1);
        EXPECT_EQ(id(), s.base);
        set(SF(1556), 1);
        EXPECT_EQ(id(), s.base + 1);
      } else {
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
    const auto run = [&](Rows rows, recomp_func_t* body) {
      const auto sections = guest::testing::bind_copy_sections(rows);
      std::vector<addr_t> out;
      for (const auto& row : rows) {
        EXPECT_TRUE(guest::testing::expect_copy_entry(body, row, sections));  // brings the section in
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, ScriptInstance(rdram, 0x80420000),
                                                                     true),
                  kScriptDoneGoOn)
            << "section " << row.section;
        out.push_back(row.address);
      }
      return out;
    };
    constexpr addr_t kCoins = 0x8010F29C, kFadeStep = 0x800A0942;
    for (const auto& [coins, after] : std::vector<std::pair<int16_t, int16_t>>{{998, 999}, {999, 999}, {0, 1}}) {
      for (const auto& row : Rows(kAddOneCoinCopies)) {
        guest::store<int16_t>(rdram, kCoins, coins);
        run(Rows(&row, 1), entry<&AddOneCoin>());
        EXPECT_EQ(guest::load<int16_t>(rdram, kCoins), after) << "section " << row.section;
      }
    }
    for (const auto& [rows, body, step] :
         {std::tuple{Rows(kSetFadeStep10Copies), entry<&SetFadeStep10>(), 10},
          std::tuple{Rows(kSetFadeStep5Copies), entry<&SetFadeStep5>(), 5},
          std::tuple{Rows(kSetFadeStep1Copies), entry<&SetFadeStep1>(), 1}}) {
      guest::store<int16_t>(rdram, kFadeStep, 20);
      run(rows, body);
      EXPECT_EQ(guest::load<int16_t>(rdram, kFadeStep), step);
    }
    // One model in the current list takes tint selector 3 and keeps its other selector.
    constexpr addr_t kList = 0x80423000, kModel = 0x80424000;
    for (addr_t a = kList; a < kList + 0x400; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    guest::store<uint32_t>(rdram, kList + 8, kModel);
    current_model_list(rdram) = kList;
    for (const auto& row : Rows(kSetAllModelsTintMode3Copies)) {
      Model(rdram, kModel).selectors() = 0x5A;
      run(Rows(&row, 1), entry<&SetAllModelsTintMode3>());
      EXPECT_EQ(Model(rdram, kModel).selectors(), 0x3A) << "section " << row.section;
    }
    map_transition_kind(rdram) = 0;
    run(kChooseMapTransition4Copies, entry<&ChooseMapTransition4>());
    EXPECT_EQ(map_transition_kind(rdram), 4u);
    stage_fx_target_a(rdram) = 0.5f;
    run(kSetStageFxTargetA2Copies, entry<&SetStageFxTargetA2>());
    EXPECT_EQ(stage_fx_target_a(rdram), 2.0f);
  });
}

}  // namespace
}  // namespace game
