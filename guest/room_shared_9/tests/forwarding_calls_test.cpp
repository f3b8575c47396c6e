// One-argument forwarding script functions: every placement run by a script through the
// lookup with its section resident, its argument given as a variable and as a fixed-point
// number, the value passed on seen by a stand-in at the operation's address or read back
// where the operation stores it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_core/stage_fx.h"
#include "calls/entity_kinds.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/forwarding_calls.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace forwarding_calls_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

std::vector<int32_t> passed;
void stand_in(uint8_t*, recomp_context* ctx) {
  passed.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = 1;
}

class ForwardingCalls : public ScriptTest {
 protected:
  // Runs the copy with the argument `word` from a script that sets local word 1 once the
  // call is done (local word 2 holds 3 for a variable argument).
  int32_t run(const guest::CopyRow<guest::NoCopyValues>& row, int32_t word) {
    const ScriptInstance script = start(bytecode()
                                            .op(op::ASSIGN, LW(2), 3)
                                            .op(op::CALL_NATIVE, ADDR(row.address), word)
                                            .op(op::ASSIGN, LW(1), 7)
                                            .op(op::PAUSE_FRAMES, 100)
                                            .end());
    frames(1);
    return script.localWords(1);
  }
};

TEST_F(ForwardingCalls, EachCopyPassesItsResolvedArgumentOn) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::partner_request_change.address, stand_in);
    recomp::overlays::replace_function(call::find_npc_by_id_or_null.address, stand_in);
    recomp::overlays::replace_function(call::hud_element_destroy.address, stand_in);
    recomp::overlays::replace_function(call::entity_PrismBlock_retire_content.address, stand_in);
    struct Family {
      const char* name;
      Rows rows;
      recomp_func_t* entry;
      bool stored;  // read back from the stage overlay's mode word, not seen by the stand-in
    };
    const Family families[] = {
        {"RequestPartnerChange", kRequestPartnerChangeCopies, &guest::copy_entry<&RequestPartnerChange>, false},
        {"SetStageOverlayMode", kSetStageOverlayModeCopies, &guest::copy_entry<&SetStageOverlayMode>, true},
        {"CheckNpcById", kCheckNpcByIdCopies, &guest::copy_entry<&CheckNpcById>, false},
        {"DestroyHudElementById", kDestroyHudElementByIdCopies, &guest::copy_entry<&DestroyHudElementById>, false},
        {"SetLinkedEntityContentDone", kSetLinkedEntityContentDoneCopies,
         &guest::copy_entry<&SetLinkedEntityContentDone>, false},
    };
    for (const Family& f : families) {
      const auto sections = guest::testing::bind_copy_sections(f.rows);
      for (const auto& row : f.rows) {
        const std::string where = std::string(f.name) + " in section " + std::to_string(row.section);
        ASSERT_TRUE(guest::testing::expect_copy_entry(f.entry, row, sections));
        for (const auto& [word, value] :
             std::vector<std::pair<int32_t, int32_t>>{{LW(2), 3}, {FX(2.75), 2}, {-9, -9}}) {
          passed.clear();
          data::stage_fx_draw_routine(rdram) = 0x11111111;
          EXPECT_EQ(run(row, word), 7) << where;
          if (f.stored) {
            EXPECT_EQ(data::stage_fx_draw_routine(rdram), static_cast<uint32_t>(value)) << where;
            EXPECT_TRUE(passed.empty()) << where;
          } else {
            EXPECT_EQ(passed, std::vector<int32_t>{value}) << where;
          }
          reset_game_state();
        }
      }
    }
  });
}

}  // namespace
}  // namespace forwarding_calls_test
}  // namespace game
