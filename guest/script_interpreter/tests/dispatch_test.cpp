// The loop's dispatch: each opcode reaches the handler at its own guest address, and
// whatever the lookup holds there now, whenever it came, is what the next command runs.

#include <algorithm>
#include <functional>
#include <iterator>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "calls/script_interpreter.h"
#include "recomp/overlays.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {
namespace dispatch_test {
namespace {

// The handlers' guest addresses by opcode, 2 to 94, as the game's interpreter calls them:
// the game's own list, written apart from the loop's table.
constexpr int kFirstHandled = 2;
constexpr guest::addr_t kHandlerAddresses[] = {
    0x802C4998, 0x802C49B8, 0x802C49C0, 0x802C4A00, 0x802C4A48, 0x802C4B0C,  // 2 to 7
    0x802C4B5C, 0x802C4BB8, 0x802C4C40, 0x802C4CA0, 0x802C4D00, 0x802C4D64,  // 8 to 13
    0x802C4DC8, 0x802C4E2C, 0x802C4E90, 0x802C4EE8, 0x802C4F40, 0x802C4F6C,  // 14 to 19
    0x802C4F74, 0x802C4FE4, 0x802C5030, 0x802C50BC, 0x802C5148, 0x802C5268,  // 20 to 25
    0x802C51D8, 0x802C52F8, 0x802C5444, 0x802C5518, 0x802C55B8, 0x802C549C,  // 26 to 31
    0x802C565C, 0x802C5388, 0x802C56D4, 0x802C5718, 0x802C5744, 0x802C5790,  // 32 to 37
    0x802C57B8, 0x802C5804, 0x802C5868, 0x802C58CC, 0x802C5934, 0x802C59BC,  // 38 to 43
    0x802C5A84, 0x802C5AEC, 0x802C5B54, 0x802C5BC0, 0x802C5C28, 0x802C5C90,  // 44 to 49
    0x802C5CC4, 0x802C5D2C, 0x802C5DB4, 0x802C5E5C, 0x802C5C5C, 0x802C5EB4,  // 50 to 55
    0x802C5F0C, 0x802C5F9C, 0x802C605C, 0x802C614C, 0x802C61AC, 0x802C61E0,  // 56 to 61
    0x802C6214, 0x802C6270, 0x802C62D4, 0x802C632C, 0x802C6390, 0x802C63E8,  // 62 to 67
    0x802C646C, 0x802C6524, 0x802C65FC, 0x802C6714, 0x802C6850, 0x802C6870,  // 68 to 73
    0x802C6640, 0x802C689C, 0x802C68D8, 0x802C6914, 0x802C6B54, 0x802C6950,  // 74 to 79
    0x802C697C, 0x802C69A8, 0x802C69E4, 0x802C6A20, 0x802C6A4C, 0x802C6A78,  // 80 to 85
    0x802C6C78, 0x802C6D4C, 0x802C6D6C, 0x802C6DF4, 0x802C6E14, 0x802C6E1C,  // 86 to 91
    0x802C739C, 0x802C73B0, 0x802C73B8,                                      // 92 to 94
};
constexpr size_t kHandled = std::size(kHandlerAddresses);
static_assert(kFirstHandled + kHandled - 1 == op::kLastOpcode);

// The command a recorder saw: the opcode the script was running and the address the
// recorder stands at.
struct Reached {
  int opcode;
  guest::addr_t address;
};

std::vector<Reached>& reached() {
  static std::vector<Reached> list;
  return list;
}

// Stands in for the handler at the I-th address: it notes what it saw and ends the step
// (status 1), so that each step runs one command and no handler's work is done.
template <size_t I>
void recorder(uint8_t* rdram, recomp_context* ctx) {
  const ScriptInstance script(rdram, static_cast<guest::addr_t>(ctx->r4));
  reached().push_back({script.opcode(), kHandlerAddresses[I]});
  ctx->r2 = kScriptDone;
}

// The opcode whose handler stands at the address, or -1.
int opcode_at(guest::addr_t address) {
  const auto found = std::find(std::begin(kHandlerAddresses), std::end(kHandlerAddresses), address);
  return found == std::end(kHandlerAddresses) ? -1 : kFirstHandled + static_cast<int>(found - kHandlerAddresses);
}

class Dispatch : public ScriptTest {};

// A recorder at each of the 93 addresses; one script holds each opcode once, in an order
// of its own. Every command must reach the address of its own opcode; the failure lists
// each that did not as "opcode(opcode whose address it reached)".
TEST_F(Dispatch, EveryOpcodeReachesTheHandlerAtItsOwnAddress) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    (recomp::overlays::replace_function(kHandlerAddresses[I], &recorder<I>), ...);
  }
  (std::make_index_sequence<kHandled>{});
  std::vector<int> order(kHandled);
  std::iota(order.begin(), order.end(), kFirstHandled);
  std::shuffle(order.begin(), order.end(), std::mt19937{74});
  Bytecode code = bytecode();
  for (const int opcode : order)
    code.op(static_cast<uint32_t>(opcode));
  start(code.end());
  reached().clear();
  frames(static_cast<int>(kHandled));

