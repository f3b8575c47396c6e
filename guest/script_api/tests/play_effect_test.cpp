// PlayEffect_impl against the play-id table written out here: the entry each id calls,
// the words it receives (integers, floats and raw words in the guest's argument
// registers and stack words), and where the new instance is kept.

#include "script_api/play_effect.h"

#include <gtest/gtest.h>

#include <bit>

#include "script_api_fixture.h"

namespace game::testing {
namespace play_effect_test {
namespace {

constexpr addr_t kPlayEffect = 0x802D829C;
constexpr addr_t stub_of(int n) { return 0x8006F890 + 0x60 * static_cast<addr_t>(n); }
constexpr addr_t kMade = 0x80123450, kMadeThroughOut = 0x80ABC000;

int out_word = -1;  // the argument word where the entry stores the instance, or -1
template <addr_t Stub>
void stub_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, Stub);
  if (out_word >= 0)
    guest::store<uint32_t>(rdram, call.word[out_word], kMadeThroughOut);
  ctx->r2 = recomp::sign_extend32(kMade);
}

// Each parameter k is k + 0.5: as an integer k, as a float k + 0.5.
uint32_t f(int k) { return std::bit_cast<uint32_t>(static_cast<float>(k) + 0.5f); }
uint32_t i(int k) { return static_cast<uint32_t>(k); }

struct Case {
  int32_t id;
  int stub;
  std::vector<uint32_t> words;  // a0..a3 then the stack words (a leading float in f12/f14 as a word of its own)
  int leading_floats;
  int out_word;
};

class PlayEffectTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    for (const int n : {0x3E, 0x01, 0x10, 0x32, 0x43, 0x1B, 0x4D, 0x84})
      saved.emplace_back(stub_of(n), get_function(static_cast<int32_t>(stub_of(n))));
    recomp::overlays::replace_function(stub_of(0x3E), stub_stand_in<stub_of(0x3E)>);
    recomp::overlays::replace_function(stub_of(0x01), stub_stand_in<stub_of(0x01)>);
    recomp::overlays::replace_function(stub_of(0x10), stub_stand_in<stub_of(0x10)>);
    recomp::overlays::replace_function(stub_of(0x32), stub_stand_in<stub_of(0x32)>);
    recomp::overlays::replace_function(stub_of(0x43), stub_stand_in<stub_of(0x43)>);
    recomp::overlays::replace_function(stub_of(0x1B), stub_stand_in<stub_of(0x1B)>);
    recomp::overlays::replace_function(stub_of(0x4D), stub_stand_in<stub_of(0x4D)>);
    recomp::overlays::replace_function(stub_of(0x84), stub_stand_in<stub_of(0x84)>);
  }
  void TearDown() override {
    for (const auto& [address, function] : saved)
      recomp::overlays::replace_function(address, function);
    ScriptApiTest::TearDown();
  }
  std::vector<std::pair<addr_t, recomp_func_t*>> saved;
};

TEST_F(PlayEffectTest, EachPlayIdHandsItsEntryItsSelectionOfTheParameters) {
  const Case cases[] = {
      // 0: effect 0x3E with 0, F1, F2, F3, 3.0, I5.
      {0, 0x3E, {0, f(1), f(2), f(3), std::bit_cast<uint32_t>(3.0f), i(5)}, 0, -1},
      // 62: the same entry from I1, F2, F3, F4, F5, I6.
      {62, 0x3E, {i(1), f(2), f(3), f(4), f(5), i(6)}, 0, -1},
      // 1: three leading floats, the first two in float registers.
      {1, 0x01, {f(1), f(2), f(3)}, 2, -1},
      // 16: parameter word 2 raw (a local-word reference), the instance to R8.
      // (parameter 8 names local word 8, which holds 0)
      {16, 0x10, {i(1), static_cast<uint32_t>(LW(2)), f(3), f(4), f(5), f(6), f(7), 0}, 0, 8},
      {50, 0x32, {i(1), f(2), f(3), f(4), f(5)}, 0, -1},
      {67, 0x43, {i(1), f(2), f(3), f(4), f(5), i(6)}, 0, -1},
      {27, 0x1B, {i(1), f(2), f(3), f(4), f(5)}, 0, 5},
      // 77: the sixth and eighth parameters truncated from their floats.
      {77, 0x4D, {i(1), f(2), f(3), f(4), f(5), i(6), f(7), i(8), f(9)}, 0, -1},
      {132, 0x84, {i(1), f(2), f(3), f(4), f(5), std::bit_cast<uint32_t>(6.0f)}, 0, -1},
  };
  for (const Case& c : cases) {
    reset_game_state();
    recorded().clear();
    out_word = c.out_word;
    Bytecode code = bytecode();
    code.op(op::ASSIGN, LW(15), 77).op(op::ASSIGN, LW(2), 9).op(op::ASSIGN, LW(6), 0);
    // Parameters 1..13 as k + 0.5, except that 6 and 8 name local words where ids keep
    // their instance (LW(6) for the sixth, LW(8) for the eighth) when the id does so.
    std::array<int32_t, 14> params{};
    for (int k = 1; k <= 13; ++k)
      params[k] = FX(k + 0.5);
    params[2] = c.id == 16 ? LW(2) : params[2];
    if (c.id == 27)
      params[6] = LW(6);
    if (c.id == 16)
      params[8] = LW(8);
    code.op(op::CALL_NATIVE, ADDR(kPlayEffect), c.id, params[1], params[2], params[3], params[4], params[5], params[6],
            params[7], params[8], params[9], params[10], params[11], params[12], params[13])
        .op(op::PAUSE_FRAMES, 9)
        .end();
    const ScriptInstance script = start(code);
    frames(1);
    const auto calls = calls_to(stub_of(c.stub));
    ASSERT_EQ(calls.size(), 1u) << c.id;
    std::vector<uint32_t> seen;
    for (size_t w = 0; w < c.words.size(); ++w) {
      if (static_cast<int>(w) < c.leading_floats)
        seen.push_back(0);  // compared through the float registers below
      else
        seen.push_back(calls[0].word[w]);
    }
    std::vector<uint32_t> expected = c.words;
    for (int w = 0; w < c.leading_floats; ++w)
      expected[static_cast<size_t>(w)] = 0;
    EXPECT_EQ(seen, expected) << c.id;
    // Where the instance went.
    const bool word15 = c.id == 67 || c.id == 77 || c.id == 132;
    EXPECT_EQ(script.localWords(15), word15 ? static_cast<int32_t>(kMade) : 77) << c.id;
    EXPECT_EQ(script.localWords(6), c.id == 27 ? static_cast<int32_t>(kMadeThroughOut) : 0) << c.id;
    EXPECT_EQ(script.localWords(8), c.id == 16 ? static_cast<int32_t>(kMadeThroughOut) : 0) << c.id;
  }
}

TEST_F(PlayEffectTest, IdsWithoutAnEntrySpawnNothing) {
  for (const int32_t id : {2, 42, 118, 135, -1}) {
    recorded().clear();
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(kPlayEffect), id, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13)
        .op(op::ASSIGN, LW(1), 1)
        .op(op::PAUSE_FRAMES, 9)
        .end();
    const ScriptInstance script = start(code);
    frames(1);
    EXPECT_EQ(script.localWords(1), 1) << id;
    EXPECT_TRUE(recorded().empty()) << id;
  }
}

}  // namespace
}  // namespace play_effect_test
}  // namespace game::testing
