// The BGM sequencer over a song laid out by the tests: its segment list, sections and
// track streams become note events tick by tick; the tick rate, request queue, segment
// jumps and tempo commands against the numbers worked out from the song format.

#include <gtest/gtest.h>

#include <vector>

#include "audio_engine/bgm_player.h"
#include "audio_engine/instrument.h"
#include "audio_engine/sound_interface.h"
#include "audio_engine_fixture.h"
#include "calls/audio_engine.h"
#include "data/audio_engine.h"

namespace game {
namespace bgm_test {
namespace {

constexpr uint32_t kSong = 0x80340000;  // song buffer 0
constexpr uint32_t kSegments = kSong + 0x40;
constexpr uint32_t kSlots = 0x80338000;
constexpr uint32_t kInstrument = 0x80338100;
constexpr uint32_t kName = 0x42474D31;
constexpr uint8_t kInstrumentCommand = 0xE8;
constexpr uint8_t kTempoCommand = 0xE0;

struct NoteEvent {
  int32_t tick;
  int32_t pitch;  // cents from the instrument's root
  bool operator==(const NoteEvent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const NoteEvent& e) { return os << "{" << e.tick << ", " << e.pitch << "}"; }

class BgmTest : public testing::AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    start_synthesizer();
    start_engine_records();
    for (uint32_t a = kSong; a < kSong + 0x400; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    const AuGlobals globals = au_globals(rdram);
    globals.song_buffer_0() = kSong;
    globals.song_buffer_1() = kSong + 0x5000;
    globals.instrument_groups(0) = kSlots;
    guest::store<uint32_t>(rdram, kSlots + 4 * 5, kInstrument);
    const Instrument ins(rdram, kInstrument);
    ins.key_base() = 4800;
    ins.tuning() = 1.0f;
    ins.envelopes() = 0;
    data::au_bgm_ticks_per_beat(rdram, 0) = 48;
    guest::store<uint8_t>(rdram, data::kBgmCommandArgCounts + kInstrumentCommand, 2);
    guest::store<uint32_t>(rdram, data::kBgmCommandHandlers + 4 * (kInstrumentCommand - 0xE0u),
                           call::au_bgm_cmd_instrument.address);
    guest::store<uint8_t>(rdram, data::kBgmCommandArgCounts + kTempoCommand, 2);
    guest::store<uint32_t>(rdram, data::kBgmCommandHandlers, call::au_bgm_cmd_tempo.address);
    for (int32_t i = 0; i < 32; ++i)
      data::au_cents_coarse_up(rdram, i) = 1.0f;
    for (int32_t i = 0; i < 128; ++i)
      data::au_cents_fine_up(rdram, i) = 1.0f;
    player = bgm_player_0(rdram);
  }

  void bytes(uint32_t at, std::initializer_list<uint8_t> list) {
    for (const uint8_t b : list)
      guest::store<uint8_t>(rdram, at++, b);
  }
  void words(uint32_t at, std::initializer_list<uint32_t> list) {
    for (const uint32_t w : list) {
      guest::store<uint32_t>(rdram, at, w);
      at += 4;
    }
  }

  // A song: section A, label 0, section B, a jump to label 0 taken twice, the end.
  void lay_out_song() {
    guest::store<uint32_t>(rdram, kSong + 8, kName);
    player.song_file() = kSong;  // as the song load leaves it
    guest::store<uint16_t>(rdram, kSong + 20, (kSegments - kSong) / 4);
    words(kSegments, {0x10000008, 0x30000000, 0x10000030, 0x50000000 | 2 << 5, 0});
    // Section A at segment word 8, section B at word 0x30; track 0 of class 1 (one voice),
    // its stream 0x40 bytes into the section.
    words(kSegments + 0x20, {0x00402000});
    words(kSegments + 0xC0, {0x00402000});
    bytes(kSegments + 0x20 + 0x40, {kInstrumentCommand, 0x00, 0x05, 0x80 | 60, 100, 8, 16, 0x00});
    bytes(kSegments + 0xC0 + 0x40, {kInstrumentCommand, 0x00, 0x05, 0x80 | 62, 100, 4, 8, 0x00});
  }

