// The intro and its chapters, the title screen and the demo.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle_core/battle_launch.h"
#include "boot_core/camera.h"
#include "boot_core/game_mode.h"
#include "effects_maps/collision.h"
#include "effects_maps/room_loading.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_states/npc_record.h"
#include "game_states/state_demo.h"
#include "game_states/state_intro.h"
#include "game_states/state_startup.h"
#include "game_states/state_title_screen.h"
#include "hud_sprites/hud_elements.h"
#include "messages_items/item_entities.h"
#include "messages_items/map_transitions.h"
#include "messages_items/message_printer.h"
#include "messages_items/screen_overlays.h"
#include "player_movement/player_frame.h"
#include "state_test.h"

namespace game::testing {
namespace state_attract_test {
namespace {

using Texts = std::vector<std::string>;

// The full reset the intro and the demo run before the title screen.
const Texts kFullReset = {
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
};

Texts names_only(const Texts& texts, const Texts& names) {
  Texts out;
  for (const std::string& t : texts) {
    for (const std::string& n : names) {
      if (t.compare(0, n.size() + 1, n + "(") == 0)
        out.push_back(t);
    }
  }
  return out;
}

class IntroTest : public StateTest {};

TEST_F(IntroTest, EachChapterSetsItsOverlayStepsAndDestinationAndLaterOnesEndTheIntro) {
  struct Case {
    int8_t chapter;
    int16_t level, grey, cover, uncover;
    uint32_t type, skip;
    int16_t area, room, entry;
    int8_t chapter_after;
  } cases[] = {
      {0, 255, 208, 16, 4, 0, kIntroMaySkip, 5, 5, 3, 0},
      {1, 0, 0, 12, 4, 1, kIntroMaySkip, 5, 4, 4, 1},
      {2, 0, 0, 6, 6, 1, kIntroNoSkipping, 5, 4, 4, -1},  // the overlay as chapter 1 left it
      {kIntroChapterSkipped, 0, 0, 6, 6, 1, kIntroNoSkipping, 5, 4, 4, -1},
  };
  data::intro_variant(rdram) = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    status.intro_chapter() = c.chapter;
    status.state_step() = 4;
    set_backdrop_level(rdram, 99);
    state_init_intro(rdram);
    EXPECT_EQ(status.state_step(), 0);
    EXPECT_EQ(status.backdrop_level(), 0);
    EXPECT_EQ(data::intro_overlay_level(rdram), c.level);
    EXPECT_EQ(data::intro_overlay_red(rdram), c.grey);
    EXPECT_EQ(data::intro_overlay_blue(rdram), c.grey);
    EXPECT_EQ(data::intro_overlay_type(rdram), c.type);
    EXPECT_EQ(data::intro_cover_step(rdram), c.cover);
    EXPECT_EQ(data::intro_uncover_step(rdram), c.uncover);
    EXPECT_EQ(data::intro_skip_state(rdram), c.skip);
    EXPECT_EQ(status.area(), c.area);
    EXPECT_EQ(status.room(), c.room);
    EXPECT_EQ(status.entry(), c.entry);
    EXPECT_EQ(status.intro_chapter(), c.chapter_after);
    EXPECT_EQ(data::screen_overlay_back_type(rdram), static_cast<int32_t>(c.type));
    EXPECT_EQ(data::screen_overlay_back_amount(rdram), static_cast<float>(c.level));
    EXPECT_EQ(screen_overlays(rdram, kScreenOverlayBack).color_g(), c.grey);
  }
  EXPECT_EQ(status.backdrop_red(), kBackdropLightGrey);
  // Two calls through the last row: the variant goes 2, 3, 0.
  EXPECT_EQ(data::intro_variant(rdram), 0);
  status.intro_chapter() = 3;
  state_init_intro(rdram);
  state_init_intro(rdram);
  EXPECT_EQ(data::intro_variant(rdram), 2);
}

TEST_F(IntroTest, AChapterCoversLoadsItsRoomWaitsForTheMainScriptAndUncovers) {
  add_room(5, 5, "intro_a", 3);
  status.intro_chapter() = 0;
  player_record(rdram).input_lock_count() = 0;
  switch_game_mode(rdram, kModeIntro);
  frame();  // chapter 0 starts covered: its cover ends at once
  EXPECT_EQ(status.state_step(), 1);
  frame();
  EXPECT_TRUE(frozen());
  EXPECT_EQ(status.state_step(), 2);
  take_calls();
  frame();
  EXPECT_EQ(status.state_step(), 3);
  EXPECT_EQ(names_only(take_texts(), {"load_room", "player_begin_input_lock"}),
            (Texts{"load_room(5, 5, 0)", "player_begin_input_lock()"}));
  const PlayerStatsRecord stats = player_stats(rdram);
  EXPECT_EQ(stats.hp(), 10);
  EXPECT_EQ(stats.base_max_fp(), 5);
  EXPECT_EQ(stats.max_bp(), 2);
  EXPECT_EQ(stats.hammer_level(), -1);
  EXPECT_EQ(player_record(rdram).input_lock_count(), 1);

  // The room starts while its main script runs, the picture showing again.
  int room_frames = 0;
  while (status.state_step() == 3 && room_frames < 20) {
    frame();
    ++room_frames;
    EXPECT_FALSE(frozen());
  }
  EXPECT_EQ(room_frames, 4);  // the main script's three frames of waiting, then its end
  EXPECT_EQ(save_byte_get(rdram, 5 * 16 + 5), 1);
  EXPECT_EQ(status.previous_area(), 5);
  EXPECT_EQ(cameras(rdram, 0).flags() & kCameraDisabled, 0);
  EXPECT_EQ(data::game_flags(rdram) & kFlagSkipWorldRender, 0u);
  // Uncovering from 255 less one step, 4 a frame; the overlays go off at 0.
  EXPECT_EQ(data::screen_overlay_back_amount(rdram), 251.0f);
  frames(62);
  EXPECT_EQ(data::intro_overlay_level(rdram), 3);
  frame();
  EXPECT_EQ(data::intro_overlay_level(rdram), 0);
  frame();
  EXPECT_EQ(data::intro_overlay_level(rdram), 0);
  // Switched off, then set again from the globals and the backdrop in the same frame.
  EXPECT_EQ(data::screen_overlay_front_type(rdram), 0);
  EXPECT_EQ(data::screen_overlay_front_amount(rdram), 0.0f);
  EXPECT_EQ(data::screen_overlay_back_amount(rdram), 0.0f);
  EXPECT_EQ(status.state_step(), 4);

  // The room's scripts move on to chapter 1.
  add_room(5, 4, "intro_b", 1);
  status.intro_chapter() = 1;
  state_init_intro(rdram);
  frames(22);  // covering from 0 by 12: 22 frames to 255
  EXPECT_EQ(status.state_step(), 1);
  take_calls();
  frames(2);
  EXPECT_EQ(names_only(take_texts(), {"load_room"}), (Texts{"load_room(5, 4, 0)"}));
}

TEST_F(IntroTest, ASkipIsRememberedUntilTheChapterPlaysThenTheBackdropCoversAndTheTitleStarts) {
  add_room(5, 5, "intro_a", 2);
  status.intro_chapter() = 0;
  switch_game_mode(rdram, kModeIntro);
  frames(3);
  EXPECT_EQ(status.state_step(), 3);
  press(0x4000);  // B, while the room starts: remembered only
  frame();
  press(0);
  EXPECT_EQ(data::intro_skip_state(rdram), kIntroSkipRequested);
  EXPECT_EQ(status.intro_chapter(), 0);
  while (status.state_step() == 3)
    frame();
  // The first frame in sub-state 4 takes the skip.
  frame();
  EXPECT_EQ(status.intro_chapter(), -1);
  EXPECT_EQ(status.state_step(), 0);
  EXPECT_EQ(data::intro_skip_state(rdram), kIntroNoSkipping);
  EXPECT_EQ(status.backdrop_red(), kBackdropLightGrey);

  // The backdrop covers from 0 at 6 a frame: 44 frames, then a blank frame and the reset.
  int covering = 0;
  while (status.state_step() == 0 && covering < 100) {
    frame();
    ++covering;
  }
  EXPECT_EQ(covering, 44);
  frame();
  EXPECT_TRUE(frozen());
  take_calls();
  frame();
  EXPECT_EQ(mode(), kModeTitle);
  Texts texts = take_texts();
  const auto reset = std::find(texts.begin(), texts.end(), "general_heap_init()");
  ASSERT_NE(reset, texts.end());
  EXPECT_EQ(Texts(reset, reset + static_cast<ptrdiff_t>(kFullReset.size())), kFullReset);
  EXPECT_EQ(*(reset + static_cast<ptrdiff_t>(kFullReset.size())), "switch_game_mode(2)");
}

class TitleTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    set_backdrop_level(rdram, 255);
    status.controller_bits() = 1;
  }
  // Runs frames until the title's step is `step`; the frames it took.
  int frames_until_step(int8_t step) {
    int n = 0;
    while (status.state_step() != step && n < 2000) {
      frame();
      ++n;
    }
    return n;
  }
};

