// The items' own presentation: the entity touch and sizing of section 232, the effects
// placed at points (their arguments worked from the rules), the blend fades' alphas call
// by call, camera 1's roll over 91 calls with its hook and flag, and section 251's
// target signals and tinted puff.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle_unique/item_effects.h"
#include "calls/battle_unique.h"
#include "data/battle_unique.h"
#include "data/game_data.h"
#include "effect_overlays/table_animated_puff.h"
#include "game_data/camera.h"
#include "game_data/player_record.h"
#include "move_overlay_fixture.h"

namespace game {
namespace item_effects_test {
namespace {

using namespace testing;

constexpr addr_t kModelByte = 0x80387000;

// Logs the collider and the jumping bit from inside the update, because neither can be seen later:
// once the touch function returns, the collider is -1 and the flags are back to 0x1.
void step_all_stand_in(guest::Rdram rdram) {
  note("step_all", hex(static_cast<uint16_t>(player_contact(rdram).ceiling_collider().get())),
       player_record(rdram).flags() & PlayerRecord::kJumping);
}
float sine_stand_in(guest::Rdram, float angle) { return std::sin(angle); }

class ItemEffects : public MoveOverlayTest {
 protected:
  void SetUp() override {
    MoveOverlayTest::SetUp();
    recomp::overlays::replace_function(call::entities_step_all.address, &guest::entry<&step_all_stand_in>);
    data::current_model_byte(rdram) = kModelByte;
  }
};

TEST_F(ItemEffects, TouchEntityTouchesOnlyAtNormalSize) {
  load(kItemOverlay232);
  script().localWords(10) = 3;
  // Bit 0x1 has to survive the touch. The jumping bit, logged as 2, starts clear, so its
  // appearance in the log shows that the function set it.
  player_record(rdram).flags() = 0x1;
  player_contact(rdram).ceiling_collider() = 7;
  player().size_factor() = 0.5f;
  EXPECT_EQ(call_script(call::battle_move_s232_TouchEntity, true), kScriptDoneGoOn);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(player_contact(rdram).ceiling_collider(), 7);
  player().size_factor() = 1.0f;
  EXPECT_EQ(call_script(call::battle_move_s232_TouchEntity, true), kScriptDoneGoOn);
  // The entity's collider (index 3 with 0x4000) over the jumping player for the one update.
  EXPECT_EQ(calls, std::vector<std::string>{"step_all 4003 2"});
  EXPECT_EQ(player_contact(rdram).ceiling_collider(), -1);
  EXPECT_EQ(player_record(rdram).flags(), 0x1u);
}

TEST_F(ItemEffects, ScaleEntityToPlayerLowersAResizedEntity) {
  load(kItemOverlay232);
  script().localWords(10) = 4;
  const Entity entity(rdram, kEntity);
  for (const float size : {1.0f, 0.5f}) {
    // The height is set afresh for each size, since the pass at 0.5 lowers it by 10.
    entity.pos().y() = 50.0f;
    player().size_factor() = size;
    calls.clear();
    EXPECT_EQ(call_script(call::battle_move_s232_ScaleEntityToPlayer, true), kScriptDoneGoOn);
    EXPECT_EQ(calls, std::vector<std::string>{"entity 4"});
    EXPECT_EQ(entity.scale().x(), size);
    EXPECT_EQ(entity.scale().y(), size);
    EXPECT_EQ(entity.scale().z(), size);
    EXPECT_EQ(entity.pos().y(), size == 1.0f ? 50.0f : 40.0f);
  }
}

TEST_F(ItemEffects, EffectsAtPointsTakeTheirArgumentsAsTheRulesGiveThem) {
  struct Case {
    guest::SectionNumber section;
    const ScriptCall& function;
    std::vector<int32_t> words;
    std::vector<int32_t> draws;
    std::vector<std::string> want;
  };
  // The pair's second effect sits 20 higher than its first (y 40 against 20), while the sparkle
  // case expects the same line twice because nothing changes between its two spawns.
  const Case cases[] = {
      {kItemOverlay236,
       call::SpawnSparklesTwice,
       {10, local_word(2), 7},
       {},
       {"fx_sparkles 2 10 -5 7 30", "fx_sparkles 2 10 -5 7 30"}},
      {kItemOverlay250,
       call::battle_move_s250_SpawnEffectPair,
       {10, 20, 30},
       {},
       {"fx_17 0 10 20 30", "fx_19 0 10 40 30"}},
      // sx 50 + 100, sz 20, ex 150 - 30 - 200, ez 20 - 40 + 50, time 5 + 7; local 0 = 1: variant 2.
      {kItemOverlay238,
       call::battle_move_s238_SpawnRandomStreak,
       {},
       {50, 20, 30, 40, 5},
       {"random 200", "random 40", "random 100", "random 100", "random 10", "fx_0f 2 150 200 20 -80 0 30 12"}},
  };
  for (const Case& c : cases) {
    load(c.section);
    script().localWords(0) = 1;
    script().localWords(2) = -5;
    // A case keeps its words in a vector, which cannot be passed as an initializer list, so args
    // gets an empty list and the words are written at kArgs by hand, 4 bytes apart.
    args(std::initializer_list<int32_t>{});
    addr_t at = kArgs;
    for (const int32_t w : c.words) {
      guest::store<int32_t>(rdram, at, w);
      at += 4;
    }
    randoms.assign(c.draws.begin(), c.draws.end());
    calls.clear();
    EXPECT_EQ(call_script(c.function, true), kScriptDoneGoOn);
    EXPECT_EQ(calls, c.want);
  }
  // Local 0 with neither of its low two bits: variant 3.
  script().localWords(0) = 4;
  // Section 238 is still loaded from the last case and its five draws are used up, so each draw
  // here gives 0: sx 0 + 100, ex 100 - 0 - 200 = -100, ez 0 - 0 + 50 = 50, time 0 + 7.
  calls.clear();
  call_script(call::battle_move_s238_SpawnRandomStreak, true);
  EXPECT_EQ(calls.back(), "fx_0f 3 100 200 0 -100 0 50 7");
}

TEST_F(ItemEffects, TheBlendFadesRunTenCallsEach) {
  load(kItemOverlay238);
  struct Case {
    const ScriptCall& function;
    std::vector<std::string> first;  // before the first alpha
    std::vector<int32_t> alphas;
  };
  // The fade in sets ten alphas in ten calls. The fade out has eleven, from 160 down to 0, in the
  // same ten calls, so one of its calls sets two.
  const Case cases[] = {
      {call::FadeStageBlendIn, {"tint_mode 1", "blend 0 0 0 0"}, {0, 16, 32, 48, 64, 80, 96, 112, 128, 144}},
      {call::battle_move_s238_FadeBlendAlpha, {}, {160, 144, 128, 112, 96, 80, 64, 48, 32, 16, 0}},
  };
  for (const Case& c : cases) {
    guest::store<uint8_t>(rdram, kModelByte, 0);
    calls.clear();
    int32_t status = kScriptBlocked, n = 0;
    // The limit of 20 makes a fade that never finishes fail the count check below instead of
    // hanging the test.
    while (status == kScriptBlocked && n < 20)
      status = call_script(c.function, ++n == 1);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(status, kScriptDoneGoOn);
    std::vector<std::string> want = c.first;
    for (const int32_t a : c.alphas)
      want.push_back("blend 0 0 0 " + std::to_string(a));
    EXPECT_EQ(calls, want);
    EXPECT_EQ(guest::load<uint8_t>(rdram, kModelByte), c.first.empty() ? 0 : 1);
  }
}

// With the amplitude 50 the roll is trunc(100 (1 - cos t)) for t = 0..90, each applied
// one call later: 13 after t = 30, 49 after 60 (1 - 0.4999981), 99 after 90.
TEST_F(ItemEffects, RollCameraRollsCameraOneOver91CallsUnderItsScreenCopy) {
  load(kItemOverlay248);
  recomp::overlays::replace_function(call::sine_radians.address, &guest::entry<&sine_stand_in>);
  data::camera_roll_amplitude(rdram) = 50.0;
  const CameraRecord camera = cameras(rdram, 1);
  // Setting 0 starts at 5 so that the 0 seen after the first call must have been written. Flag 0x1
  // has to outlast the roll, which adds 0x8 while it blocks.
  camera.setting(0) = 5;
  camera.flags() = 0x1;
  std::vector<std::string> rotations;
  int32_t status = kScriptBlocked, n = 0;
  while (status == kScriptBlocked && n < 200) {
    calls.clear();
    status = call_script(call::battle_move_s248_RollCamera, ++n == 1);
    for (const std::string& s : calls)
      if (s.rfind("rotate", 0) == 0)
        rotations.push_back(s);
    if (n == 1) {
      EXPECT_EQ(calls, (std::vector<std::string>{"sound 2033", "hook_add 0 802a123c",
                                                 "rotate " + hex(camera.extra_matrix().address()) + " 0 0 0 1"}));
      EXPECT_EQ(camera.setting(0), 0);
    }
    if (status == kScriptBlocked) {
      EXPECT_EQ(camera.flags(), 0x9u) << n;
    }
  }
  EXPECT_EQ(n, 91);
  EXPECT_EQ(status, kScriptDoneGoOn);
  ASSERT_EQ(rotations.size(), 91u);
  const std::string matrix = hex(camera.extra_matrix().address());
  // Entry 0 is the starting angle 0, and entry k after it uses the value worked out for t = k - 1.
  // So 100 (1 - cos 30) = 13.4, cut to 13, shows up in entry 31.
  EXPECT_EQ(rotations[31], "rotate " + matrix + " 13 0 0 1");
  EXPECT_EQ(rotations[61], "rotate " + matrix + " 49 0 0 1");
  // This is the value for t = 90, worked out in the last call after its rotation, so no rotation
  // shows it; entry 90 used the one for t = 89.
  EXPECT_EQ(script().scratch(1), 99u);
  // The last call turns the camera, then lets it go and removes the hook.
  EXPECT_EQ(calls.back(), "hook_remove 805");
  EXPECT_EQ(camera.flags(), 0x1u);
  EXPECT_EQ(camera.setting(0), 0);
  // The hook's draw function: the previous frame over the whole screen.
  calls.clear();
  guest::call_pointer<void()>(rdram, call::battle_move_s248_draw_screen_rect.address);
  EXPECT_EQ(calls, std::vector<std::string>{"screen_copy 0 0 320 240 160"});
}

TEST_F(ItemEffects, Section251ReadsSignalsAndTintsItsTarget) {
  load(kItemOverlay251);
  player().target_actor() = static_cast<int16_t>(kEnemyId);
  for (const uint8_t type : {49, 48}) {
    enemy().type() = type;
    // 7 is neither answer, so both the 1 and the 0 are seen to be written.
    script().localWords(9) = 7;
    EXPECT_EQ(call_script(call::battle_move_s251_CheckTargetActorType, true), kScriptDoneGoOn);
    EXPECT_EQ(script().localWords(9), type == 49 ? 1 : 0);
  }
  // A target that is gone is not of the type.
  player().target_actor() = static_cast<int16_t>(kEnemyId + 1);
  EXPECT_EQ(call_script(call::battle_move_s251_CheckTargetActorType, true), kScriptDoneGoOn);
  EXPECT_EQ(script().localWords(9), 0);

  player().target_actor() = static_cast<int16_t>(kEnemyId);
  player().motion().goal().set(1.0f, 2.0f, 3.0f);
  calls.clear();
  EXPECT_EQ(call_script(call::battle_move_s251_SignalTarget, true), kScriptDoneGoOn);
  EXPECT_EQ(calls, (std::vector<std::string>{"sound_at 231 0 1 2 3", "actor_event 80382000 57"}));

  // Draws 15 and 2: x 100 + 5, y 50 - 3.
  const Effect6fPart part(rdram, kEffectData);
  // The tint must leave this value alone while it sets the six colour components checked below.
  part.alpha() = 77;
  args({100, 50, 7});
  // 15 is 5 above half of 20, and 2 is 3 below half of 10, which gives the offsets +5 and -3 about
  // the point (100, 50).
  randoms = {15, 2};
  calls.clear();
  EXPECT_EQ(call_script(call::battle_move_s251_SpawnTintedEffect, true), kScriptDoneGoOn);
  EXPECT_EQ(calls, (std::vector<std::string>{"random 20", "random 10", "fx_6f 0 105 47 7 1 30"}));
  const int32_t prim[] = {244, 244, 220}, env[] = {210, 210, 190};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(part.prim_rgb(i), prim[i]);
    EXPECT_EQ(part.env_rgb(i), env[i]);
  }
  EXPECT_EQ(part.alpha(), 77);
}

}  // namespace
}  // namespace item_effects_test
}  // namespace game
