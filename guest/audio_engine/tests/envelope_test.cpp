// Voice envelopes over scripts laid out by the tests, update by update.

#include <gtest/gtest.h>

#include <vector>

#include "audio_engine/engine.h"
#include "audio_engine_fixture.h"

namespace game {
namespace envelope_test {
namespace {

// Checks how attack and release scripts, which are bytes in guest memory, drive one voice's target
// volume, ramp length and flags. The fixture starts the synthesizer and engine records, gives time
// codes whole-update lengths and points the tests at voice 0. Most tests write scripts, start the
// envelope, step it and read the voice's fields after chosen updates; the last goes through the
// engine's own update and also checks the synthesizer voice.
constexpr uint32_t kScripts = 0x80320000;
constexpr uint32_t kRelease = 0x80320100;

class EnvelopeTest : public testing::AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    start_synthesizer();
    start_engine_records();
    // Time code k lasts k updates.
    for (int32_t k = 0; k < 128; ++k)
      data::au_env_time_table(rdram, k) = 5750 * k;
    // Voice 0 can be looked up only once the engine records exist, so this follows both start
    // calls.
    au_env_init_voices(rdram, au_globals(rdram));
    voice = au_globals(rdram).voice(0);
    voice.voice_volume() = 0x7FFF;
  }

  void script(uint32_t at, std::initializer_list<uint8_t> bytes) {
    for (const uint8_t b : bytes)
      guest::store<uint8_t>(rdram, at++, b);
  }

  // The default release fades to level 0 in one update and then ends.
  void start(std::initializer_list<uint8_t> attack, std::initializer_list<uint8_t> release = {1, 0, 0xFF}) {
    script(kScripts, attack);
    script(kRelease, release);
    au_env_start(rdram, voice, kScripts, kRelease);
  }

  // The target volume after each of `updates` updates.
  std::vector<int32_t> run(int32_t updates) {
    std::vector<int32_t> targets;
    for (int32_t u = 0; u < updates; ++u) {
      // Cleared before each update, so a flag seen after run() was raised by the last update
      // alone.
      voice.request_flags() = 0;
      au_env_update(rdram, au_globals(rdram));
      targets.push_back(voice.target_volume());
    }
    return targets;
  }