TEST_F(TitleTest, TheInitLoadsTheTitleAssetAndInstallsTheLateDraw) {
  // The decoded asset starts with the offsets of the logo, the text and the prompt.
  on_call(0x8006EDF0, [this](recomp_context* ctx) {
    const guest::addr_t out = static_cast<guest::addr_t>(ctx->r5);
    guest::store<uint32_t>(rdram, out, 0x10);
    guest::store<uint32_t>(rdram, out + 4, 0x1900);
    guest::store<uint32_t>(rdram, out + 8, 0x5A00);
    return 0u;
  });
  switch_game_mode(rdram, kModeTitle);
  EXPECT_EQ(slot0().ui_draw(), 0x80037638u);
  EXPECT_NE(slot0().flags() & kGameModeSlotUiDraw, 0);
  EXPECT_EQ(data::game_flags(rdram), kFlagSkipWorldRender);
  EXPECT_EQ(data::title_timeout(rdram), 480);
  EXPECT_EQ(data::title_screen_marker(rdram), 1);
  EXPECT_EQ(status.intro_chapter(), -1);
  const Texts texts = take_texts_of({"read_asset_from_archive", "decode_lz_asset", "background_load",
                                     "background_set_image", "music_set_song", "sound_set_mode"});
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0], "sound_set_mode(0)");
  EXPECT_EQ(texts[1].substr(0, 35), "read_asset_from_archive(0x80098390,");
  EXPECT_EQ(texts[3], "background_load(0x8009839C)");
  EXPECT_EQ(texts[4], "background_set_image(0x80200000)");
  EXPECT_EQ(texts[5], "music_set_song(0, 106, 0, 500, 8)");
  // The asset's three offsets name the images.
  const guest::addr_t data = data::title_data(rdram);
  EXPECT_EQ(data::title_logo_image(rdram), data + 0x10);
  EXPECT_EQ(data::title_text_image(rdram), data + 0x1900);
  EXPECT_EQ(data::title_prompt_image(rdram), data + 0x5A00);
}

