// The game's sound manager: special ids, the looping banks and positional placement,
// observed as the commands it leaves on the sound-effect player's ring.

#include <gtest/gtest.h>

#include <vector>

#include "audio_engine/audio_engine.h"
#include "audio_engine/sfx_player.h"
#include "audio_engine/sound_manager.h"
#include "audio_engine_fixture.h"
#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "data/audio_engine.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "recomp/overlays.h"

namespace game {
namespace sound_manager_test {
namespace {

// Where the stand-in projection puts every point.
struct Projection {
  int32_t x = 160, y = 120, depth = 5000;
};
Projection& projection() {
  static Projection p;
  return p;
}

void fake_project_to_screen(uint8_t* rdram, recomp_context* ctx) {
  const uint32_t sp = static_cast<uint32_t>(ctx->r29);
  // (camera, x, y, z, three out pointers): the pointers are the stack words from +16.
  guest::store<int32_t>(rdram, guest::load<uint32_t>(rdram, sp + 16), projection().x);
  guest::store<int32_t>(rdram, guest::load<uint32_t>(rdram, sp + 20), projection().y);
  guest::store<int32_t>(rdram, guest::load<uint32_t>(rdram, sp + 24), projection().depth);
}

struct Pushed {
  uint16_t word;
  int16_t volume;
  uint8_t pan;
  bool operator==(const Pushed&) const = default;
};

class SoundManagerTest : public testing::AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    start_synthesizer();
    start_engine_records();
    status = test_data::install_game_status(rdram);
    for (uint32_t a = 0x8014F2D0; a < 0x8014F800; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    sound_manager_init(rdram);
    recomp::overlays::replace_function(call::project_to_screen.address, fake_project_to_screen);
    projection() = {};
  }

  // The commands pushed since the last call.
  std::vector<Pushed> pushed() {
    std::vector<Pushed> out;
    const SfxPlayer player = sfx_player(rdram);
    for (; seen != player.ring_write(); seen = (seen + 1) % 16) {
      const SfxCommand c = player.ring(seen);
      out.push_back({c.word(), c.volume(), c.pan()});
    }
    return out;
  }

  GameStatusRecord status{nullptr, 0};
  uint8_t seen = 0;
};

TEST_F(SoundManagerTest, LoopingIdsKeepASlotAndHaltFreesIt) {
  data::sound_looping_ids(rdram, 3) = 0x123;
  sound_start(rdram, static_cast<int32_t>(0x80000003));
  const SoundLoopSlot slot(rdram, data::kSoundLoopsWorld);
  EXPECT_EQ(slot.state(), SoundLoopSlot::kActive);
  EXPECT_EQ(slot.sound_id(), 0x123u);
  sound_manager_update(rdram);  // re-sent once per frame as an adjust
  sound_halt(rdram, static_cast<int32_t>(0x80000003));
  EXPECT_EQ(slot.state(), 0u);
  EXPECT_EQ(pushed(), (std::vector<Pushed>{{0x123, 0, 0}, {0x1123, 0, 0}, {0x8123, 0, 0}}));
}

TEST_F(SoundManagerTest, PairsAndSequencesResolveTheirIds) {
  guest::store<uint32_t>(rdram, data::kSoundPairs + 20, 0x55);
  data::sound_pair_selector_1(rdram) = 2;
  sound_start(rdram, static_cast<int32_t>(0x90000001));
  const uint32_t list = 0x8014F700;
  for (uint32_t i = 0; i < 3; ++i)
    guest::store<uint32_t>(rdram, list + 4 * i, 0x11 * (i + 1));
  guest::store<uint32_t>(rdram, data::kSoundSequences + 8 * 2, list);
  guest::store<int16_t>(rdram, data::kSoundSequences + 8 * 2 + 4, 3);
  for (int32_t i = 0; i < 4; ++i)
    sound_start_ex(rdram, static_cast<int32_t>(0xB0000002), 0x40, 0x90, 0);
  EXPECT_EQ(pushed(),
            (std::vector<Pushed>{
                {0x55, 0, 0}, {0x11, 0x40FF, 127}, {0x22, 0x40FF, 127}, {0x33, 0x40FF, 127}, {0x11, 0x40FF, 127}}));
}

// The room loader's reset of the selectors: both halfwords go to 0, their neighbours stay,
// and a pair id then resolves to the pair's first sound.
TEST_F(SoundManagerTest, TheRoomResetClearsBothPairSelectorsOnly) {
  constexpr guest::addr_t kSelector1 = 0x80151340, kSelector2 = 0x80151308;
  load_section(guest::kSection2);
  guest::store<uint32_t>(rdram, kSelector1, 0x00010203);
  guest::store<uint32_t>(rdram, kSelector2, 0x00040506);
  call::clear_room_script_halfwords(rdram);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kSelector1), 0x00000203u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kSelector2), 0x00000506u);
  guest::store<uint32_t>(rdram, data::kSoundPairs + 4, 0x66);   // row 0, second id
  guest::store<uint32_t>(rdram, data::kSoundPairs + 12, 0x77);  // row 1, where the old selector pointed
  sound_start(rdram, static_cast<int32_t>(0x90000001));
  sound_start(rdram, static_cast<int32_t>(0xA0000001));
  EXPECT_EQ(pushed(), (std::vector<Pushed>{{0x66, 0, 0}, {0x66, 0, 0}}));
}

