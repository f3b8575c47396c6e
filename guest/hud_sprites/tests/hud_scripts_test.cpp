// HUD element scripts run by the frame step: the image, wait, size and flags of an element
// frame by frame; the size commands; the control commands with the random draws and the
// sound stood in; a script change; and the image cache's loads from the cartridge and its
// stops when full.

#include <deque>

#include "boot_core_testing/fatal_halt.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "hud_fixture.h"
#include "system_library_testing/test_cartridge.h"

namespace game::hud_testing {
namespace hud_scripts_test {
namespace {

constexpr uint32_t kImageA = 0x80500000, kImageB = 0x80500100, kImageC = 0x80500200, kPalette = 0x80500300;

// The random draws and the sounds, stood in.
std::deque<int32_t>& random_results() {
  static std::deque<int32_t> results;
  return results;
}
std::vector<int32_t>& random_ranges() {
  static std::vector<int32_t> ranges;
  return ranges;
}
int32_t random_stand_in(guest::Rdram, int32_t n) {
  random_ranges().push_back(n);
  const int32_t r = random_results().empty() ? 0 : random_results().front();
  if (!random_results().empty())
    random_results().pop_front();
  return r;
}
std::vector<int32_t>& sounds() {
  static std::vector<int32_t> played;
  return played;
}
void sound_stand_in(guest::Rdram, int32_t id) { sounds().push_back(id); }

class HudScriptsTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    random_results().clear();
    random_ranges().clear();
    sounds().clear();
    recomp::overlays::replace_function(call::random_number.address, &guest::entry<&random_stand_in>);
    recomp::overlays::replace_function(call::sound_start.address, &guest::entry<&sound_stand_in>);
  }
};

TEST_F(HudScriptsTest, AScriptShowsItsImagesFrameByFrameAndLoops) {
  const guest::addr_t s =
      script(kScripts, {kHudOpSizePreset, 1, kHudOpMark, kHudOpShowImage, 3, kImageA, kHudOpShowImagePal, 2, kImageB,
                        kPalette, kHudOpNudgeX, 5, kHudOpOpacity, 128, kHudOpShowImage, 1, kImageC, kHudOpJump});
  const int32_t id = hud_element_alloc(rdram, s);
  const HudElement e = element(id);
  // Creation runs the script up to its first image.
  EXPECT_EQ(e.raster(), kImageA);
  EXPECT_EQ(e.waitFrames(), 3);
  EXPECT_EQ(e.texPreset(), 1);
  EXPECT_EQ(e.drawPreset(), 1);
  EXPECT_EQ(e.scriptLoop(), s + 12);  // after the mark

  struct Frame {
    uint32_t raster;
    uint8_t wait;
    int8_t nudge;
    bool translucent;
  };
  const Frame frames[] = {
      {kImageA, 2, 0, false}, {kImageA, 1, 0, false}, {kImageB, 2, 0, false}, {kImageB, 1, 0, false},
      {kImageC, 1, 5, true},  {kImageA, 3, 5, true},  {kImageA, 2, 5, true},  {kImageA, 1, 5, true},
      {kImageB, 2, 5, true},  {kImageB, 1, 5, true},  {kImageC, 1, 10, true},
  };
  int frame = 1;
  for (const Frame& f : frames) {
    hud_elements_step(rdram);
    EXPECT_EQ(e.raster(), f.raster) << "frame " << frame;
    EXPECT_EQ(e.waitFrames(), f.wait) << "frame " << frame;
    EXPECT_EQ(e.nudgeX(), f.nudge) << "frame " << frame;
    EXPECT_EQ((e.flags() & HudElement::kTranslucent) != 0, f.translucent) << "frame " << frame;
    ++frame;
  }
  EXPECT_EQ(e.palette(), kPalette);
  EXPECT_EQ(e.opacity(), 128);
  EXPECT_EQ(e.flags() & HudElement::kScriptDone, 0u);
}

TEST_F(HudScriptsTest, SizeCommandsSetPresetsStepsAndTweens) {
  // Scaled presets: a 16 x 16 image drawn 32 x 32 steps half a texel a pixel.
  const int32_t scaled = hud_element_alloc(rdram, script(kScripts, {kHudOpScaledPresets, 1, 3, kHudOpHalt}));
  EXPECT_EQ(element(scaled).texPreset(), 1);
  EXPECT_EQ(element(scaled).drawPreset(), 3);
  EXPECT_EQ(element(scaled).texStepX(), 512);
  EXPECT_EQ(element(scaled).texStepY(), 512);
  EXPECT_EQ(element(scaled).flags() & (HudElement::kRescaled | HudElement::kSizeTween), HudElement::kRescaled);

  // Zoom 0.5 on 32 x 32 presets: drawn 16 x 16, steps 2048.
  const int32_t zoomed =
      hud_element_alloc(rdram, script(kScripts + 0x100, {kHudOpSizePreset, 3, kHudOpZoom, 0x8000, kHudOpHalt}));
  EXPECT_EQ(element(zoomed).zoomW(), 16);
  EXPECT_EQ(element(zoomed).zoomH(), 16);
  EXPECT_EQ(element(zoomed).texStepX(), 2048);
  EXPECT_EQ(element(zoomed).scale(), 0.5f);
  EXPECT_EQ(element(zoomed).flags() & (HudElement::kRescaled | HudElement::kZoomed),
            HudElement::kRescaled | HudElement::kZoomed);

  // Custom size: both sizes from the command, presets 0.
  const int32_t custom = hud_element_alloc(rdram, script(kScripts + 0x200, {kHudOpCustomSize, 20, 12, kHudOpHalt}));
  EXPECT_EQ(element(custom).customTexW(), 20);
  EXPECT_EQ(element(custom).customDrawH(), 12);
  EXPECT_EQ(element(custom).drawPreset(), 0);
  EXPECT_NE(element(custom).flags() & HudElement::kCustomSize, 0u);

  // A tween from the 16 x 16 image size to the 32 x 32 drawn size over 4 frames, then back.
  const int32_t tween = hud_element_alloc(
      rdram, script(kScripts + 0x300,
                    {kHudOpTweenPresets, 1, 3, kHudOpShowImage, 4, kImageA, kHudOpShowImage, 4, kImageB, kHudOpHalt}));
  const HudElement t = element(tween);
  EXPECT_EQ(t.tweenW(), 16.0f);
  EXPECT_EQ(t.tweenStepW(), 4.0f);
  EXPECT_NE(t.flags() & HudElement::kTweenReverse, 0u);
  for (int i = 0; i < 3; ++i)
    hud_elements_step(rdram);
  EXPECT_EQ(t.tweenW(), 28.0f);
  hud_elements_step(rdram);  // the second image swings back
  EXPECT_EQ(t.raster(), kImageB);
  EXPECT_EQ(t.tweenH(), 32.0f - 4.0f);
  EXPECT_EQ(t.tweenStepH(), -4.0f);
  EXPECT_EQ(t.flags() & HudElement::kTweenReverse, 0u);
  // A size preset ends the tween and the rescale.
  hud_element_set_size_preset(rdram, tween, 2);
  EXPECT_EQ(t.flags() & (HudElement::kSizeTween | HudElement::kRescaled | HudElement::kZoomed), 0u);
  EXPECT_EQ(t.drawPreset(), 2);
}

TEST_F(HudScriptsTest, ControlCommandsBranchWaitFlagAndPlaySounds) {
  // Flags, tag, nudges under FlipY, a sound, a random wait.
  random_results() = {4};
  const int32_t a = hud_element_alloc(rdram, script(kScripts, {kHudOpSetFlags,
                                                               HudElement::kFlipY | 0x80,
                                                               kHudOpClearFlags,
                                                               0x80,
                                                               kHudOpSetTag,
                                                               9,
                                                               kHudOpNudgeY,
                                                               3,
                                                               kHudOpSetNudge,
                                                               2,
                                                               7,
                                                               kHudOpFormatCI4On,
                                                               kHudOpFormatIA8,
                                                               kHudOpSound,
                                                               0x2F1,
                                                               kHudOpWaitRandom,
                                                               10,
                                                               30,
                                                               kHudOpFormatCI4Off,
                                                               kHudOpEnd}));
  const HudElement ea = element(a);
  EXPECT_EQ(ea.flags(),
            HudElement::kLive | HudElement::kFlipY | 0x09000000u | HudElement::kFormatCI4 | HudElement::kFormatIA8);
  EXPECT_EQ(hud_element_get_flag_nibble(rdram, a), 9u);
  EXPECT_EQ(ea.nudgeX(), 2);
  EXPECT_EQ(ea.nudgeY(), -7);
  EXPECT_EQ(sounds(), std::vector<int32_t>{0x2F1});
  EXPECT_EQ(random_ranges(), std::vector<int32_t>{20});
  EXPECT_EQ(ea.waitFrames(), 14);
  for (int i = 0; i < 14; ++i)
    hud_elements_step(rdram);
  EXPECT_EQ(ea.flags() & HudElement::kFormatCI4, 0u);
  // The end stays put and comes round every 60 frames.
  EXPECT_NE(ea.flags() & HudElement::kScriptDone, 0u);
  EXPECT_EQ(ea.waitFrames(), 60);
  const guest::addr_t end = ea.scriptCursor();
  for (int i = 0; i < 60; ++i)
    hud_elements_step(rdram);
  EXPECT_EQ(ea.scriptCursor(), end);
  EXPECT_EQ(ea.waitFrames(), 60);

  // The chance jump takes the loop mark when the draw is below the threshold; the random
  // branch goes to the drawn script.
  const guest::addr_t left = script(kScripts + 0x200, {kHudOpShowImage, 5, kImageB, kHudOpEnd});
  const guest::addr_t right = script(kScripts + 0x280, {kHudOpShowImage, 6, kImageC, kHudOpEnd});
  random_results() = {1, 1};
  random_ranges().clear();
  const int32_t b = hud_element_alloc(
      rdram, script(kScripts + 0x100, {kHudOpMark, kHudOpJumpChance, 2, 1, kHudOpBranchRandom, 2, left, right}));
  EXPECT_EQ(element(b).raster(), kImageC);  // no jump (1 is not below 1), then the second script
  EXPECT_EQ(random_ranges(), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(element(b).scriptLoop(), kScripts + 0x104);
  EXPECT_EQ(element(b).scriptBase(), kScripts + 0x100);

  // Halt and an unknown opcode wait 256 frames without moving; destroy takes one frame.
  const int32_t c = hud_element_alloc(rdram, script(kScripts + 0x300, {kHudOpHalt}));
  const int32_t d = hud_element_alloc(rdram, script(kScripts + 0x340, {40}));
  const int32_t f = hud_element_alloc(rdram, script(kScripts + 0x380, {kHudOpDestroy}));
  EXPECT_EQ(element(c).waitFrames(), 1);
  EXPECT_NE(element(f).flags() & HudElement::kDestroyPending, 0u);
  EXPECT_EQ(data::hud_element_count(rdram), 5);
  hud_elements_step(rdram);
  EXPECT_EQ(element(c).waitFrames(), 0);
  EXPECT_EQ(hud_element_get_record(rdram, f), 0u);
  EXPECT_EQ(data::hud_element_count(rdram), 4);
  hud_elements_step(rdram);
  EXPECT_EQ(element(c).waitFrames(), 255);
  EXPECT_EQ(element(c).scriptCursor(), kScripts + 0x300);
  EXPECT_EQ(element(d).waitFrames(), 255);
  EXPECT_EQ(element(d).scriptCursor(), kScripts + 0x340);

  // A frozen element does not step.
  hud_element_add_flags(rdram, c, HudElement::kFrozen);
  hud_elements_step(rdram);
  EXPECT_EQ(element(c).waitFrames(), 255);
  EXPECT_EQ(element(d).waitFrames(), 254);
}

// An element with relative assets finds its images and palettes from its asset base; a
// pivot reaches the transform only of an element that has one, and either way the script
// goes on past its two operands.
TEST_F(HudScriptsTest, RelativeAssetsAndThePivotCommand) {
  const int32_t id = hud_element_alloc(rdram, script(kScripts, {kHudOpHalt}));
  hud_element_add_transform(rdram, id);
  const HudElement e = element(id);
  e.flags() |= HudElement::kRelativeAssets;
  e.assetBase() = 0x80500000;
  e.scriptCursor() = script(
      kScripts + 0x100, {kHudOpPivot, 7, static_cast<uint32_t>(-3), kHudOpShowImagePal, 2, 0x100, 0x300, kHudOpHalt});
  EXPECT_EQ(hud_element_update(rdram, e), 1);
  const HudElementTransform t(rdram, e.transform());
  EXPECT_EQ(t.pivot_x(), 7);
  EXPECT_EQ(t.pivot_y(), -3);
  EXPECT_EQ(e.scriptCursor(), kScripts + 0x10C);
  EXPECT_EQ(hud_element_update(rdram, e), 0);
  EXPECT_EQ(e.raster(), kImageB);
  EXPECT_EQ(e.palette(), kPalette);
  EXPECT_EQ(e.waitFrames(), 2);
  EXPECT_EQ(e.scriptCursor(), kScripts + 0x11C);

  const int32_t plain = hud_element_alloc(rdram, script(kScripts + 0x200, {kHudOpHalt}));
  const HudElement p = element(plain);
  p.scriptCursor() = script(kScripts + 0x280, {kHudOpPivot, 7, 8, kHudOpShowImage, 1, kImageC, kHudOpHalt});
  EXPECT_EQ(hud_element_update(rdram, p), 1);
  EXPECT_EQ(p.scriptCursor(), kScripts + 0x28C);
  EXPECT_EQ(hud_element_update(rdram, p), 0);
  EXPECT_EQ(p.raster(), kImageC);
}

TEST_F(HudScriptsTest, AScriptChangeRestartsTheElementAndKeepsItsLook) {
  const int32_t id = hud_element_alloc(rdram, script(kScripts, {kHudOpSizePreset, 3, kHudOpZoom, 0x20000, kHudOpOpacity,
                                                                100, kHudOpNudgeX, 4, kHudOpShowImage, 9, kImageA}));
  hud_element_tint(rdram, id, 1, 2, 3);
  const guest::addr_t next = script(kScripts + 0x100, {kHudOpShowImage, 2, kImageB, kHudOpEnd});
  hud_element_change_script(rdram, id, next);
  const HudElement e = element(id);
  EXPECT_EQ(e.raster(), kImageB);
  EXPECT_EQ(e.waitFrames(), 2);
  EXPECT_EQ(e.scriptBase(), next);
  EXPECT_EQ(e.scriptLoop(), next);
  EXPECT_EQ(e.nudgeX(), 0);
  EXPECT_EQ(e.texStepX(), 1024);
  EXPECT_EQ(e.scale(), 1.0f);
  EXPECT_EQ(e.flags() & (HudElement::kZoomed | HudElement::kTranslucent | HudElement::kRescaled), 0u);
  EXPECT_EQ(e.opacity(), 100);  // kept
  EXPECT_EQ(e.tintG(), 2);
  EXPECT_EQ(e.drawPreset(), 3);
  EXPECT_EQ(hud_element_current_script(rdram, id), next);
}

TEST_F(HudScriptsTest, AScriptThatNeverWaitsEndsItsTurnAndGoesOnNextFrame) {
  ::testing::internal::CaptureStderr();
  const int32_t id = hud_element_alloc(rdram, script(kScripts, {kHudOpMark, kHudOpNudgeX, 1, kHudOpJump}));
  const std::string line = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(line.find("runs 4096 commands without waiting"), std::string::npos) << line;
  // 4096 commands: 2048 nudges (wrapping in 8 bits) and as many jumps.
  EXPECT_EQ(element(id).nudgeX(), static_cast<int8_t>(2048));
  EXPECT_EQ(element(id).waitFrames(), 1);
  ::testing::internal::CaptureStderr();
  hud_elements_step(rdram);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(element(id).nudgeX(), static_cast<int8_t>(4096));
}

TEST_F(HudScriptsTest, AFullTableStopsTheThreadAndAFreedSlotIsTakenAgain) {
  for (uint32_t i = 0; i < kHudElementSlots; ++i)
    guest::store<uint32_t>(rdram, kWorldTable + 4 * i, 0x80600000 + 0x60 * i);
  const platform::testing::ChildResult r = test_data::run_until_parked(ctx, [&] { hud_element_alloc(rdram, 0); });
  EXPECT_EQ(r.exit_code, 0) << "the call came back";
  guest::store<uint32_t>(rdram, kWorldTable + 4 * 200, 0);
  EXPECT_EQ(hud_element_alloc(rdram, 0), 200);
}

// The cache's loads: the cartridge's bytes at the HUD image area plus the key.
class HudCacheTest : public HudScriptsTest {
 protected:
  void SetUp() override {
    HudScriptsTest::SetUp();
    testing::install_test_cartridge(rdram);
    data::hud_graphics_buffer_size(rdram) = 0x1000;
    hud_elements_init(rdram);
  }
  // A script that shows the image under `image` with the palette under `palette`.
  guest::addr_t cached_script(guest::addr_t at, int32_t image, int32_t palette) {
    return script(at, {kHudOpSizePreset, 1, kHudOpShowCachedImage, 3, static_cast<uint32_t>(image),
                       static_cast<uint32_t>(palette), 0, 0, kHudOpEnd});
  }
  uint32_t slot_word(guest::addr_t s, int n) { return guest::load<uint32_t>(rdram, s + 24 + 4 * n); }
};

TEST_F(HudCacheTest, ImagesLoadOnceFromTheCartridgeAndTheSlotWordsNameTheirEntries) {
  for (uint32_t i = 0; i < 128; ++i)
    testing::put_cartridge_bytes(kHudImageArea + 0x400 + i, {static_cast<uint8_t>(i + 1)});
  for (uint32_t i = 0; i < 32; ++i)
    testing::put_cartridge_bytes(kHudImageArea + 0x900 + i, {static_cast<uint8_t>(0xA0 + i)});
  const guest::addr_t s = cached_script(kScripts, 0x400, 0x900);
  const int32_t first = hud_element_alloc(rdram, s);
  const int32_t second = hud_element_alloc(rdram, s);

  const guest::addr_t buffer = data::hud_image_buffer(rdram);
  EXPECT_EQ(HudCacheEntry(rdram, kHudWorldMode.raster_cache).key(), 0x400);
  EXPECT_EQ(HudCacheEntry(rdram, kHudWorldMode.raster_cache).address(), buffer);
  EXPECT_EQ(HudCacheEntry(rdram, kHudWorldMode.raster_cache + 8).key(), -1);
  EXPECT_EQ(HudCacheEntry(rdram, kHudWorldMode.palette_cache).address(), buffer + 128);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kHudWorldMode.counter), 128u + 32u);  // loaded once
  for (uint32_t i = 0; i < 128; ++i)
    ASSERT_EQ(guest::load<uint8_t>(rdram, buffer + i), i + 1) << i;
  EXPECT_EQ(guest::load<uint8_t>(rdram, buffer + 128 + 31), 0xA0 + 31);
  EXPECT_EQ(element(first).raster(), buffer);
  EXPECT_EQ(element(second).palette(), buffer + 128);
  EXPECT_EQ(slot_word(s, 0), 0u);
  EXPECT_EQ(slot_word(s, 1), 0u);