TEST_F(TitleTest, TimeOutsStartTheDemoThenTheIntroInTurn) {
  for (const uint32_t toggle : {0u, 1u}) {
    SCOPED_TRACE(toggle);
    data::title_attract_toggle(rdram) = toggle;
    set_backdrop_level(rdram, 255);
    switch_game_mode(rdram, kModeTitle);
    take_calls();
    EXPECT_EQ(frames_until_step(2), 1 + 3 + 44);  // blank, the delay, the 6-a-frame fade in
    EXPECT_EQ(status.backdrop_level(), 0);
    EXPECT_EQ(frames_until_step(4), 480 - 48);  // the time-out counts from the mode's start
    EXPECT_EQ(data::title_choice(rdram), toggle != 0 ? kTitleChoiceIntro : kTitleChoiceDemo);
    EXPECT_EQ(data::title_attract_toggle(rdram), toggle ^ 1);
    // The title music fades out early only before the intro.
    EXPECT_EQ(names_only(take_texts(), {"music_set_song"}),
              toggle != 0 ? Texts{"music_set_song(0, -1, 0, 3900, 8)"} : Texts{});
    frame();
    EXPECT_EQ(status.backdrop_red(), kBackdropLightGrey);
    EXPECT_EQ(status.title_hold_length(), 20);
    // Fading out at 10 a frame over a hold of 20: 27 frames, then 3 blank frames.
    EXPECT_EQ(frames_until_step(6), 27);
    EXPECT_TRUE(frozen());
    const int16_t next = toggle != 0 ? kModeIntro : kModeDemo;
    EXPECT_EQ(frames_until_mode(next), 4);
    EXPECT_EQ(data::game_flags(rdram) & (kFlagDrawNothing | kFlagSkipWorldRender), 0u);
    if (toggle != 0) {
      EXPECT_EQ(status.intro_chapter(), 0);
    }
  }
}