  AuVoice voice{nullptr, 0};
};

TEST_F(EnvelopeTest, AttackSegmentsRampThenHoldAndTheReleaseFreesTheVoice) {
  start({4, 127, 2, 64, 0xFF});
  EXPECT_EQ(voice.target_volume(), (0x7FFF * 127 * 128) >> 14);
  EXPECT_EQ(voice.ramp_samples(), 4 * 184);
  // Time code 4 is used up on the fourth update, which at once starts the next segment: 0x7FFF *
  // 64 * 128 >> 14 = 16383.
  EXPECT_EQ(run(4), (std::vector<int32_t>{32511, 32511, 32511, 16383}));
  EXPECT_EQ(voice.ramp_samples(), 2 * 184);
  EXPECT_EQ(voice.request_flags(), kVoiceVolumeChanged);
  run(2);
  EXPECT_EQ(voice.segment_left(), -1);  // holding at 64
  EXPECT_EQ(voice.segment_level(), 64);
  voice.envelope_flags() |= kEnvReleaseRequested;
  EXPECT_EQ(run(1), (std::vector<int32_t>{0}));
  EXPECT_EQ(voice.ramp_samples(), 184);
  // Equality, not a bit test: the request bit must be gone once the release has begun.
  EXPECT_EQ(voice.envelope_flags(), kEnvReleasing);
  run(1);
  EXPECT_EQ(voice.stop_request(), 1);
  EXPECT_EQ(voice.envelope_read(), 0u);
}

TEST_F(EnvelopeTest, ControlBytesLoopAndScale) {
  struct Case {
    std::vector<uint8_t> attack;
    std::vector<int32_t> targets;  // the segment target at the start and after each update
    int32_t scale;
  };
  // A segment is a time and a level; time 0 still takes one update, so three passes at 10 give the
  // start value and two updates before 20 appears.
  const Case cases[] = {
      {{0xFC, 3, 0, 10, 0xFB, 0, 0, 20, 0xFF}, {10, 10, 10, 20, 20}, 128},  // the body three times
      {{0xFC, 0, 0, 10, 0xFB, 0, 0xFF}, {10, 10, 10, 10, 10}, 128},         // for ever
      {{0xFE, 10, 0xFD, 0xEC, 0, 100, 0xFF}, {100, 100}, 0},                // 10 - 20 clamps at 0
      {{0xFE, 200, 0x90, 1, 0, 100, 0xFF}, {100, 100}, 128},                // 200 stored as 128
  };
  for (const Case& c : cases) {
    // Wipes what a longer earlier script left behind, so bytes past the new one read as the end
    // mark.
    for (uint32_t i = 0; i < 16; ++i)
      guest::store<uint8_t>(rdram, kScripts + i, 0xFF);
    uint32_t at = kScripts;
    for (const uint8_t b : c.attack)
      guest::store<uint8_t>(rdram, at++, b);
    au_env_start(rdram, voice, kScripts, kRelease);
    std::vector<int32_t> targets = {voice.segment_target()};
    for (size_t u = 1; u < c.targets.size(); ++u) {
      au_env_update(rdram, au_globals(rdram));
      targets.push_back(voice.segment_target());
    }
    EXPECT_EQ(targets, c.targets) << int{c.attack[0]};
    EXPECT_EQ(voice.envelope_scale(), c.scale) << int{c.attack[0]};
  }
}

TEST_F(EnvelopeTest, AVolumeChangeMidSegmentIsHeardAfterOneUpdateAndTheSegmentEndsOnTime) {
  start({20, 127, 0xFF});
  run(2);
  voice.voice_volume() = 0x4000;
  voice.envelope_flags() |= kEnvVolumeRequested;
  // Three updates are done and the ramp covers one more, so it aims at the level due after 4 of
  // 20: 127 * 4 / 20 = 25.
  EXPECT_EQ(run(1), (std::vector<int32_t>{((25 * 0x4000 * 128) >> 14) * 128 >> 7}));
  EXPECT_EQ(voice.ramp_samples(), 184);
  EXPECT_EQ(run(1), (std::vector<int32_t>{(127 * 0x4000 * 128) >> 14}));
  // 20 - 4 = 16 updates remain for the rest of the climb to 127.
  EXPECT_EQ(voice.ramp_samples(), 16 * 184);
  run(15);
  // 2 + 1 + 1 + 15 = 19 updates have run, which leaves one update's worth of time.
  EXPECT_EQ(voice.segment_left(), 5750);
  run(1);  // update 20: the segment is over and the attack holds
  EXPECT_EQ(voice.segment_left(), -1);
}

TEST_F(EnvelopeTest, AReleaseWhoseFirstLevelHasBit7ScalesByTheLevelReached) {
  start({1, 64, 0xFF}, {1, 0x80 | 100, 0xFF});
  run(2);  // holding at 64
  voice.envelope_flags() |= kEnvReleaseRequested;
  // Bit 7 is stripped to leave 100, which the held 64 scales: 100 * 0x7FFF * 64 >> 14 = 12799,
  // half of what 100 gives at full scale.
  EXPECT_EQ(run(1), (std::vector<int32_t>{((100 * 0x7FFF * 64) >> 14) * 128 >> 7}));
  EXPECT_EQ(voice.relative_release(), 1);
}

// The engine starts the envelope with the note and stops the voice when the release ends.
TEST_F(EnvelopeTest, TheEngineStartsAndReclaimsEnvelopedVoices) {
  script(kScripts, {1, 127, 0xFF});
  script(kRelease, {1, 0, 0xFF});
  voice.attack_script() = kScripts;
  voice.release_script() = kRelease;
  voice.instrument() = au_heap_alloc(rdram, au_heap(rdram), 1, 0x30);
  voice.pitch() = 1.0f;
  voice.request_flags() = kVoiceStartNote;
  voice.start_priority() = 2;
  au_update_players(rdram);
  const SynthVoice v = au_synth_driver(rdram).voice(0);
  EXPECT_EQ(v.play_state(), 1u);
  EXPECT_EQ(v.volume(), (32511 * 32511) >> 15);
  EXPECT_EQ(voice.owner_priority(), 2);
  voice.envelope_flags() |= kEnvReleaseRequested;
  // The handle reads guest memory afresh, so the loop ends as soon as the voice stops, within
  // three updates at most.
  for (int32_t u = 0; u < 3 && v.play_state() == 1; ++u)
    au_update_players(rdram);
  EXPECT_EQ(v.play_state(), 0u);
  EXPECT_EQ(voice.owner_priority(), 0);
}

}  // namespace
}  // namespace envelope_test
}  // namespace game
