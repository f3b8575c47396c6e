// The start-up mode, the logos and the backdrop.

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "battle_core/battle_launch.h"
#include "boot_core/camera.h"
#include "boot_core/game_mode.h"
#include "data/game_states.h"
#include "effects_maps/collision.h"
#include "game_data/game_save.h"
#include "game_states/npc_record.h"
#include "game_states/state_logos.h"
#include "game_states/state_startup.h"
#include "hud_sprites/hud_elements.h"
#include "hud_sprites/ui_windows.h"
#include "messages_items/item_entities.h"
#include "messages_items/message_printer.h"
#include "messages_items/screen_overlays.h"
#include "player_movement/player_frame.h"
#include "state_test.h"

namespace game::testing {
namespace state_startup_test {
namespace {

using Texts = std::vector<std::string>;

// Writes an address the way argument_text prints an 'x' argument, upper-case digits without
// padding, so a value known only at run time can be pasted into an expected call text. The two
// formats must stay alike, or the comparisons fail on spelling alone.
std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

class StartupTest : public StateTest {};

// Steps the backdrop both ways and checks that the call which reaches the end value still returns
// 0, and the call after it reports the end. The loops count the calls that returned 0, so the
// reporting call is added as calls + 1. The limit of 100 keeps a fade that never ends from hanging
// the test.
TEST_F(StartupTest, TheBackdropFadesReportTheirEndOneCallLate) {
  set_backdrop_level(rdram, 255);
  std::vector<int16_t> levels;
  int calls = 0;
  while (step_backdrop_fade_in(rdram, 6) == 0 && calls < 100) {
    ++calls;
    levels.push_back(status.backdrop_level());
  }
  EXPECT_EQ(calls + 1, 44);  // 43 calls report nothing, the 44th the end
  // 255 falls by 6 a call: 255 - 6 = 249 after the first, 255 - 42 * 6 = 3 after the 42nd. The
  // 43rd would give -3 and is held at 0.
  EXPECT_EQ(levels[0], 249);
  EXPECT_EQ(levels[41], 3);
  EXPECT_EQ(levels[42], 0);

  calls = 0;
  levels.clear();
  // This fade starts from the 0 the first one left, so 25 calls give 250, the 26th reaches the
  // clamp and the 27th reports the end.
  while (step_backdrop_fade_out(rdram, 10) == 0 && calls < 100) {
    ++calls;
    levels.push_back(status.backdrop_level());
  }
  EXPECT_EQ(calls + 1, 27);
  EXPECT_EQ(levels[24], 250);
  EXPECT_EQ(levels[25], 255);  // 260 clamped

  // A value wider than a byte shows where the colour is cut: the status fields keep 0x1D0, while
  // the overlay's green comes out as the low byte, 0xD0.
  set_backdrop_rgb(rdram, 0x1D0);
  EXPECT_EQ(status.backdrop_red(), 0x1D0);
  EXPECT_EQ(status.backdrop_blue(), 0x1D0);
  set_backdrop_level(rdram, 77);
  update_backdrop_overlay(rdram);
  EXPECT_EQ(data::screen_overlay_front_type(rdram), 0);
  EXPECT_EQ(data::screen_overlay_front_amount(rdram), 77.0f);
  EXPECT_EQ(screen_overlays(rdram, 0).color_g(), 0xD0);
}

// The full reset of every system, as the start-up runs it.
const Texts kStartupReset = {
    "general_heap_init()",
    "render_queue_init()",
    "render_hook_list_init()",
    "reset_script_tables()",
    "virtual_entity_list_setup()",
    "anim_slots_init()",
    "init_all_cameras()",
    "sprites_init(0)",
    "entity_models_init()",
    "animators_init()",
    "models_init()",
    "sprite_shading_init()",
    "background_clear()",
    "hud_elements_set_battle_buffer(0x0, 0x0)",
    "hud_elements_init()",
    "trigger_list_init()",
    "msg_system_init()",
    "entities_init(0)",
    "screen_overlays_init()",
    "clear_player_record()",
    "reset_npc_list()",
    "player_data_reset()",
    "clear_battle_state()",
    "reset_encounter_status()",
    "reset_effect_system()",
    "item_entities_init()",
    "save_vars_clear()",
    "reset_collision_heap()",
    "music_stop_both()",
    "windows_reset()",
    "partner_state_reset()",
    "sound_manager_init()",
    "music_volumes_init()",
    "stage_fx_reset()",
};

// The systems the logos (and the title screen) start afresh.
const Texts kPictureResets = {
    "reset_script_tables()",   "virtual_entity_list_setup()", "anim_slots_init()",
    "render_hook_list_init()", "render_queue_init()",         "sprites_init(0)",
    "animators_init()",        "entity_models_init()",        "reset_npc_list()",
    "hud_elements_init()",     "background_clear()",          "entities_init(1)",
    "reset_effect_system()",
};

// Runs the start-up twice, once for each output setting, and compares the recorded calls in exact
// order. Passing needs three idle frames, then one frame that does the reset, the settings, the
// mode switch and the logos' init together.
TEST_F(StartupTest, TheStartUpWaitsThreeFramesResetsEverythingAndHandsOverToTheLogos) {
  for (const uint32_t mono : {0u, 1u}) {
    SCOPED_TRACE(mono);
    // Values the start-up has to overwrite. They are set again in each pass, because the first
    // pass leaves the expected results behind and the second would otherwise pass without any
    // reset.
    status.intro_chapter() = 5;
    status.previous_area() = 9;
    status.area() = 3;
    status.in_battle() = 1;
    status.demo_state() = kDemoRunning;
    on_call(0x8002AFD8, [&, mono](recomp_context*) {  // the settings as the save medium has them
      global_settings(rdram).mono_output() = mono;
      return 1u;
    });
    switch_game_mode(rdram, kModeStartup);
    EXPECT_TRUE(frozen());
    EXPECT_EQ(status.state_step(), 3);
    for (int i = 0; i < 3; ++i) {
      frame();
      EXPECT_EQ(mode(), kModeStartup);
      EXPECT_TRUE(frozen());
    }
    // The waiting frames must reach none of the recorded functions. The switch above leaves no
    // text either, since the test calls it directly and not through its replaced address.
    EXPECT_TRUE(take_texts().empty());

    frame();
    Texts expected = kStartupReset;
    for (const std::string& s :
         {std::string("load_global_settings()"), std::string(mono != 0 ? "snd_output_mono()" : "snd_output_stereo()"),
          std::string("switch_game_mode(1)")})
      expected.push_back(s);
    Texts texts = take_texts();
    // The iterator arithmetic below needs at least this many texts, so a shorter list has to stop
    // the test here.
    ASSERT_GE(texts.size(), expected.size());
    EXPECT_EQ(Texts(texts.begin(), texts.begin() + static_cast<ptrdiff_t>(expected.size())), expected);

    // The logos' init followed in the same step.
    EXPECT_EQ(mode(), kModeLogos);
    const Texts logos_init(texts.begin() + static_cast<ptrdiff_t>(expected.size()), texts.end());
    ASSERT_GE(logos_init.size(), 7u);
    EXPECT_EQ(logos_init[0], "general_heap_init()");
    EXPECT_EQ(logos_init[1], "game_alloc(0x1B000)");
    // The ROM range is as long as the block allocated just before: 0x2191B0 - 0x1FE1B0 = 0x1B000.
    EXPECT_EQ(logos_init[2], "load_rom_range(0x1FE1B0, 0x2191B0, " + hex(data::logo_images_block(rdram)) + ")");
    EXPECT_EQ(logos_init[3], "si_post_reset_request()");
    EXPECT_EQ(logos_init[4], "init_all_cameras()");
    EXPECT_EQ(logos_init[5], "camera_build_viewport(0, 12, 28, 296, 184)");
    // The thirteen picture resets fill positions 6 to 18, after the six calls checked one by one.
    // The two overlay calls must then end the list.
    EXPECT_EQ(Texts(logos_init.begin() + 6, logos_init.begin() + 19), kPictureResets);
    EXPECT_EQ(Texts(logos_init.begin() + 19, logos_init.end()),
              (Texts{"screen_overlay_set_front(0, 255)", "screen_overlay_set_rgb(0, 0, 0, 0)"}));
    // The images do not lie in the block in the order of their names: first at 0, third at 0x7000,
    // second at 0x15000. The second takes 256 * 48 * 2 = 0x6000 bytes and so ends exactly at
    // 0x1B000.
    EXPECT_EQ(data::logo_image_second(rdram), data::logo_images_block(rdram) + 0x15000);
    EXPECT_EQ(data::logo_image_third(rdram), data::logo_images_block(rdram) + 0x7000);
    EXPECT_EQ(data::logo_image_first(rdram), data::logo_images_block(rdram));

    // What the reset left.
    EXPECT_EQ(status.stereo_output(), mono != 0 ? 0 : 1);
    EXPECT_EQ(status.intro_chapter(), -1);
    EXPECT_EQ(status.previous_area(), -1);
    EXPECT_EQ(status.area(), 0);
    EXPECT_EQ(status.in_battle(), kContextField);
    EXPECT_EQ(status.save_byte_1_seed(), 0xFF);
    EXPECT_EQ(status.demo_state(), kDemoOff);
    EXPECT_EQ(status.repeat_delay(3), 15);
    EXPECT_EQ(status.repeat_interval(0), 4);
    // Equality, not a bit test: any other game flag left set would fail here.
    EXPECT_EQ(data::game_flags(rdram), kFlagSkipWorldRender);
    EXPECT_EQ(status.backdrop_level(), 255);
    for (int32_t i = 0; i < 4; ++i)
      EXPECT_NE(cameras(rdram, i).flags() & kCameraDisabled, 0);
    EXPECT_EQ(cameras(rdram, 0).eye().z(), 1500.0f);
    EXPECT_EQ(cameras(rdram, 0).screen_height(), 184);
  }
}

// Lets the logos run undisturbed to the intro, counting the frames and drawing commands of each
// step, then checks the order of the closing calls.
TEST_F(StartupTest, TheLogosUncoverHoldAndCoverEachLogoThenStartTheIntro) {
  switch_game_mode(rdram, kModeLogos);
  // The address is kept now because the pointer is 0 by the time the expected game_free text is
  // built.
  const uint32_t block = data::logo_images_block(rdram);
  take_calls();
  // How many frames each step lasts, and what the step's drawing holds.
  std::vector<int> frames_in_step(12, 0);
  std::vector<size_t> commands_in_step(12, 0);
  int total = 0;
  while (mode() == kModeLogos && total < 1000) {
    // Read before the frame, so a frame counts for the step it began in, even when it moves on to
    // the next. The drawing comes after the step function, so its commands are filed under the
    // step read afterwards.
    const int8_t step = status.state_step();
    frame();
    ++total;
    frames_in_step[static_cast<size_t>(step)] += 1;
    // What the frame drew, by the step it drew in.
    if (mode() == kModeLogos)
      commands_in_step[static_cast<size_t>(status.state_step())] = (data::display_list_head(rdram) - kDisplayList) / 8;
  }
  // The 27-frame steps fit a fade of 10 a call: 26 calls to cross 255 and one more to report it.
  // The total is 312 frames, well below the loop's limit of 1000.
  EXPECT_EQ(frames_in_step, (std::vector<int>{27, 31, 27, 27, 41, 27, 27, 31, 30, 27, 16, 1}));
  // The head of seven commands, the set-up call, then 11 commands a strip.
  EXPECT_EQ(commands_in_step[0], 7u + 1 + 7 * 11);
  // Strips hold 4096 bytes, so the counts follow from the image sizes: 0x7000 gives 7 strips,
  // 0x6000 gives 6 and 0xE000 gives 14.
  EXPECT_EQ(commands_in_step[4], 7u + 1 + 6 * 11);
  EXPECT_EQ(commands_in_step[9], 7u + 1 + 14 * 11);
  EXPECT_EQ(commands_in_step[10], 7u);

  EXPECT_EQ(mode(), kModeIntro);
  EXPECT_EQ(status.intro_chapter(), 0);  // the intro starts with its first chapter
  EXPECT_EQ(data::logo_images_block(rdram), 0u);
  const Texts texts = take_texts_of({"game_free", "set_backdrop_level", "stage_fx_set_target_a", "stage_fx_set_mode",
                                     "stage_fx_set_target_b", "switch_game_mode"});
  // The pair after switch_game_mode(16) comes from the new mode's init, which runs inside the
  // switch. The block is freed before that switch.
  EXPECT_EQ(texts, (Texts{"stage_fx_set_target_a(1)", "stage_fx_set_mode(0)", "stage_fx_set_target_b(0.3)",
                          "game_free(" + hex(block) + ")", "switch_game_mode(16)", "stage_fx_set_target_a(1)",
                          "stage_fx_set_target_b(0.3)"}));
}

// Calls the drawing function directly in a chosen step and reads back the command words, so no
// fade or frame count affects the result.
TEST_F(StartupTest, TheLogosDrawTheStepsLogoInStripsOverAGreyScreen) {
  switch_game_mode(rdram, kModeLogos);
  status.state_step() = 3;  // the second logo, 256 x 48
  data::display_list_head(rdram) = kDisplayList;
  appendGfx_intro_logos(rdram);
  // A command is 8 bytes, two 32-bit words; half picks the first (0) or the second (1).
  const auto word = [&](uint32_t command, uint32_t half) {
    return guest::load<uint32_t>(rdram, kDisplayList + 8 * command + 4 * half);
  };
  EXPECT_EQ(word(4, 0), 0xF7000000u);
  EXPECT_EQ(word(4, 1), 0xE739E739u);
  // The fill covers the whole 320 x 240 screen: corners are in quarter pixels, 0x4FC / 4 = 319 and
  // 0x3BC / 4 = 239.
  EXPECT_EQ(word(5, 0), 0xF64FC3BCu);
  EXPECT_EQ(word(7, 0), 0xDE000000u);
  EXPECT_EQ(word(7, 1), data::kLogoDrawSetup);
  // The second strip: 4096 bytes on, 8 rows lower.
  const uint32_t strip = 8 + 11;
  EXPECT_EQ(word(strip, 0), 0xFD1000FFu);  // 16-bit RGBA, 256 wide
  // One strip is 256 * 8 texels of 2 bytes, which makes 4096.
  EXPECT_EQ(word(strip, 1), data::logo_image_second(rdram) + 4096);
  EXPECT_EQ(word(strip + 1, 0), 0xF5108000u);  // the load tile, 64 words a row
  EXPECT_EQ(word(strip + 1, 1), 0x07000000u);
  // The tile's last texel in quarter units: 255 * 4 = 0x3FC and 7 * 4 = 0x1C.
  EXPECT_EQ(word(strip + 3, 1), 0x073FC01Cu);  // 256 x 8 texels
  // The image is centred across: (320 - 256) / 2 = 32 on the left, 32 + 256 = 288 on the right.
  // The strip spans rows 97 to 105, so the first one starts at 89.
  EXPECT_EQ(word(strip + 7, 0), 0xE4000000u | (288u * 4) << 12 | (105u * 4));
  EXPECT_EQ(word(strip + 7, 1), (32u * 4) << 12 | (97u * 4));
  // A step of 0x400 is 1.0 in both directions, one texel for each pixel.
  EXPECT_EQ(word(strip + 9, 1), 0x04000400u);
  EXPECT_EQ((data::display_list_head(rdram) - kDisplayList) / 8, 8u + 6 * 11);
}

// Sets the skip flag while a logo is fully visible and follows the way out to the title screen,
// which must leave the image block allocated.
TEST_F(StartupTest, ASkipCoversTheScreenAndGoesToTheTitleScreenKeepingTheLogoBlock) {
  switch_game_mode(rdram, kModeLogos);
  // 27 frames finish the uncovering, and the other 13 fall in the hold, where the backdrop level
  // is 0.
  frames(40);  // into the first hold
  EXPECT_EQ(status.state_step(), 1);
  const int16_t level = status.backdrop_level();
  EXPECT_EQ(level, 0);
  status.state_skip() = 1;
  take_calls();
  const int frames_taken = frames_until_mode(kModeTitle);
  EXPECT_EQ(frames_taken, 27);  // 26 frames to cover, the 27th reports it
  const Texts texts = take_texts_of({"game_free", "stage_fx_set_a_now", "stage_fx_set_b_now", "switch_game_mode"});
  // game_free is in the filter so that its absence here proves the block was not released.
  EXPECT_EQ(texts, (Texts{"stage_fx_set_a_now(1)", "stage_fx_set_b_now(0)", "switch_game_mode(2)"}));
  EXPECT_NE(data::logo_images_block(rdram), 0u);
}

}  // namespace
}  // namespace state_startup_test
}  // namespace game::testing