TEST_F(TitleTest, ANewPressOfAOrStartBeginsANewGame) {
  switch_game_mode(rdram, kModeTitle);
  frames(10);
  press(0x8000);  // held from before the wait: passes unnoticed
  frame();
  press(0);
  frames_until_step(2);
  frame();
  EXPECT_EQ(status.state_step(), 2);
  press(0x1000);
  frame();
  press(0);
  EXPECT_EQ(status.state_step(), 4);
  EXPECT_EQ(data::title_choice(rdram), kTitleChoiceStart);
  EXPECT_EQ(names_only(take_texts(), {"sound_start", "music_set_song"}),
            (Texts{"music_set_song(0, 106, 0, 500, 8)", "sound_start(0xD5)", "music_set_song(0, 105, 0, 500, 8)"}));
  frame();
  EXPECT_EQ(status.title_hold_length(), 10);
  // No fade: the hold, then three blank frames.
  EXPECT_EQ(frames_until_step(6), 11);
  EXPECT_EQ(frames_until_mode(kModeFileSelect), 4);
  EXPECT_EQ(status.area(), 0);
  EXPECT_EQ(status.room(), 11);
  EXPECT_EQ(status.entry(), 0);
}

TEST_F(TitleTest, TheLogoSlidesAndClipsTheTextFadesAndThePromptBlinks) {
  switch_game_mode(rdram, kModeTitle);
  data::title_logo_image(rdram) = 0x80500000;
  const auto word = [&](uint32_t command, uint32_t half) {
    return guest::load<uint32_t>(rdram, kDisplayList + 8 * command + 4 * half);
  };
  // At rest: the first strip's rectangle from row 15 to 17.
  data::display_list_head(rdram) = kDisplayList;
  appendGfx_title_logo(rdram, 0.0f);
  EXPECT_EQ(word(0, 0), 0xDE000000u);
  EXPECT_EQ(word(2, 1), 0x80500000u);
  EXPECT_EQ(word(9, 0), 0xE4410000u | 17 * 4);
  EXPECT_EQ(word(9, 1), 0x000F0000u | 15 * 4);
  EXPECT_EQ(word(10, 1), 0u);
  EXPECT_EQ(word(2 + 10, 1), 0x80500000u + 1600);
  EXPECT_EQ((data::display_list_head(rdram) - kDisplayList) / 8, 2u + 56 * 10 + 1);
  // Slid up by 100 rows: the rows above the screen are clipped by the texture start.
  data::display_list_head(rdram) = kDisplayList;
  appendGfx_title_logo(rdram, 1.0f);
  EXPECT_EQ(word(9, 0), 0xE4410000u);
  EXPECT_EQ(word(9, 1), 0x000F0000u);
  EXPECT_EQ(word(10, 1), 85u * 32);
  const uint32_t last = 2 + 55 * 10;  // strip 55: rows 25 to 27
  EXPECT_EQ(word(last + 7, 0), 0xE4410000u | 27 * 4);
  EXPECT_EQ(word(last + 7, 1), 0x000F0000u | 25 * 4);

  for (const float fade : {0.0f, 0.5f, 1.2f}) {
    data::display_list_head(rdram) = kDisplayList;
    appendGfx_title_text(rdram, fade);
    const bool blended = word(2, 0) == 0xFCFF97FF;
    EXPECT_EQ(blended, fade > 0.0f) << fade;
    if (blended) {
      EXPECT_EQ(word(3, 1), fade > 1.0f ? 0u : 127u) << fade;
    }
  }

  // Invisible for 16 calls, visible for 16, through half alpha each way, from the state
  // the title's first step leaves.
  data::title_prompt_alpha(rdram) = 0;
  data::title_prompt_phase(rdram) = 0;
  data::title_prompt_frames(rdram) = 0;
  std::vector<uint32_t> alphas;
  for (int i = 0; i < 40; ++i) {
    data::display_list_head(rdram) = kDisplayList;
    appendGfx_title_prompt(rdram);
    alphas.push_back(word(2, 1) & 0xFF);
  }
  std::vector<uint32_t> expected(16, 0);
  expected.push_back(128);
  expected.insert(expected.end(), 15, 255);
  expected.push_back(127);
  expected.insert(expected.end(), 7, 0);
  EXPECT_EQ(alphas, expected);
}

class DemoTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    add_room(0, 0, "kmr_00", 1);
    add_room(0, 1, "kmr_03", 1);
    const auto scene = [&](int32_t i, uint16_t kind, uint16_t entry, uint8_t partner, int8_t story,
                           guest::addr_t name) {
      const DemoScene s = demo_scenes(rdram, i);
      s.kind() = kind;
      s.entry_or_id() = entry;
      s.partner() = partner;
      s.story_byte() = story;
      s.map_name() = name;
    };
    const guest::addr_t names = area_table(rdram).at(0).room(1).name();
    for (int32_t i = 0; i < 19; ++i)
      scene(i, kDemoSceneRoom, 1, 0, 0, names);
    scene(0, kDemoSceneRoom, 2, 4, 7, names);
    scene(1, kDemoSceneBattle, 3, 0, 0, 0);
    scene(2, kDemoSceneRoomAlternateSprites, 5, 0, 9, names);
  }
};

