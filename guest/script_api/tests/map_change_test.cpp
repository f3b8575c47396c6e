// The map-change natives: the destination they leave in the game status, the transition
// kind they choose and the switch to the map-change mode, each through its callee's
// address, and the natives that read the destination back.

#include "script_api/map_change.h"

#include <gtest/gtest.h>

#include <vector>

#include "recomp/overlays.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {
namespace map_change_test {
namespace {

constexpr guest::addr_t kFindByName = 0x8005ABF8, kChooseTransition = 0x801382A0, kSwitchMode = 0x800334F0;
constexpr guest::addr_t kKnownName = 0x80610000, kUnknownName = 0x80610040;

struct Call {
  guest::addr_t address;
  int32_t argument;
  bool operator==(const Call&) const = default;
};
std::vector<Call>& calls() {
  static std::vector<Call> log;
  return log;
}
template <guest::addr_t Address>
void record(uint8_t*, recomp_context* ctx) {
  calls().push_back({Address, static_cast<int32_t>(ctx->r4)});
}
// The catalogue holds one name, room 9 of area 4.
void find_by_name(uint8_t* rdram, recomp_context* ctx) {
  const auto name = static_cast<guest::addr_t>(ctx->r4);
  calls().push_back({kFindByName, static_cast<int32_t>(name)});
  ctx->r2 = 0;
  if (name != kKnownName)
    return;
  guest::store<int16_t>(rdram, static_cast<guest::addr_t>(ctx->r5), 4);
  guest::store<int16_t>(rdram, static_cast<guest::addr_t>(ctx->r6), 9);
  ctx->r2 = 1;
}

class MapChangeTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    recomp::overlays::replace_function(kFindByName, find_by_name);
    recomp::overlays::replace_function(kChooseTransition, record<kChooseTransition>);
    recomp::overlays::replace_function(kSwitchMode, record<kSwitchMode>);
    calls().clear();
    status.area() = 1;
    status.room() = 2;
    status.entry() = 3;
  }
  // Runs a script that changes the map and then reads the destination back; answers the
  // read-back words (entry, room).
  std::pair<int32_t, int32_t> change(Bytecode& code) {
    code.op(op::ASSIGN, LW(9), 1)
        .op(op::CALL_NATIVE, ADDR(0x802CA460), LW(0))
        .op(op::CALL_NATIVE, ADDR(0x802CA490), LW(1))
        .op(op::PAUSE_FRAMES, 9)
        .end();
    const ScriptInstance script = start(code);
    frames(1);
    // The change ended the script's step: nothing after it ran in the same frame.
    EXPECT_EQ(script.localWords(9), 0);
    frames(1);
    EXPECT_EQ(script.localWords(9), 1);
    return {script.localWords(0), script.localWords(1)};
  }
};

TEST_F(MapChangeTest, ByIndicesSetsTheDestinationWithTransitionZero) {
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802CA440), 2, 7, 1);
  EXPECT_EQ(change(code), (std::pair<int32_t, int32_t>{1, 7}));
  EXPECT_EQ(status.area(), 2);
  EXPECT_EQ(status.room(), 7);
  EXPECT_EQ(status.entry(), 1);
  EXPECT_EQ(calls(), (std::vector<Call>{{kChooseTransition, 0}, {kSwitchMode, 5}}));
}

TEST_F(MapChangeTest, ByNameLooksTheRoomUpAndPassesItsTransitionKind) {
  Bytecode with_kind = bytecode();
  with_kind.op(op::CALL_NATIVE, ADDR(0x802CA420), ADDR(kKnownName), 6, 3);
  EXPECT_EQ(change(with_kind), (std::pair<int32_t, int32_t>{6, 9}));
  EXPECT_EQ(status.area(), 4);
  EXPECT_EQ(calls(), (std::vector<Call>{
                         {kFindByName, static_cast<int32_t>(kKnownName)}, {kChooseTransition, 3}, {kSwitchMode, 5}}));

  // Kinds travel as signed halfwords; the plain form always passes 0.
  reset_game_state();
  calls().clear();
  Bytecode wide_kind = bytecode(0x100);
  wide_kind.op(op::CALL_NATIVE, ADDR(0x802CA420), ADDR(kKnownName), 0, 0x1FFFF);
  change(wide_kind);
  EXPECT_EQ(calls()[1], (Call{kChooseTransition, -1}));
  reset_game_state();
  calls().clear();
  Bytecode plain = bytecode(0x200);
  plain.op(op::CALL_NATIVE, ADDR(0x802CA400), ADDR(kKnownName), 2, 5);
  change(plain);
  EXPECT_EQ(calls()[1], (Call{kChooseTransition, 0}));
  EXPECT_EQ(status.entry(), 2);
}

TEST_F(MapChangeTest, ANameTheCatalogueLacksKeepsThePreviousRoom) {
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802CA400), ADDR(kUnknownName), 8);
  EXPECT_EQ(change(code), (std::pair<int32_t, int32_t>{8, 2}));
  EXPECT_EQ(status.area(), 1);
  EXPECT_EQ(status.room(), 2);
}

TEST_F(MapChangeTest, TheRoomLoadedFromASaveReadsAsOne) {
  for (const auto& [load_type, read] : {std::pair{0, 0}, {1, 1}, {2, 1}}) {
    reset_game_state();
    status.load_type() = static_cast<uint8_t>(load_type);
    const Bytecode code = bytecode().op(op::CALL_NATIVE, ADDR(0x802CA4C0), LW(0)).op(op::PAUSE_FRAMES, 9).end();
    const ScriptInstance script = start(code);
    script.localWords(0) = 7;
    frames(1);
    EXPECT_EQ(script.localWords(0), read) << load_type;
  }
}

}  // namespace
}  // namespace map_change_test
}  // namespace game::testing