  ASSERT_EQ(reached().size(), kHandled);
  std::string wrong;
  for (size_t i = 0; i < kHandled; ++i) {
    EXPECT_EQ(reached()[i].opcode, order[i]) << "command " << i;
    if (opcode_at(reached()[i].address) != reached()[i].opcode)
      wrong += (wrong.empty() ? "" : " ") + std::to_string(reached()[i].opcode) + "(" +
               std::to_string(opcode_at(reached()[i].address)) + ")";
  }
  EXPECT_EQ(wrong, "");
}

// Stand-ins for ADD_INT's handler that add their own amount to local word 0.
int32_t add_ten(guest::Rdram, ScriptInstance script) {
  script.localWords(0) += 10;
  return kScriptDoneGoOn;
}
int32_t add_hundred(guest::Rdram, ScriptInstance script) {
  script.localWords(0) += 100;
  return kScriptDoneGoOn;
}

// A change of what the lookup holds, and what ADD_INT adds in the frame after it.
struct Change {
  const char* what;
  std::function<void()> change;
  int32_t added;
};

// One ADD_INT a frame; between the frames the lookup changes at its handler's address
// (or elsewhere), one change after another, each seen by the next frame's command.
TEST_F(Dispatch, TheNextCommandRunsWhatTheLookupHoldsAfterAChange) {
  namespace ov = recomp::overlays;
  const guest::addr_t add_int = call::evt_handle_add_int.address;
  const size_t section = ov::section_position(guest::kSection3.value);
  const uint32_t offset = add_int - ov::get_section_guest_address(section);
  const std::vector<Change> changes = {
      {"nothing", [] {}, 1},
      {"a replacement", [&] { ov::replace_function(add_int, &guest::entry<&add_ten>); }, 10},
      {"a replacement over it", [&] { ov::replace_function(add_int, &guest::entry<&add_hundred>); }, 100},
      {"one at another address", [] { ov::replace_function(call::evt_handle_assign.address, &guest::entry<&add_ten>); },
       100},
      {"the replacements dropped", [] { ov::restore_replaced_functions(); }, 1},
      {"the section's entry replaced",
       [&] { ASSERT_TRUE(ov::replace_section_function(section, offset, &guest::entry<&add_hundred>)); }, 100},
      {"the section's entries put back", [] { ov::restore_section_functions(); }, 1},
      {"the section loaded again", [&] { load_section(guest::kSection3); }, 1},
      {"a replacement after it", [&] { ov::replace_function(add_int, &guest::entry<&add_ten>); }, 10},
  };
  const ScriptInstance script =
      start(bytecode().op(op::LABEL_MARK, 0).op(op::ADD_INT, LW(0), 1).op(op::YIELD_STEP).op(op::GO_TO_LABEL, 0).end());
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.change();
    const int32_t before = script.localWords(0);
    frames(1);
    EXPECT_EQ(script.localWords(0) - before, c.added);
  }
}

// Stands in for NO_OP_90's handler: it puts a stand-in at ADD_INT's address while the
// step runs.
int32_t replace_add_int(guest::Rdram, ScriptInstance) {
  recomp::overlays::replace_function(call::evt_handle_add_int.address, &guest::entry<&add_ten>);
  return kScriptDoneGoOn;
}

// A replacement made by a command is seen by the next command of the same step.
TEST_F(Dispatch, AReplacementMadeInAStepIsSeenByItsNextCommand) {
  recomp::overlays::replace_function(call::evt_handle_no_op_90.address, &guest::entry<&replace_add_int>);
  const ScriptInstance script = start(
      bytecode().op(op::ADD_INT, LW(0), 1).op(op::NO_OP_90).op(op::ADD_INT, LW(0), 1).op(op::PAUSE_FRAMES, 1000).end());
  frames(1);
  EXPECT_EQ(script.localWords(0), 11);
}

}  // namespace
}  // namespace dispatch_test
}  // namespace game::testing