TEST_F(DemoTest, EachEntryStartsTheNextSceneAndTheLastOneRepeats) {
  switch_game_mode(rdram, kModeDemo);
  EXPECT_EQ(status.demo_state(), kDemoRunning);
  EXPECT_EQ(status.demo_scene(), 0);
  EXPECT_EQ(take_texts(),
            (Texts{"snd_disable_sfx()", "choose_map_transition(2)", "screen_overlay_set_front(0, 255)",
                   "save_vars_clear()", "reset_script_tables()", "virtual_entity_list_setup()", "anim_slots_init()"}));

  // Scene 0: a room by its name, entered through the room-loading mode.
  frame();
  EXPECT_EQ(mode(), kModeDemoRoom);
  EXPECT_EQ(status.area(), 0);
  EXPECT_EQ(status.room(), 1);
  EXPECT_EQ(status.entry(), 2);
  EXPECT_EQ(status.character_flags(), 0);
  EXPECT_EQ(player_stats(rdram).current_partner(), 4);
  EXPECT_EQ(save_byte_get(rdram, 0), 7);
  EXPECT_EQ(cameras(rdram, 0).screen_width(), -262);
  EXPECT_EQ(data::map_transition_kind(rdram), 3u);  // the first scene's own
  EXPECT_EQ(names_only(take_texts(), {"choose_map_transition"}), (Texts{"choose_map_transition(3)"}));
  EXPECT_EQ(status.demo_scene(), 1);

  // Scene 1: a demo battle; the index is kept across the re-entry.
  switch_game_mode(rdram, kModeDemo);
  take_calls();
  frame();
  EXPECT_EQ(mode(), kModeBattle);
  EXPECT_EQ(names_only(take_texts(), {"load_demo_battle"}), (Texts{"load_demo_battle(3)"}));
  EXPECT_EQ(status.demo_scene(), 2);

  // Scene 2: the alternate sprite set.
  switch_game_mode(rdram, kModeDemo);
  frame();
  EXPECT_EQ(status.character_flags(), 1);
  EXPECT_EQ(names_only(take_texts(), {"choose_map_transition"}).front(), "choose_map_transition(2)");

  for (const int8_t start : {17, 18}) {
    status.demo_scene() = start;
    switch_game_mode(rdram, kModeDemo);
    frame();
    EXPECT_EQ(status.demo_scene(), 18) << start;
  }
}

TEST_F(DemoTest, EndingCoversTheScreenInGreyAndResetsToTheTitleThreeStepsLater) {
  switch_game_mode(rdram, kModeDemo);
  status.demo_scene() = 5;
  status.demo_state() = kDemoEndRequested;
  take_calls();
  frame();
  EXPECT_EQ(status.demo_state(), kDemoEnding);
  EXPECT_EQ(status.demo_scene(), 6);  // the ending path's one step of the index
  EXPECT_TRUE(frozen());
  EXPECT_EQ(status.backdrop_level(), 255);
  EXPECT_EQ(status.backdrop_green(), 224);
  EXPECT_EQ(screen_overlays(rdram, kScreenOverlayFront).color_r(), 224);
  frames(2);
  EXPECT_EQ(mode(), kModeDemo);
  EXPECT_EQ(status.demo_scene(), 6);
  take_calls();
  frame();
  EXPECT_EQ(mode(), kModeTitle);
  EXPECT_EQ(status.demo_state(), kDemoOff);
  EXPECT_EQ(status.demo_scene(), 0);
  Texts texts = take_texts();
  ASSERT_GE(texts.size(), kFullReset.size() + 2);
  EXPECT_EQ(texts[0], "snd_enable_sfx()");
  EXPECT_EQ(Texts(texts.begin() + 1, texts.begin() + 1 + static_cast<ptrdiff_t>(kFullReset.size())), kFullReset);
  EXPECT_EQ(texts[1 + kFullReset.size()], "switch_game_mode(2)");

  // With the countdown already run out, the reset comes in the same step.
  switch_game_mode(rdram, kModeDemo);
  status.demo_state() = kDemoEnding;
  status.state_step() = 0;
  frame();
  EXPECT_EQ(mode(), kModeTitle);
}

}  // namespace
}  // namespace state_attract_test
}  // namespace game::testing