  int32_t start() {
    guest::Frame frame(rdram);
    const SongRequest request = frame.alloc<SongRequest>();
    for (uint32_t i = 0; i < SongRequest::kSize; i += 4)
      guest::store<uint32_t>(rdram, request.address() + i, 0);
    request.song_name() = kName;
    request.start_volume() = 127;
    request.end_volume() = 127;
    return au_bgm_start_song(rdram, request);
  }

  // Runs ticks until the player stops (or a bound); the notes started, tick by tick.
  std::vector<NoteEvent> run_ticks(int32_t limit) {
    std::vector<NoteEvent> events;
    const AuVoice voice = au_globals(rdram).voice(0);
    for (int32_t tick = 1; tick <= limit && player.state() != kBgmIdle; ++tick) {
      voice.request_flags() = 0;
      au_bgm_player_audio_frame_update(rdram, player);
      if (voice.request_flags() & kVoiceStartNote)
        events.push_back({tick, player.note_slot(0).pitch()});
      ticks_run = tick;
    }
    return events;
  }

  SongPlayer player{nullptr, 0};
  int32_t ticks_run = 0;
};

TEST_F(BgmTest, TheSegmentListPlaysSectionsAndLoopsIntoNoteEvents) {
  lay_out_song();
  ASSERT_EQ(start(), 0);
  EXPECT_EQ(player.state(), kBgmReadingSegments);
  const std::vector<NoteEvent> events = run_ticks(100);
  EXPECT_EQ(events, (std::vector<NoteEvent>{{1, 1200}, {17, 1400}, {25, 1400}, {33, 1400}}));
  EXPECT_EQ(ticks_run, 41);  // the last section's end byte, then the end of the list
  EXPECT_EQ(player.state(), kBgmIdle);
  EXPECT_EQ(player.song_name(), 0u);
}

TEST_F(BgmTest, ANoteWritesItsVoiceRequestAndItsLengthReleasesIt) {
  lay_out_song();
  ASSERT_EQ(start(), 0);
  run_ticks(1);
  const AuVoice voice = au_globals(rdram).voice(0);
  const int32_t gain = ((0x7F000000 >> 21) * (0x7FFF0000 >> 21) * (0x7FFF0000 >> 21)) >> 20;
  EXPECT_EQ(voice.voice_volume(), static_cast<int16_t>((gain * 101 * 127) >> 9));
  EXPECT_EQ(voice.instrument(), kInstrument);
  EXPECT_EQ(voice.owner_priority(), 1);
  EXPECT_EQ(voice.bus(), 0);
  EXPECT_EQ(voice.pan(), 64);
  EXPECT_EQ(voice.pitch(), 1.0f);
  for (int32_t tick = 2; tick <= 8; ++tick) {
    au_bgm_player_audio_frame_update(rdram, player);
    EXPECT_EQ(voice.envelope_flags() & kEnvReleaseRequested, 0) << tick;
  }
  au_bgm_player_audio_frame_update(rdram, player);  // tick 9: the eighth count after the start
  EXPECT_NE(voice.envelope_flags() & kEnvReleaseRequested, 0);
}

TEST_F(BgmTest, TickRatesFollowTicksPerBeatWithinTheirLimits) {
  struct Case {
    uint32_t ticks_per_beat;
    int32_t period;
    uint16_t max_bpm;
  };
  for (const Case& c : {Case{48, 217391, 217}, Case{200, 80000, 80}, Case{10, 500000, 500}}) {
    au_bgm_set_tick_rate(rdram, player, 156250, c.ticks_per_beat);
    EXPECT_EQ(player.tick_period(), c.period) << c.ticks_per_beat;
    EXPECT_EQ(player.max_bpm(), c.max_bpm) << c.ticks_per_beat;
    EXPECT_EQ(player.tick_step(), std::min(156250, c.period));
  }
  au_bgm_set_tick_rate(rdram, player, 156250, 48);
  player.tempo_scale() = 1.0f;
  for (const auto& [bpm, tempo] : {std::pair{120u, 12000}, std::pair{300u, 21700}})
    EXPECT_EQ(au_bgm_tempo_from_bpm(rdram, player, bpm), tempo);
  player.tempo_scale() = 0.25f;
  EXPECT_EQ(au_bgm_tempo_from_bpm(rdram, player, 2), 100);
}

TEST_F(BgmTest, SegmentJumpsCountLoopsAndNestFourDeep) {
  player.segment_pos() = 0x80350010;
  for (int32_t i = 0; i < 32; ++i)
    player.segment_label(i) = 0x80350000 + 0x100 * static_cast<uint32_t>(i);
  const uint32_t jump = 0x50000000 | 1 << 5 | 3;  // label 3, count 1
  au_bgm_segment_jump(rdram, player, jump);
  EXPECT_EQ(player.segment_pos(), 0x80350300u);  // first time: taken
  player.segment_pos() = 0x80350010;
  au_bgm_segment_jump(rdram, player, jump);
  EXPECT_EQ(player.segment_pos(), 0x80350010u);  // count used up: not taken
  EXPECT_EQ(player.loop_pos(0), 0u);
  for (uint32_t level = 0; level < 4; ++level) {  // four different jumps open four levels
    player.segment_pos() = 0x80360000 + 0x10 * level;
    au_bgm_segment_jump(rdram, player, 0x50000000 | 5 << 5 | 1);
    EXPECT_EQ(player.segment_pos(), 0x80350100u) << level;
  }
  EXPECT_EQ(player.loop_depth(), 3);
  player.segment_pos() = 0x80370000;
  au_bgm_segment_jump(rdram, player, 0x50000000 | 5 << 5 | 1);
  EXPECT_EQ(player.segment_pos(), 0x80370000u);  // a fifth is not taken
}

TEST_F(BgmTest, QueuedRequestsStartTheLastVariationAndRepeatsAreIgnored) {
  lay_out_song();
  guest::store<uint16_t>(rdram, kSong + 24, (kSegments - kSong) / 4 + 1);  // variation 2
  player.request_queue(0) = 5;                                             // variation 1, start
  player.request_queue(1) = 9;                                             // variation 2, start
  player.request_queue(2) = 16;                                            // ignored
  player.request_count() = 3;
  player.request_write() = 3;
  au_bgm_take_requests(rdram, player);
  EXPECT_EQ(player.state(), kBgmResetForSong);
  EXPECT_EQ(player.request_op(), 1);
  EXPECT_EQ(player.segment_pos(), kSegments + 4);
  EXPECT_EQ(player.request_count(), 0);
  player.state() = kBgmPlaying;
  player.request_queue(3) = 1;
  player.request_count() = 1;
  player.request_write() = 4;
  au_bgm_take_requests(rdram, player);
  EXPECT_EQ(player.state(), kBgmPlaying);  // the same start again: ignored
}

TEST_F(BgmTest, PushedRequestsFillTheQueueAndTheNinthIsCounted) {
  for (uint32_t i = 0; i < 9; ++i)
    snd_push_bgm_request(rdram, (i + 1) << 4 | 1);
  snd_push_bgm_request(rdram, 5 << 4 | 3);  // no such player: ignored
  EXPECT_EQ(player.request_count(), 8);
  EXPECT_EQ(player.request_overflow(), 1);
  EXPECT_EQ(player.request_queue(7), 8u);
  EXPECT_EQ(player.request_write(), 0);
  EXPECT_EQ(bgm_player_1(rdram).request_count(), 0);
}

TEST_F(BgmTest, TheEngineTicksThePlayerOnItsScheduleExceptWhileBusy) {
  lay_out_song();
  ASSERT_EQ(start(), 0);
  data::au_bgm_busy(rdram) = 1;
  for (int32_t u = 0; u < 10; ++u)
    au_update_players(rdram);
  EXPECT_EQ(player.state(), kBgmReadingSegments);
  data::au_bgm_busy(rdram) = 0;
  // 156250 of 217391 per update: the first tick runs at the second update.
  au_update_players(rdram);
  EXPECT_EQ(player.state(), kBgmReadingSegments);
  au_update_players(rdram);
  EXPECT_EQ(player.state(), kBgmPlaying);
  EXPECT_EQ(player.play_count(), 2u);
}

}  // namespace
}  // namespace bgm_test
}  // namespace game
