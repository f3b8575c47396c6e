// The NPC appearance natives and the player's image effects and screen box: the calls
// each hands on with its arguments, and the box's commands word by word.

#include "script_api/npc_appearance.h"

#include <gtest/gtest.h>

#include "calls/script_api.h"
#include "game_data/display_list.h"
#include "script_api/player_imgfx.h"
#include "script_api_fixture.h"

namespace game::testing {
namespace appearance_natives_test {
namespace {

class AppearanceTest : public ScriptApiTest {
 protected:
  // Adds the marker in word 9 and a long pause, then runs a single frame. Nothing is checked here,
  // so a test that cares whether its natives finished must read word 9 itself.
  ScriptInstance run(Bytecode& code) {
    code.op(op::ASSIGN, LW(9), 1).op(op::PAUSE_FRAMES, 99).end();
    const ScriptInstance script = start(code);
    frames(1);
    return script;
  }
  // Copies count integer arguments starting at index from, so a whole argument list can be
  // compared at once. Starting at 1 skips the leading NPC pointer.
  static std::vector<int32_t> args(const Recorded& c, int from, int count) {
    std::vector<int32_t> out;
    for (int i = from; i < from + count; ++i)
      out.push_back(c.arg(i));
    return out;
  }
};

TEST_F(AppearanceTest, NpcAppearanceNativesHandTheirArgumentsOn) {
  const NpcRecord npc = make_npc(4, 1.5f, 2, 3);
  // A known value that the image effect call must pass on as its last argument. The later native
  // replaces it, so the order of the two in the script matters.
  npc.imgfx_flags() = 0x55;
  Bytecode code = bytecode();
  // The calls come in an order that the recorded list must repeat. The pairs ending in 1 and 0 ask
  // for the enabling and the disabling service in turn.
  code.op(op::CALL_NATIVE, ADDR(0x802CF208), 4, LW(2))  // the animation word as written
      .op(op::CALL_NATIVE, ADDR(0x802CF268), 4, 1)
      .op(op::CALL_NATIVE, ADDR(0x802CF268), 4, 0)
      .op(op::CALL_NATIVE, ADDR(0x802CF2EC), 4, 1)
      .op(op::CALL_NATIVE, ADDR(0x802CF2EC), 4, 0)
      .op(op::CALL_NATIVE, ADDR(0x802CFD30), 4, 6, 1, 2, 3, 4)
      .op(op::CALL_NATIVE, ADDR(0x802CFE2C), 4, 0x10077)
      .op(op::CALL_NATIVE, ADDR(0x802CFE80), 4, 3)
      .op(op::CALL_NATIVE, ADDR(0x802CFEEC), 4, 1, 2, 3, 4)
      .op(op::CALL_NATIVE, ADDR(0x802CFFC0), 4, 1, 2, 3, 4, 5, 6, 7, 8)
      .op(op::CALL_NATIVE, ADDR(0x802D0244), 4, 0x116)
      .op(op::CALL_NATIVE, ADDR(0x802D0118), 4, 1, 9)
      .op(op::CALL_NATIVE, ADDR(0x802D01AC), 4, 0x300, 2);
  const ScriptInstance script = run(code);
  EXPECT_EQ(script.localWords(9), 1);
  // Thirteen natives leave twelve records. The two that only store a field, 0x802CFE2C and
  // 0x802D0244, call nothing, while the one with eight values makes two calls.
  EXPECT_EQ(recorded_addresses(),
            (std::vector<addr_t>{at::npc_replace_sprite, at::npc_enable_shadow, at::npc_disable_shadow,
                                 at::npc_enable_motion_trail, at::npc_disable_motion_trail, at::npc_set_imgfx_params,
                                 at::npc_set_palswap_mode, at::npc_set_palswap_timing, at::npc_set_palswap_timing,
                                 at::npc_set_palswap_timing_2, at::npc_attach_decoration, at::sound_play_positional}));
  // The sound call is left out because its first argument is the sound and not the NPC.
  for (const Recorded& c : recorded()) {
    if (c.address != at::sound_play_positional) {
      EXPECT_EQ(c.word[0], npc.address()) << std::hex << c.address;
    }
  }
  EXPECT_EQ(args(calls_to(at::npc_replace_sprite)[0], 1, 2), (std::vector<int32_t>{LW(2), 0}));
  EXPECT_EQ(args(calls_to(at::npc_set_imgfx_params)[0], 1, 6), (std::vector<int32_t>{6, 1, 2, 3, 4, 0x55}));
  EXPECT_EQ(npc.imgfx_flags(), 0x77);  // set alone, not applied
  // Index 1 is the timing call made by the native with eight values: the first four go here and
  // the other four to the second timing service.
  EXPECT_EQ(args(calls_to(at::npc_set_palswap_timing)[1], 1, 4), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(args(calls_to(at::npc_set_palswap_timing_2)[0], 1, 4), (std::vector<int32_t>{5, 6, 7, 8}));
  // The field is a byte, so 0x116 is stored as 0x16.
  EXPECT_EQ(npc.render_mode(), 0x16);
  EXPECT_EQ(args(calls_to(at::npc_attach_decoration)[0], 1, 2), (std::vector<int32_t>{1, 9}));
  const Recorded sound = calls_to(at::sound_play_positional)[0];
  EXPECT_EQ(args(sound, 0, 2), (std::vector<int32_t>{0x300, 2}));
  // Float arguments are counted by their place in the whole list. The x coordinate follows the two
  // integers at index 2, and z is at index 4.
  EXPECT_EQ(sound.farg(2), 1.5f);
  EXPECT_EQ(sound.farg(4), 3.0f);
}

TEST_F(AppearanceTest, ImageEffectsTakeTheArmedFlagsOnceAndSetTheRenderMode) {
  const PlayerRecord player = player_record(rdram);
  struct Case {
    std::vector<int32_t> words;  // the command's words after the passed-on word
    uint8_t render_mode;
    std::vector<int32_t> second;  // the second call (kind, p1..p4), empty for none
  };
  // Each row shows how missing parameters are filled. Kind 7 with 128 becomes 255, 255, 255, 128,
  // while kind 4 ends in 0 and kind 6 in 255. A mode of 99 means the native left the player's mode
  // alone, and an empty list means that no second call is made.
  const Case cases[] = {
      {{7, 128}, 22, {7, 255, 255, 255, 128}},
      {{4, 10, 20, 30}, 13, {4, 10, 20, 30, 0}},
      {{6, 1, 2, 3}, 13, {6, 1, 2, 3, 255}},
      {{13, 1, 2, 3, 4}, 22, {13, 1, 2, 3, 4}},
      {{1}, 99, {1, 0, 0, 0, 0}},
      {{10}, 99, {}},
      {{14}, 99, {}},
      {{-1}, 99, {}},
  };
  // Alternates from case to case, so the rows are run with and without armed flags. Adding or
  // moving a row changes which ones are armed.
  bool armed = true;
  for (const Case& c : cases) {
    reset_game_state();
    recorded().clear();
    // No row expects the native to choose 99, so finding it afterwards shows that the mode was not
    // written.
    player.render_mode() = 99;
    Bytecode code = bytecode();
    if (armed)
      code.op(op::CALL_NATIVE, ADDR(0x802D286C), 0x10005);
    const std::vector<int32_t>& w = c.words;
    // The number of arguments to op is fixed when compiling, so each length needs its own call.
    // The default reads five words; a new row of another length needs a branch of its own.
    switch (w.size()) {
      case 1:
        code.op(op::CALL_NATIVE, ADDR(0x802D2520), 0x77, w[0]);
        break;
      case 2:
        code.op(op::CALL_NATIVE, ADDR(0x802D2520), 0x77, w[0], w[1]);
        break;
      case 4:
        code.op(op::CALL_NATIVE, ADDR(0x802D2520), 0x77, w[0], w[1], w[2], w[3]);
        break;
      default:
        code.op(op::CALL_NATIVE, ADDR(0x802D2520), 0x77, w[0], w[1], w[2], w[3], w[4]);
        break;
    }
    // The pause puts the second use of the native into the next frame, so the results of the first
    // can be checked in between.
    code.op(op::PAUSE_FRAMES, 1).op(op::CALL_NATIVE, ADDR(0x802D2520), 0x77, 2);
    run(code);
    const auto calls = calls_to(at::player_sprite_apply_imgfx_simple);
    ASSERT_EQ(calls.size(), c.second.empty() ? 1u : 2u) << c.words[0];
    // A call with kind 0 and zeros comes first in each case, also when nothing follows it.
    EXPECT_EQ(args(calls[0], 0, 7), (std::vector<int32_t>{0x77, 0, 0, 0, 0, 0, 0}));
    if (!c.second.empty()) {
      // Builds the full argument list: for the first row, armed, it is 0x77, 7, 255, 255, 255,
      // 128, 5. The 5 is what remains of the armed 0x10005.
      std::vector<int32_t> expected = c.second;
      expected.insert(expected.begin(), 0x77);
      expected.push_back(armed ? 5 : 0);
      EXPECT_EQ(args(calls[1], 0, 7), expected) << c.words[0];
    }
    EXPECT_EQ(player.render_mode(), c.render_mode) << c.words[0];
    // The flags are used up even when no second call took them, as in the armed row for kind 14.
    EXPECT_EQ(data::playerImgFxFlags(rdram), 0);
    frames(1);  // a later call has no flags left
    EXPECT_EQ(args(calls_to(at::player_sprite_apply_imgfx_simple).back(), 0, 7),
              (std::vector<int32_t>{0x77, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(player.render_mode(), 13);
    armed = !armed;
  }
}

TEST_F(AppearanceTest, AScreenBoxIsSevenOrEightCommands) {
  constexpr addr_t kList = 0x80730000;
  struct Case {
    int32_t a, x, y, w, h;
    std::vector<uint32_t> words;
  };
  // Alpha 255 gives seven commands of two words. Alpha 128 adds a mode command ahead of the
  // combiner. The rectangle stores its far corner first: 10 + 30 = 40 and 20 + 40 = 60.
  // Coordinates have ten whole bits above two fraction bits, so the second row's right edge, 1030,
  // wraps to 6.
  const Case cases[] = {
      {255,
       10,
       20,
       30,
       40,
       {0xE7000000, 0, 0xFCFFFFFF, 0xFFFDFCFE, 0xFA000000, 0x11223300 | 255, 0xF6000000 | (40 << 14) | (60 << 2),
        (10 << 14) | (20 << 2), 0xE7000000, 0, 0xE200001C, 0x0F0A7008, 0xFCFFFFFF, 0xFFFCF279}},
      {128,
       1000,
       5,
       30,
       1,
       {0xE7000000, 0, 0xE200001C, 0x00504240, 0xFCFFFFFF, 0xFFFDF6FB, 0xFA000000, 0x11223380,
        0xF6000000 | ((1030 & 0x3FF) << 14) | (6 << 2), (1000 << 14) | (5 << 2), 0xE7000000, 0, 0xE200001C, 0x0F0A7008,
        0xFCFFFFFF, 0xFFFCF279}},
  };
  for (const Case& c : cases) {
    // The head goes back to the start for each case, since drawing moves it on.
    data::display_list_head(rdram) = kList;
    call::draw_screen_box(rdram, 0x11, 0x22, 0x33, c.a, c.x, c.y, c.w, c.h);
    // The length is asserted before the words are compared, so a shorter list cannot be matched
    // against words left over from the previous case.
    ASSERT_EQ(data::display_list_head(rdram), kList + 4 * static_cast<addr_t>(c.words.size())) << c.a;
    for (size_t i = 0; i < c.words.size(); ++i)
      EXPECT_EQ(guest::load<uint32_t>(rdram, kList + 4 * static_cast<addr_t>(i)), c.words[i]) << c.a << " word " << i;
  }
}

}  // namespace
}  // namespace appearance_natives_test
}  // namespace game::testing