  // A second image fills the next entries; in battle the slot words take the battle
  // index in their high half.
  const guest::addr_t other = cached_script(kScripts + 0x100, 0x800, 0x900);
  hud_element_alloc(rdram, other);
  EXPECT_EQ(slot_word(other, 0), 1u);
  EXPECT_EQ(slot_word(other, 1), 0u);
  status.in_battle() = 1;
  hud_elements_init(rdram);
  const int32_t battle = hud_element_alloc(rdram, other);
  EXPECT_EQ(slot_word(other, 0), 0x00000001u);
  EXPECT_EQ(slot_word(other, 1), 0x00000000u);
  EXPECT_EQ(HudCacheEntry(rdram, kHudBattleMode.raster_cache).key(), 0x800);
  EXPECT_EQ(element(battle).raster(), data::hud_image_buffer(rdram));  // the battle caches, by the element's flag
  hud_element_alloc(rdram, s);
  EXPECT_EQ(slot_word(s, 0), 0x00010000u);
}

TEST_F(HudCacheTest, AFullCacheOrBufferStopsTheThreadWithALineNamingTheCache) {
  struct Case {
    const char* what;
    int32_t filled_images;  // entries already taken
    uint32_t used;          // bytes of the buffer already used
    bool stops;
    const char* line;
  };
  const Case cases[] = {
      {"the next to last entry is filled", 190, 0, false, nullptr},
      {"the last entry would be filled", 191, 0, true, "HUD image cache: its last entry is reached"},
      {"the image does not fit", 0, 0x1000 - 128, true, "HUD image cache: the image buffer has no room"},
      {"the image just fits", 0, 0x1000 - 129 - 32, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hud_elements_init(rdram);
    for (int32_t i = 0; i < c.filled_images; ++i)
      HudCacheEntry(rdram, kHudWorldMode.raster_cache + 8u * static_cast<uint32_t>(i)).key() = 0x10000 + i;
    guest::store<uint32_t>(rdram, kHudWorldMode.counter, c.used);
    const guest::addr_t s = cached_script(kScripts, 0x400, 0x900);
    const platform::testing::ChildResult r = test_data::run_until_parked(ctx, [&] { hud_element_alloc(rdram, s); });
    EXPECT_EQ(r.exit_code, c.stops ? 0 : 4) << r.err;
    if (c.line != nullptr)
      EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    else
      EXPECT_EQ(r.err, "");
  }
  // An image the element's caches do not hold stops the thread at its show.
  hud_elements_init(rdram);
  const int32_t id = hud_element_alloc(rdram, script(kScripts + 0x100, {kHudOpHalt}));
  element(id).scriptCursor() = script(kScripts + 0x200, {kHudOpShowCachedImage, 1, 0x1234, 0x900, 0, 0});
  const platform::testing::ChildResult r =
      test_data::run_until_parked(ctx, [&] { hud_element_update(rdram, element(id)); });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.err.find("HUD image cache: the key is not cached"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace hud_scripts_test
}  // namespace game::hud_testing
