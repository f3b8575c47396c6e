// The value functions from battle scripts: composed ids, variables scaled by the own
// actor's size factor, and the halving under the own actor's status.

#include "battle_script_api/value_functions.h"

#include "battle_script_fixture.h"
#include "calls/battle_script_api.h"

namespace game::battle_testing {
namespace value_functions_test {
namespace {

using testing::FX;
using testing::LW;

class ValueFunctionsTest : public BattleScriptTest {};

TEST_F(ValueFunctionsTest, IdsAreComposedFromTheWordAsWrittenAndTheIntegers) {
  // The base word is taken as written and the integer goes into bits 8 to 15: 0x00120000 + (3 <<
  // 8) + 0xFE = 0x001203FE. That integer comes from a variable, so it has to be set before the
  // frame that runs the call.
  const ScriptInstance low = call_script(call::ComposeIdLowFE.address, {LW(0), 0x00120000, LW(1)});
  low.localWords(1) = 3;
  frames(1);
  EXPECT_EQ(static_cast<uint32_t>(low.localWords(0)), 0x001203FEu);
  // Here the first integer fills the low byte and the second the byte above it, with the top bit
  // set as the flag: 0x80000000 + 0x00120000 + 0x300 + 5.
  const ScriptInstance flagged = run(call::ComposeIdFlagged.address, {LW(2), 0x00120000, 5, 3});
  EXPECT_EQ(static_cast<uint32_t>(flagged.localWords(2)), 0x80120305u);
}

TEST_F(ValueFunctionsTest, ScalingUsesTheOwnActorsSizeFactorInOrder) {
  add_actor(kOwner).size_factor() = 1.5f;
  // A second actor with another factor shows whose factor is used: 10 must become 15 by the
  // owner's 1.5, and not 40 by this one's 4.
  add_actor(actor_id::enemy(4)).size_factor() = 4.0f;
  const struct {
    addr_t native;
    int32_t count;
  } cases[] = {
      {call::ScaleByOwnActor.address, 1}, {call::ScaleByOwnActor2.address, 2}, {call::ScaleByOwnActor3.address, 3}};
  for (const auto& c : cases) {
    const ScriptInstance script =
        call_script(c.native, {LW(0), LW(1), LW(2)});  // the words past the count are never read
    for (int32_t i = 0; i < 3; ++i)
      script.localWords(i) = FX(10.0 * (i + 1));
    frames(1);
    // Words inside the count are scaled, 10, 20 and 30 to 15, 30 and 45. Those past it must keep
    // their start values although their variables were passed too.
    for (int32_t i = 0; i < 3; ++i)
      EXPECT_EQ(script.localWords(i), i < c.count ? FX(15.0 * (i + 1)) : FX(10.0 * (i + 1))) << c.count << i;
  }
}

TEST_F(ValueFunctionsTest, HalvingNeedsStatus10AndAPositiveValue) {
  const BattleActor actor = add_actor(kOwner);
  const struct {
    int8_t status;
    // An odd value loses its remainder, so 7 gives 3 and 1 gives 0. Zero and negative values stay
    // as they are, -4 included, and with status 9 even a positive value is left alone.
    int32_t in, out;
  } cases[] = {{10, 7, 3}, {10, 1, 0}, {10, 0, 0}, {10, -4, -4}, {9, 7, 7}};
  for (const auto& c : cases) {
    actor.status_key() = c.status;
    const ScriptInstance script = call_script(call::HalveForOwnStatus10.address, {LW(0)});
    script.localWords(0) = c.in;
    frames(1);
    EXPECT_EQ(script.localWords(0), c.out) << int(c.status) << " " << c.in;
  }
}

}  // namespace
}  // namespace value_functions_test
}  // namespace game::battle_testing
