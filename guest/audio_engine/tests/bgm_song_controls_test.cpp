// The song controls of the sound interface on a song laid out by the tests: the result
// codes of bad names, players and sets (which leave both players untouched), and the
// song-level, fade and track-volume ramps update by update and tick by tick against the
// fixed-point sums worked out from the ramp lengths and targets.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio_engine/bgm_player.h"
#include "audio_engine/sound_archive.h"
#include "audio_engine_fixture.h"
#include "data/audio_engine.h"

namespace game {
namespace bgm_song_controls_test {
namespace {

constexpr uint32_t kSong = 0x80340000;       // song buffer 0
constexpr uint32_t kOtherSong = 0x80345000;  // song buffer 1
constexpr uint32_t kSegments = kSong + 0x40;
constexpr uint32_t kName = 0x42474D31;
constexpr uint32_t kOtherName = 0x42474D32;
// Stored in neither song buffer, so a lookup by this name fails.
constexpr uint32_t kUnknown = 0x4E4F5045;
// The address the lookup must return for set 0; the volume-set test writes its own bytes there.
constexpr uint32_t kTrackVolumeSet0 = 0x80078DB8;

// The value of a ramp of `updates` steps from `from` to `to` (16.16 or x 2^24) after `k`
// steps: the step is the difference divided (towards zero) by the count; the last step
// lands on the target.
int32_t ramp_value(int64_t from, int64_t to, int32_t updates, int32_t k) {
  // From 0 to 0x7F000000 in 96 steps the step is 22194858, the remainder being dropped. Step 95
  // gives 2108511510; 96 full steps would end 64 short, so the last one takes the target itself.
  if (k >= updates)
    return static_cast<int32_t>(to);
  return static_cast<int32_t>(from + k * ((to - from) / updates));
}

class BgmSongControlsTest : public testing::AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    start_synthesizer();
    start_engine_records();
    // Zeroed words leave the header fields and tracks that the tests do not fill in empty.
    for (uint32_t a = kSong; a < kSong + 0x400; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    for (uint32_t a = kOtherSong; a < kOtherSong + 0x40; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    const AuGlobals globals = au_globals(rdram);
    globals.song_buffer_0() = kSong;
    globals.song_buffer_1() = kOtherSong;
    // Suspending saves a whole player record, so the buffer has the size of one.
    globals.suspend_buffer() = au_heap_alloc(rdram, au_heap(rdram), 1, SongPlayer::kSize);
    data::au_bgm_ticks_per_beat(rdram, 0) = 48;
    player = bgm_player_0(rdram);
    // One section: track 0 of class 1 (one voice) and track 1 sharing its voices; both
    // streams only wait, so the tracks stay in use while the tests tick.
    guest::store<uint32_t>(rdram, kSong + 8, kName);
    guest::store<uint32_t>(rdram, kOtherSong + 8, kOtherName);
    // Each player is tied to its own buffer, so kName leads to player 0 and kOtherName to player
    // 1.
    player.song_file() = kSong;
    bgm_player_1(rdram).song_file() = kOtherSong;
    // The offset is stored in 4-byte words from the start of the song: 0x40 bytes become 16.
    guest::store<uint16_t>(rdram, kSong + 20, (kSegments - kSong) / 4);
    guest::store<uint32_t>(rdram, kSegments, 0x10000008);
    guest::store<uint32_t>(rdram, kSegments + 0x20, 0x00402000);
    // The shift binds before the or, giving 0x00402200. This is the only difference between the
    // two track words, and the linked-track test reads track 1 back as linked.
    guest::store<uint32_t>(rdram, kSegments + 0x24, 0x00402000 | 1 << 9);
    guest::store<uint8_t>(rdram, kSegments + 0x60, 0x7F);  // the longest delay
    guest::store<uint8_t>(rdram, kSegments + 0x61, 0xFF);
  }

  // Starts the song and opens its section; the streams then wait for good.
  void start_and_open() {
    // A failed ASSERT leaves only this helper; the test that called it carries on.
    ASSERT_EQ(bgm_start_song_default(rdram, kName), 0);
    // The start alone does not open the section; this frame update does, and brings the player to
    // the playing state.
    au_bgm_player_audio_frame_update(rdram, player);
    ASSERT_EQ(player.state(), kBgmPlaying);
    // Over a million ticks, far more than the tests run, so no track reads on in its stream.
    for (int32_t i = 0; i < kSongTracks; ++i)
      player.track(i).delay() = 1 << 20;
  }

  // Copies the record byte by byte, so that a comparison shows a change in whichever field it
  // happens.
  std::vector<uint8_t> player_bytes(SongPlayer p) const {
    std::vector<uint8_t> out;
    for (uint32_t i = 0; i < SongPlayer::kSize; ++i)
      out.push_back(guest::load<uint8_t>(rdram, p.address() + i));
    return out;
  }

  // Only a view on guest memory, so it starts empty and is pointed at player 0 in SetUp, once the
  // memory is laid out.
  SongPlayer player{nullptr, 0};
};

TEST_F(BgmSongControlsTest, BadNamesAndSetsReturnTheirCodesAndTouchNoPlayer) {
  start_and_open();
  // Taken with the song playing, so that a control wrongly applied has live values to change.
  const auto before_0 = player_bytes(player), before_1 = player_bytes(bgm_player_1(rdram));
  struct Case {
    const char* what;
    // A plain function pointer suffices because the lambdas capture nothing; each gets the memory
    // as its argument.
    int32_t (*call)(guest::Rdram);
    int32_t result;
  };
  // The codes depend on the function: some return 1 for an unknown song, others 2 for an unknown
  // one and 3 for name 0. Volume sets outside 0 to 7 give 11, and unpausing an unknown song counts
  // as success.
  const Case cases[] = {
      {"tempo scale, unknown song", [](guest::Rdram r) { return bgm_set_tempo_scale(r, kUnknown, 2.0f); }, 1},
      {"pitch shift, unknown song", [](guest::Rdram r) { return bgm_set_pitch_shift(r, kUnknown, 100); }, 1},
      {"track volumes, unknown song", [](guest::Rdram r) { return bgm_use_track_volumes(r, kUnknown, 0); }, 1},
      {"track volumes, set 8", [](guest::Rdram r) { return bgm_use_track_volumes(r, kName, 8); }, 11},
      {"track volumes, set -1", [](guest::Rdram r) { return bgm_use_track_volumes(r, kName, -1); }, 11},
      {"mute track volumes, set 9", [](guest::Rdram r) { return bgm_mute_track_volumes(r, kName, 9); }, 11},
      {"mute track volumes, unknown", [](guest::Rdram r) { return bgm_mute_track_volumes(r, kUnknown, 0); }, 1},
      {"fade track, unknown song", [](guest::Rdram r) { return bgm_fade_track(r, kUnknown, 0, 0); }, 1},
      {"track off, unknown song", [](guest::Rdram r) { return bgm_track_off(r, kUnknown, 0); }, 1},
      {"track half, unknown song", [](guest::Rdram r) { return bgm_track_half(r, kUnknown, 0); }, 1},
      {"track full, unknown song", [](guest::Rdram r) { return bgm_track_full(r, kUnknown, 0); }, 1},
      {"linked tracks, name 0", [](guest::Rdram r) { return bgm_switch_linked_tracks(r, 0, 1); }, 3},
      {"linked tracks, unknown", [](guest::Rdram r) { return bgm_switch_linked_tracks(r, kUnknown, 1); }, 2},
      {"lower level, name 0", [](guest::Rdram r) { return bgm_lower_song_level(r, 0); }, 3},
      {"lower level, unknown", [](guest::Rdram r) { return bgm_lower_song_level(r, kUnknown); }, 2},
      {"restore level, unknown", [](guest::Rdram r) { return bgm_restore_song_level(r, kUnknown); }, 2},
      {"suspend now, name 0", [](guest::Rdram r) { return au_bgm_suspend_song_now(r, 0); }, 3},
      {"suspend now, unknown", [](guest::Rdram r) { return au_bgm_suspend_song_now(r, kUnknown); }, 2},
      {"unpause, name 0", [](guest::Rdram r) { return bgm_unpause_song(r, 0); }, 3},
      {"unpause, unknown", [](guest::Rdram r) { return bgm_unpause_song(r, kUnknown); }, 0},
      {"fade in, name 0", [](guest::Rdram r) { return bgm_fade_in_song(r, 0, 1000, 0, 127); }, 3},
      {"fade in, unknown", [](guest::Rdram r) { return bgm_fade_in_song(r, kUnknown, 1000, 0, 127); }, 2},
  };
  // The snapshots are not renewed between cases, so the first failing label names the call that
  // made the change.
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(rdram), c.result) << c.what;
    EXPECT_EQ(player_bytes(player), before_0) << c.what;
    EXPECT_EQ(player_bytes(bgm_player_1(rdram)), before_1) << c.what;
  }
  // No result code is checked for these two; what counts is that player 0 keeps its bytes.
  bgm_set_mix_1(rdram, kUnknown, 2);
  bgm_set_mix_2(rdram, 0, 2);
  EXPECT_EQ(player_bytes(player), before_0);
}

TEST_F(BgmSongControlsTest, FindSongNamesTheBufferAndPlayerHoldingIt) {
  guest::Frame frame(rdram);
  const guest::addr_t file = frame.bytes(4), found = frame.bytes(4);
  // The song of player 1 is looked up first, so the second search has to replace both outputs to
  // pass.
  ASSERT_EQ(bgm_find_song(rdram, kOtherName, file, found), 0);
  EXPECT_EQ(guest::load<uint32_t>(rdram, file), kOtherSong);
  EXPECT_EQ(guest::load<uint32_t>(rdram, found), bgm_player_1(rdram).address());
  ASSERT_EQ(bgm_find_song(rdram, kName, file, found), 0);
  EXPECT_EQ(guest::load<uint32_t>(rdram, file), kSong);
  EXPECT_EQ(guest::load<uint32_t>(rdram, found), player.address());
  // A marker value that a search would overwrite if it wrote its output before failing.
  guest::store<uint32_t>(rdram, file, 0xDEAD);
  EXPECT_EQ(bgm_find_song(rdram, kUnknown, file, found), 1);
  EXPECT_EQ(guest::load<uint32_t>(rdram, file), 0xDEADu);  // outputs untouched
}

TEST_F(BgmSongControlsTest, SongLevelLowersAndRestoresOverEightySixUpdates) {
  start_and_open();
  au_update_players(rdram);  // the start's one-update step to full level
  ASSERT_EQ(player.fade().song_level(), 0x7FFF0000);
  // One ramp of the test: the control that starts it and the level, in 16.16, at which it must
  // end.
  struct Leg {
    int32_t (*call)(guest::Rdram, uint32_t);
    int64_t to;
  };
  int64_t from = 0x7FFF0000;
  for (const Leg leg : {Leg{bgm_lower_song_level, int64_t{8192} << 16}, Leg{bgm_restore_song_level, 0x7FFF0000}}) {
    ASSERT_EQ(leg.call(rdram, kName), 0);
    // An update stands for 5750 microseconds, so 500 ms make 86 whole updates, the fraction
    // dropped.
    ASSERT_EQ(player.fade().song_level_remaining(), 500 * 1000 / 5750);  // 86 updates
    for (int32_t k = 1; k <= 86; ++k) {
      au_update_players(rdram);
      // Lowering moves by -18727293 per update, which would end 2 away from the target after 86;
      // the last update must land on it exactly.
      ASSERT_EQ(player.fade().song_level(), ramp_value(from, leg.to, 86, k)) << "update " << k;
    }
    EXPECT_EQ(player.fade().song_level_remaining(), 0);
    // The restoring ramp starts from the level where the lowering one ended.
    from = leg.to;
  }
}

TEST_F(BgmSongControlsTest, FadeInRisesFromSilenceAndFadeOutSuspendsAfterItsLastUpdate) {
  ASSERT_EQ(bgm_fade_in_song(rdram, kName, 1000, 0, 127), 0);
  EXPECT_EQ(data::au_bgm_busy(rdram), 0u);
  EXPECT_EQ(player.variation(), 0u);
  EXPECT_EQ(player.fade().level(), 0);
  // 1000 ms at 5750 microseconds per update is 173.9, cut to 173.
  EXPECT_EQ(player.fade().remaining(), 173);
  EXPECT_EQ(player.fade().target(), 0x7FFF);
  // Steps the fade alone, without a player update, so nothing but the ramp is exercised.
  for (int32_t i = 0; i < 173; ++i)
    au_bgm_step_fade(rdram, player);
  EXPECT_EQ(player.fade().level(), 0x7FFF0000);

  start_and_open();
  ASSERT_EQ(bgm_fade_out_and_suspend_song(rdram, kName, 250), 0);
  ASSERT_EQ(player.fade().remaining(), 43);
  for (int32_t k = 1; k <= 43; ++k) {
    // This byte turns 1 once a suspended song is held. Checking it before each update shows that
    // the song is saved by the 43rd and not sooner.
    ASSERT_EQ(au_globals(rdram).field<uint8_t>(112), 0) << "suspended early, update " << k;
    au_update_players(rdram);
    // The last update also suspends and stops the song, so the level is compared only up to the
    // 42nd.
    if (k < 43) {
      ASSERT_EQ(player.fade().level(), ramp_value(0x7FFF0000, 0, 43, k)) << "update " << k;
    }
  }
  EXPECT_EQ(au_globals(rdram).field<uint8_t>(112), 1);
  EXPECT_EQ(au_globals(rdram).field<uint8_t>(113), player.priority());
  // The buffer holds a copy of the player record, so it can be read through the same view.
  EXPECT_EQ(SongPlayer(rdram, au_globals(rdram).suspend_buffer()).song_name(), kName);
  // Stopped: the stop completes at the player's next tick, in this update or a later one.
  EXPECT_TRUE(player.state() == kBgmStopping || player.state() == kBgmIdle);
}

TEST_F(BgmSongControlsTest, SuspendNowSavesAndStopsAndUnpauseResumesOnlyAPausedSong) {
  start_and_open();
  ASSERT_EQ(bgm_pause_song(rdram, kName), 0);
  ASSERT_EQ(player.paused(), 1);
  EXPECT_EQ(bgm_unpause_song(rdram, kName), 0);
  EXPECT_EQ(player.paused(), 0);
  // Unpausing a song that is not paused also returns 0 and leaves it playing.
  EXPECT_EQ(bgm_unpause_song(rdram, kName), 0);
  EXPECT_EQ(player.paused(), 0);

  ASSERT_EQ(au_bgm_suspend_song_now(rdram, kName), 0);
  EXPECT_EQ(au_globals(rdram).field<uint8_t>(112), 1);
  const SongPlayer saved(rdram, au_globals(rdram).suspend_buffer());
  EXPECT_EQ(saved.song_name(), kName);
  // The copy is made before the stop: it says playing while the live player is already stopping.
  EXPECT_EQ(saved.state(), kBgmPlaying);
  EXPECT_EQ(player.state(), kBgmStopping);

  // Both players are given a song, so that the stop has to reach each of them.
  ASSERT_EQ(bgm_start_song_default(rdram, kOtherName), 0);
  ASSERT_EQ(bgm_start_song_default(rdram, kName), 0);
  bgm_stop_all_songs(rdram);
  EXPECT_EQ(player.state(), kBgmStopping);
  EXPECT_EQ(bgm_player_1(rdram).state(), kBgmStopping);
}

TEST_F(BgmSongControlsTest, LinkedTracksSwitchReleasesTheSilencedVoicesAndFadesTheOtherIn) {
  start_and_open();
  const SongTrack first = player.track(0), linked = player.track(1);
  // Track 1 starts out muted, as the silent partner of track 0.
  ASSERT_EQ(linked.linked_to(), 1);
  ASSERT_EQ(linked.muted(), 1);
  ASSERT_EQ(first.muted(), 0);
  const int32_t voice_n = first.voice_first();
  const AuVoice voice = au_globals(rdram).voice(voice_n);
  const AuVoice foreign = au_globals(rdram).voice(voice_n + 1);
  // No note ever plays in these streams, so the voice is marked as the player's by hand.
  voice.owner_priority() = player.priority();
  foreign.owner_priority() = 9;  // outside the track's range and not the player's
  // Kept to show that the switch leaves alone a voice that is neither in the range nor the
  // player's.
  const uint32_t foreign_release = foreign.release_script();

  ASSERT_EQ(bgm_switch_linked_tracks(rdram, kName, 1), 0);
  EXPECT_EQ(linked.muted(), 0);
  EXPECT_EQ(first.muted(), 1);
  EXPECT_EQ(voice.release_script(), data::kBgmShortReleaseEnvelope);
  EXPECT_TRUE(voice.envelope_flags() & kEnvReleaseRequested);
  EXPECT_EQ(foreign.release_script(), foreign_release);
  // The track now heard starts from silence and climbs to level 127, held in the top byte, over 96
  // ticks.
  EXPECT_EQ(linked.volume(), 0);
  EXPECT_EQ(linked.volume_ticks(), 96);
  EXPECT_EQ(linked.volume_target(), 0x7F000000);

  // Switching to the linked track again changes nothing.
  voice.envelope_flags() = 0;
  // The flags have just been cleared, so a release requested again by this call would show. No
  // tick has run, so 96 remaining ticks fit a ramp that was left alone.
  ASSERT_EQ(bgm_switch_linked_tracks(rdram, kName, 1), 0);
  EXPECT_EQ(voice.envelope_flags(), 0);
  EXPECT_EQ(linked.volume_ticks(), 96);

  for (int32_t k = 1; k <= 96; ++k) {
    // Track volumes move once per tick of the song, not per player update as the fades do.
    au_bgm_play_tick(rdram, player);
    ASSERT_EQ(linked.volume(), ramp_value(0, 0x7F000000, 96, k)) << "tick " << k;
  }

  // Back to the first track: the linked track's voices (the same range) are let go.
  ASSERT_EQ(bgm_switch_linked_tracks(rdram, kName, 0), 0);
  EXPECT_EQ(linked.muted(), 1);
  EXPECT_EQ(first.muted(), 0);
  // The flag was cleared before the repeated switch, so this request is a new one.
  EXPECT_TRUE(voice.envelope_flags() & kEnvReleaseRequested);
  EXPECT_EQ(first.volume(), 0);
  EXPECT_EQ(first.volume_target(), 0x7F000000);
}

TEST_F(BgmSongControlsTest, TrackFadesClampTheirTrackAndLevelAndRampOverNinetySixTicks) {
  start_and_open();
  const SongTrack last = player.track(15);
  // The section has only two tracks, so track 15 is put in use by hand: a nonzero read position is
  // what counts.
  last.read_pos() = kSegments + 0x60;  // in use
  last.volume() = 0;
  // Track 20 is taken as 15, the last one, and level 300 as 127.
  ASSERT_EQ(bgm_fade_track(rdram, kName, 20, 300), 0);
  EXPECT_EQ(last.volume_target(), 0x7F000000);
  EXPECT_EQ(last.volume_ticks(), 96);
  ASSERT_EQ(bgm_track_off(rdram, kName, 0), 0);
  const SongTrack first = player.track(0);
  EXPECT_EQ(first.volume_target(), 0);
  for (int32_t k = 1; k <= 96; ++k) {
    // One tick moves both ramps, the falling one on track 0 and the rising one on track 15.
    au_bgm_play_tick(rdram, player);
    // The song starts its tracks at 0x7FFF0000, a little above the 0x7F000000 that a fade to level
    // 127 reaches.
    ASSERT_EQ(first.volume(), ramp_value(0x7FFF0000, 0, 96, k)) << "tick " << k;
    ASSERT_EQ(last.volume(), ramp_value(0, 0x7F000000, 96, k)) << "tick " << k;
  }
  // Half and full target levels 63 and 127; a track not in use is left alone.
  ASSERT_EQ(bgm_track_half(rdram, kName, 0), 0);
  EXPECT_EQ(first.volume_target(), 63 << 24);
  ASSERT_EQ(bgm_track_full(rdram, kName, 15), 0);
  EXPECT_EQ(last.volume_ticks(), 0);  // already at 127: nothing to fade
  // Its read position is 0, so the call succeeds but sets up no ramp.
  const SongTrack unused = player.track(7);
  ASSERT_EQ(unused.read_pos(), 0u);
  ASSERT_EQ(bgm_track_half(rdram, kName, 7), 0);
  EXPECT_EQ(unused.volume_ticks(), 0);
}

TEST_F(BgmSongControlsTest, TrackVolumeSetsFadeTheirTracksToTheirLevelsOrToSilence) {
  start_and_open();
  const SongTrack last = player.track(15);
  last.read_pos() = kSegments + 0x60;
  // Pairs of a track number counted from 1 and a level, ended by 0: track 0 goes to 100 and track
  // 15 to 50.
  const uint8_t set[] = {1, 100, 16, 50, 0, 0};
  for (uint32_t i = 0; i < sizeof set; ++i)
    guest::store<uint8_t>(rdram, kTrackVolumeSet0 + i, set[i]);
  // The two ends of the range of sets, 0 and 7; the sets lie at addresses of their own in guest
  // memory.
  ASSERT_EQ(snd_song_get_track_volumes_set_000312B4(rdram, 0), kTrackVolumeSet0);
  ASSERT_EQ(snd_song_get_track_volumes_set_000312B4(rdram, 7), 0x80078E30u);

  ASSERT_EQ(bgm_use_track_volumes(rdram, kName, 0), 0);
  // The call only leaves the set's address with the player; the next tick starts the ramps and
  // clears it.
  EXPECT_EQ(player.pending_track_levels(), kTrackVolumeSet0);
  EXPECT_EQ(player.track_level_mode(), 1);
  au_bgm_play_tick(rdram, player);
  EXPECT_EQ(player.pending_track_levels(), 0u);
  EXPECT_EQ(player.track(0).volume_target(), 100 << 24);
  EXPECT_EQ(player.track(0).volume_ticks(), 47);  // 48 ticks, the first already taken
  EXPECT_EQ(last.volume_target(), 50 << 24);
  // Track 1 is in use but not named by the set, so it keeps its volume.
  EXPECT_EQ(player.track(1).volume_ticks(), 0);

  ASSERT_EQ(bgm_mute_track_volumes(rdram, kName, 0), 0);
  EXPECT_EQ(player.track_level_mode(), 0);
  au_bgm_play_tick(rdram, player);
  // In mode 0 the set only says which tracks to fade; its levels are passed over and the target is
  // silence.
  EXPECT_EQ(player.track(0).volume_target(), 0);
  EXPECT_EQ(last.volume_target(), 0);
  EXPECT_EQ(player.track(0).volume_ticks(), 47);
}

TEST_F(BgmSongControlsTest, TempoScaleAndPitchShiftAreClamped) {
  start_and_open();
  // Values of a tempo change under way: setting the scale must cancel it, which the two zero
  // checks below show.
  player.tempo_ticks() = 5;
  player.tempo_step() = 7;
  struct TempoCase {
    float asked, kept;
  };
  // The scale is held between 0.25 and 2.0, and 1.5 passes unchanged.
  for (const TempoCase c : {TempoCase{4.0f, 2.0f}, TempoCase{0.1f, 0.25f}, TempoCase{1.5f, 1.5f}}) {
    ASSERT_EQ(bgm_set_tempo_scale(rdram, kName, c.asked), 0);
    EXPECT_EQ(player.tempo_scale(), c.kept) << c.asked;
    // The tempo is worked out again from the song's own beats per minute, so repeated calls do not
    // multiply their scales together.
    EXPECT_EQ(player.tempo(), au_bgm_tempo_from_bpm(rdram, player, player.bpm())) << c.asked;
    EXPECT_EQ(player.tick_step(), player.tempo() * 10) << c.asked;
    EXPECT_EQ(player.tempo_ticks(), 0);
    EXPECT_EQ(player.tempo_step(), 0);
  }
  struct PitchCase {
    int32_t asked, kept;
  };
  // The limits are not symmetrical: 1200 upwards and 2400 downwards.
  for (const PitchCase c : {PitchCase{5000, 1200}, PitchCase{-5000, -2400}, PitchCase{-100, -100}}) {
    ASSERT_EQ(bgm_set_pitch_shift(rdram, kName, c.asked), 0);
    EXPECT_EQ(player.pitch_shift(), c.kept) << c.asked;
  }
}

TEST_F(BgmSongControlsTest, MixesSetTheBranchLevelAndARepeatChangesNothing) {
  start_and_open();
  bgm_set_mix_1(rdram, kName, 2);
  // The level sits in the top byte above the variation, so the request reads 0x57000002.
  EXPECT_EQ(player.branch_request(), 2u + (0x57u << 24));
  EXPECT_EQ(player.branch_variation(), 2);
  EXPECT_EQ(player.branch_level(), 0x57);
  // A new variation asks each track both to release its branch and to take the new level; track 3
  // is sampled for all.
  EXPECT_EQ(player.track(3).branch_release(), 1);
  EXPECT_EQ(player.track(3).branch_level_pending(), 1);
  // Cleared by hand, because otherwise the flags of the first call would hide whether the repeat
  // sets them again.
  for (int32_t i = 0; i < kSongTracks; ++i) {
    player.track(i).branch_release() = 0;
    player.track(i).branch_level_pending() = 0;
  }
  bgm_set_mix_1(rdram, kName, 2);
  EXPECT_EQ(player.track(3).branch_level_pending(), 0);
  // The same variation byte at another level: only the level changes.
  bgm_set_mix_2(rdram, kName, 0x102);
  EXPECT_EQ(player.branch_level(), 0x7F);
  EXPECT_EQ(player.track(3).branch_release(), 0);
  EXPECT_EQ(player.track(3).branch_level_pending(), 1);
  // Both variation and level change here, so the release is requested again.
  bgm_set_mix_0(rdram, kName, 1);
  EXPECT_EQ(player.branch_variation(), 1);
  EXPECT_EQ(player.branch_level(), 0);
  EXPECT_EQ(player.track(3).branch_release(), 1);
}

TEST_F(BgmSongControlsTest, StartsFallBackToVariationZeroAndTreatEndVolumeZeroAsFull) {
  // Two words past the first offset is 8 bytes, so the list of variation 1 starts at kSegments +
  // 8.
  guest::store<uint16_t>(rdram, kSong + 22, (kSegments - kSong) / 4 + 2);  // variation 1 only
  // Variation 3 has an offset of 0 in the song, which makes the start fall back to variation 0.
  ASSERT_EQ(bgm_start_song(rdram, kName, 3), 0);
  EXPECT_EQ(player.variation(), 0u);
  EXPECT_EQ(player.segment_list(), kSegments);
  ASSERT_EQ(bgm_start_song(rdram, kName, 1), 0);
  EXPECT_EQ(player.variation(), 1u);
  EXPECT_EQ(player.segment_list(), kSegments + 8);
  // The end volume of 0 is taken as full, hence a target of 0x7FFF and not silence.
  ASSERT_EQ(bgm_start_song_with_fade(rdram, kName, 0, 100, 127, 0), 0);
  EXPECT_EQ(player.fade().target(), 0x7FFF);
  EXPECT_EQ(player.fade().remaining(), 250 * 1000 / 5750);  // the time is raised to 250 ms
  EXPECT_EQ(bgm_start_song(rdram, 0, 0), 3);
  EXPECT_EQ(bgm_start_song(rdram, kUnknown, 0), 2);
}

TEST_F(BgmSongControlsTest, FadeOutTimesOutsideTheirRangeReturnFourAndOthersOnlyTheirOwnSong) {
  start_and_open();
  au_update_players(rdram);  // the start's one-update fade to full volume
  // With no fade left over, the counts below can come only from the calls under test.
  ASSERT_EQ(player.fade().remaining(), 0);
  struct Case {
    uint32_t name;
    int32_t time;
    int32_t result;
    int16_t updates;  // of the fade afterwards
  };
  // Order matters: the 250 ms case is the one that starts a fade on player 0, so it comes last and
  // the others can expect 0. The fade of kOtherName succeeds too, but runs on player 1.
  for (const Case c : {Case{kName, 200, 4, 0}, Case{kName, 10001, 4, 0}, Case{0, 1000, 3, 0},
                       Case{kUnknown, 1000, 2, 0}, Case{kOtherName, 1000, 0, 0}, Case{kName, 250, 0, 43}}) {
    EXPECT_EQ(bgm_fade_out_song(rdram, c.name, c.time, 0), c.result) << c.name << " " << c.time;
    EXPECT_EQ(player.fade().remaining(), c.updates) << c.name << " " << c.time;
  }
}

TEST_F(BgmSongControlsTest, AResumeWaitsForItsPlayerAndRestoresTheSnapshotWithItsFade) {
  const uint32_t table = au_heap_alloc(rdram, au_heap(rdram), 1, 16);
  au_globals(rdram).song_table() = table;  // the reload finds no archive entry
  start_and_open();
  // A nonzero length stands for a sounding note, so that its clearing by the resume can be seen
  // later.
  player.note_slot(0).length() = 30;
  ASSERT_EQ(bgm_suspend_song(rdram, kName), 0);
  EXPECT_EQ(bgm_resume_song(rdram, kName), 7);  // still stopping
  // Completes the stop directly, instead of waiting for the player's ticks to do so.
  au_bgm_complete_stop(rdram, player);
  EXPECT_EQ(bgm_resume_song(rdram, kUnknown), 101);  // the slot, not the name, picks the song
  // The attempt above left a restore request behind; it is withdrawn so that the checks below see
  // only their own.
  au_globals(rdram).restore_suspended() = 0;

  // Another song on the same player: busy until it stops.
  guest::store<uint32_t>(rdram, kSong + 8, kOtherName + 1);
  // The buffer was just given this name, because a start finds its song by the name in the buffer.
  // It differs from that of player 1, so player 0 is the one made busy.
  ASSERT_EQ(bgm_start_song_default(rdram, kOtherName + 1), 0);
  EXPECT_EQ(bgm_resume_song(rdram, kName), 7);
  // A refusal with 7 must leave no restore request either.
  EXPECT_EQ(au_globals(rdram).restore_suspended(), 0u);
  au_bgm_complete_stop(rdram, player);
  guest::store<uint32_t>(rdram, kSong + 8, kName);

  // The buffer has its first name back and the player is free, so the resume gets as far as the
  // reload.
  EXPECT_EQ(bgm_resume_song(rdram, kName), 101);  // the failed reload is reported
  EXPECT_EQ(data::au_bgm_busy(rdram), 0u);
  // The request is set in spite of the reported error; the restoring itself is left to the next
  // player update.
  ASSERT_EQ(au_globals(rdram).restore_suspended(), 1u);
  au_update_players(rdram);
  EXPECT_EQ(au_globals(rdram).restore_suspended(), 0u);
  EXPECT_EQ(player.song_name(), kName);
  EXPECT_EQ(player.note_slot(0).length(), 0);  // no note sounds on
  EXPECT_EQ(player.fade().target(), 0x7FFF);
  // 2000 ms make 347 updates, and the restoring update has taken the first, leaving 346.
  EXPECT_EQ(player.fade().remaining() + 1, 2000 * 1000 / 5750);  // one update already stepped
  // The fade starts at 0x01FF in the upper half, not at 0, and has moved by one step.
  EXPECT_EQ(player.fade().level(), (0x01FF << 16) + player.fade().step());
}

}  // namespace
}  // namespace bgm_song_controls_test
}  // namespace game