TEST_F(SoundManagerTest, BanksStopRestartAndClear) {
  data::sound_looping_ids(rdram, 1) = 0x201;
  sound_start_ex(rdram, static_cast<int32_t>(0x80000001), 50, 20, 300);
  pushed();
  sound_loops_stop_all(rdram);
  sound_loops_restart_or_clear(rdram, 1);
  EXPECT_EQ(pushed(), (std::vector<Pushed>{{0x8201, 0, 0}, {0x201, 50 << 8 | 0xFF, 20}}));
  EXPECT_EQ(sfx_player(rdram).ring((seen + 15) % 16).pitch_shift(), 300);
  sound_loops_restart_or_clear(rdram, 0x10000);  // the low halfword is 0: cleared
  EXPECT_EQ(SoundLoopSlot(rdram, data::kSoundLoopsWorld).state(), 0u);
  status.in_battle() = 1;
  sound_loops_stop_all(rdram);
  EXPECT_EQ(data::sound_loop_bank(rdram), data::kSoundLoopsBattle);
}

TEST_F(SoundManagerTest, TheDemoPlaysNothingButHaltsStillStop) {
  status.demo_state() = 1;
  sound_start(rdram, 7);
  sound_halt(rdram, 7);
  EXPECT_EQ(pushed(), (std::vector<Pushed>{{0x8007, 0, 0}}));
}

TEST_F(SoundManagerTest, PositionsGiveVolumeAndPan) {
  struct Case {
    int32_t x, y;
    uint32_t flags;
    int16_t volume, pan;
  };
  const Case cases[] = {
      {400, 120, 0, 103, 96},     {-100, 120, 0, 97, 32},      {4000, 120, 0, 1, 1},
      {160, 120, 0x10000, 0, 64}, {400, 120, 0x20002, -1, 1},  {400, 120, 0x120002, 40, 1},
      {160, 400, 0x80002, -1, 1}, {160, 400, 0x40002, 15, 64},  // off the bottom: the least volume
  };
  // The fall-off constants: the depth step starts at 5000, full volume 127, pan over 160.
  for (const auto& [k, value] : {std::pair{0, 5000.0}, std::pair{1, 127.0}, std::pair{2, 2.5}, std::pair{3, 127.0}})
    data::sound_position_constants(rdram, k) = value;
  load_section(guest::kSection2);
  for (const Case& c : cases) {
    projection() = {c.x, c.y, 5000};
    // Through the lookup at its address, as the game's callers reach it.
    constexpr guest::addr_t kVolume = 0x80600000, kPan = 0x80600002;
    call::sound_spatialize(rdram, 1.0f, 2.0f, 3.0f, kVolume, kPan, c.flags);
    EXPECT_EQ(guest::load<int16_t>(rdram, kVolume), c.volume) << c.x << " " << std::hex << c.flags;
    EXPECT_EQ(guest::load<int16_t>(rdram, kPan), c.pan) << c.x << " " << std::hex << c.flags;
  }
  // A rejected point plays nothing; one on the screen plays at its volume and pan.
  projection() = {400, 120, 5000};
  sound_play_positional(rdram, 9, 0x20002, 0, 0, 0);
  projection() = {-100, 120, 5000};
  sound_play_positional(rdram, 9, 0, 0, 0, 0);
  EXPECT_EQ(pushed(), (std::vector<Pushed>{{9, 97 << 8 | 0xFF, 32}}));
}

}  // namespace
}  // namespace sound_manager_test
}  // namespace game
