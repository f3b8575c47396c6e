// The game's music control over a song loaded from a synthetic cartridge, frame by
// frame, with the audio thread's updates between the frames.

#include <gtest/gtest.h>

#include <vector>

#include "audio_engine/audio_engine.h"
#include "audio_engine/bgm_player.h"
#include "audio_engine/engine.h"
#include "audio_engine/music_control.h"
#include "audio_engine/seq2_player.h"
#include "audio_engine/sound_archive.h"
#include "audio_engine/sound_interface.h"
#include "audio_engine_fixture.h"
#include "audio_engine_testing/engine_game_data.h"
#include "audio_engine_testing/square_wave_archive.h"
#include "boot_core_testing/game_data.h"
#include "data/audio_engine.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "guest/testing/sound_archive_writer.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace music_control_test {
namespace {

using game::testing::put_cartridge_bytes;
using game::testing::put_cartridge_word;

constexpr uint32_t kArchive = kSoundArchiveRom;
constexpr uint32_t kName = 0x534F4E47;  // the song file's name word

class MusicControlTest : public testing::AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    game::testing::install_test_cartridge(rdram);
    start_synthesizer();
    start_engine_records();
    status = test_data::install_game_status(rdram);
    status.music_enabled() = 1;
    const AuGlobals globals = au_globals(rdram);
    globals.output_rate() = 32000.0f;
    globals.song_buffer_0() = au_heap_alloc(rdram, au_heap(rdram), 1, 0x5000);
    globals.song_buffer_1() = au_heap_alloc(rdram, au_heap(rdram), 1, 0x2000);
    // An archive of one song file: a header, a start-up file with a song table of one
    // song and its terminator, and the song (a segment list that only ends).
    put_cartridge_word(kArchive + 0x10, 0x40);
    put_cartridge_word(kArchive + 0x14, 2);
    put_cartridge_word(kArchive + 0x24, 0x100);
    put_cartridge_word(kArchive + 0x40, 0x100);
    put_cartridge_word(kArchive + 0x44, 0x40000020);
    put_cartridge_word(kArchive + 0x48, 0x200);
    put_cartridge_word(kArchive + 0x4C, 0x10000040);
    put_cartridge_bytes(kArchive + 0x10C, {0x00, 0x20, 0x00, 0x10});
    put_cartridge_bytes(kArchive + 0x120, {0, 1, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF});
    put_cartridge_word(kArchive + 0x208, kName);
    put_cartridge_bytes(kArchive + 0x214, {0, 8});  // variation 0's segment list at word 8
    au_load_archive_index(rdram, globals, kArchive, au_heap(rdram));
    data::au_bgm_ticks_per_beat(rdram, 0) = 48;
    for (int32_t level = 0; level < 9; ++level)
      data::au_volume_levels(rdram, level) = static_cast<uint16_t>(0x1000 * level);
    // The template: idle, silent (song -1).
    for (uint32_t i = 0; i < MusicPlayer::kSize; i += 4)
      guest::store<uint32_t>(rdram, data::kMusicPlayerTemplate + i, i == 0x10 ? 0xFFFFFFFF : 0);
    for (int32_t i = 0; i < 6; ++i)
      data::music_room_songs(rdram, i) = 100 + i;  // songs whose variation follows the room: not this one
    data::music_ramp_countdown(rdram) = 0;
    music_players_init(rdram);
  }

  // One game frame of the control, then the audio thread's updates of one frame.
  void frame() {
    bgm_update_music_control(rdram);
    for (int32_t u = 0; u < 3; ++u)
      au_update_players(rdram);
  }

  GameStatusRecord status{nullptr, 0};
};

TEST_F(MusicControlTest, ASongRequestLoadsAndStartsTheSongAndSilenceStopsIt) {
  const MusicPlayer m = music_players(rdram, 0);
  music_set_song(rdram, 0, 0, 0, 0, 6);
  EXPECT_EQ(m.state(), 1);
  frame();  // nothing plays: straight to the start
  EXPECT_EQ(m.state(), 5);
  frame();
  EXPECT_EQ(m.state(), 0);
  EXPECT_EQ(m.handle(), kName);
  EXPECT_EQ(m.flags() & MusicPlayer::kPlaying, MusicPlayer::kPlaying);
  EXPECT_EQ(data::music_volume(rdram), 6);
  EXPECT_EQ(bgm_player_0(rdram).song_file(), au_globals(rdram).song_buffer_0().get());
  // The song ends by itself (its list only ends) or is stopped; either way a request for
  // silence gets through its states to idle.
  EXPECT_EQ(music_request_song(rdram, 0, -1, 0, 249, 8), 1);
  std::vector<int16_t> states;
  for (int32_t f = 0; f < 8 && (m.state() != 0 || states.empty()); ++f) {
    frame();
    states.push_back(m.state());
  }
  EXPECT_EQ(states, (std::vector<int16_t>{2, 3, 4, 5, 0}));
  EXPECT_EQ(m.flags() & MusicPlayer::kPlaying, 0);
  EXPECT_EQ(bgm_player_0(rdram).song_name(), 0u);
}

// The track operations reach the engine only for an active player, with its song, and
// answer what the engine answers.
TEST_F(MusicControlTest, TrackOperationsGoToTheActivePlayersSong) {
  const MusicPlayer m = music_players(rdram, 0);
  EXPECT_EQ(music_player_use_track_volumes(rdram, 0, 1), 0);
  EXPECT_EQ(music_player_mute_track_volumes(rdram, 0, 1), 0);
  EXPECT_EQ(music_player_switch_linked_tracks(rdram, 0, 1), 0);
  music_set_song(rdram, 0, 0, 0, 0, 8);
  frame();
  frame();
  ASSERT_EQ(m.flags() & MusicPlayer::kPlaying, MusicPlayer::kPlaying);
  for (const int16_t set : {0, 1}) {
    EXPECT_EQ(music_player_use_track_volumes(rdram, 0, set), bgm_use_track_volumes(rdram, kName, set));
    EXPECT_EQ(music_player_mute_track_volumes(rdram, 0, set), bgm_mute_track_volumes(rdram, kName, set));
    EXPECT_EQ(music_player_switch_linked_tracks(rdram, 0, set), bgm_switch_linked_tracks(rdram, kName, set));
  }
  // The player's own handle is the song asked for: one the engine has not loaded is
  // refused by the engine, not by the control.
  m.handle() = kName + 1;
  EXPECT_EQ(music_player_use_track_volumes(rdram, 0, 1), kBgmSongNotLoaded);
  EXPECT_EQ(music_player_mute_track_volumes(rdram, 0, 1), kBgmSongNotLoaded);
  EXPECT_EQ(music_player_use_track_volumes(rdram, 1, 7), 0) << "player 1 is idle";
}

TEST_F(MusicControlTest, TheSameSongAgainOnlyChangesTheVolume) {
  const MusicPlayer m = music_players(rdram, 0);
  music_set_song(rdram, 0, 0, 0, 0, 8);
  frame();
  frame();
  EXPECT_EQ(music_request_song(rdram, 0, 0, 0, 0, 3), 2);
  EXPECT_EQ(data::music_volume(rdram), 3);
  EXPECT_EQ(m.state(), 0);
}

// What a guest caller finds in v0: the request's answer, and 1 for the stop of both.
TEST_F(MusicControlTest, TheSetAndTheStopOfBothAnswerInV0) {
  load_section(guest::kSection2);
  const auto set_song = [&](int32_t song, int32_t volume) {
    ctx.r4 = 0;
    ctx.r5 = recomp::sign_extend32(static_cast<uint32_t>(song));
    ctx.r6 = 0;
    ctx.r7 = 0;
    guest::store<int32_t>(rdram, static_cast<guest::addr_t>(ctx.r29) + 16, volume);
    ctx.r2 = 0xDEAD;
    return run(0x8014A918);
  };
  EXPECT_EQ(set_song(0, 8), 1u);
  frame();
  frame();
  EXPECT_EQ(set_song(0, 5), 2u);  // the same song: its volume only
  ctx.r2 = 0xDEAD;
  EXPECT_EQ(run(0x8014AC08), 1u);
}

TEST_F(MusicControlTest, DemoAndDisabledMusicIgnoreRequests) {
  const MusicPlayer m = music_players(rdram, 0);
  status.demo_state() = 1;
  EXPECT_EQ(music_request_song(rdram, 0, 0, 0, 0, 8), 1);
  EXPECT_EQ(m.state(), 0);
  status.demo_state() = 0;
  status.music_enabled() = 0;
  EXPECT_EQ(music_request_song(rdram, 0, 0, 0, 0, 8), 1);
  EXPECT_EQ(m.song(), -1);
}

TEST_F(MusicControlTest, TheVolumeCreepsOneLevelEveryFourthFrame) {
  music_volume_target_half(rdram);
  std::vector<int16_t> applied;
  for (int32_t f = 0; f < 16; ++f) {
    bgm_update_music_control(rdram);
    applied.push_back(data::music_applied_volume(rdram));
  }
  EXPECT_EQ(applied, (std::vector<int16_t>{7, 7, 7, 7, 6, 6, 6, 6, 5, 5, 5, 5, 4, 4, 4, 4}));
  EXPECT_EQ(bgm_player_0(rdram).fade().output_scale(), 0x4000u);  // level 4 of the test's table
}

}  // namespace
}  // namespace music_control_test
}  // namespace game

namespace game {
namespace music_control_test {
namespace {

TEST_F(MusicControlTest, TheAlternateSongPausesTheSecondPlayersFirstSlotAndTheRestoreResumesIt) {
  constexpr uint32_t kSequence = 0x80300000;
  const Seq2Player seq2 = au_seq2_player(rdram);
  guest::store<uint32_t>(rdram, kSequence + 8, 1);
  guest::store<uint16_t>(rdram, kSequence + 0x10, 0x20);
  guest::store<uint8_t>(rdram, kSequence + 0x20, 0x7F);  // a long wait, then the end
  guest::store<uint8_t>(rdram, kSequence + 0x21, 0xFF);
  seq2.files(0) = kSequence;
  seq2.slot_count() = 1;
  ASSERT_EQ(snd_seq2_play(rdram, 0, 0), kSeq2Started);
  music_set_alternate_song(rdram, 0, 0);
  music_switch_to_alternate_song(rdram);
  int32_t frames = 0;
  while (snd_seq2_get_state(rdram, 0) == 1 && frames < 100) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 14);  // 250 ms: 21 ticks of two updates, three updates a frame
  EXPECT_EQ(seq2.slot(0).run_state(), kSeq2PauseRequested);
  frame();
  EXPECT_EQ(seq2.slot(0).run_state(), kSeq2Paused);
  music_restore_previous_song(rdram);
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 2);
  frame();
  EXPECT_EQ(snd_seq2_get_state(rdram, 0), 1);
  EXPECT_EQ(seq2.slot(0).fade_end_volume(), 127);
  EXPECT_GT(seq2.slot(0).fade_ticks(), 18);  // fading in over 21 ticks
}

}  // namespace
}  // namespace music_control_test
}  // namespace game

namespace game {
namespace music_control_test {
namespace {

// The field's song and a battle's, both looping, from the tests' sound archive: the
// battles the encounter code starts switch to the battle's song, the battle's end fades
// it out, and the post-battle phase restores the field's.
class BattleMusicTest : public testing::AudioEngineTest {
 protected:
  static constexpr int32_t kFieldSong = testing::kSquareSongId, kBattleSong = 2;
  static constexpr uint32_t kBattleName = 0x42415431;

  void SetUp() override {
    AudioEngineTest::SetUp();
    game::testing::install_test_cartridge(rdram);
    testing::install_audio_engine_game_data(rdram);
    guest::testing::SoundArchive archive = testing::square_wave_archive();
    guest::testing::SongEntry battle = archive.songs[0];
    battle.id = kBattleSong;
    battle.song.name = kBattleName;
    archive.songs.push_back(battle);
    put_cartridge_bytes(guest::testing::kSoundArchiveRom, guest::testing::sound_archive(archive));
    start_synthesizer();
    au_engine_globals_init(rdram, 32000);
    test_data::install_game_status(rdram).music_enabled() = 1;
    for (uint32_t i = 0; i < MusicPlayer::kSize; i += 4)
      guest::store<uint32_t>(rdram, data::kMusicPlayerTemplate + i, i == 0x10 ? 0xFFFFFFFF : 0);
    for (int32_t i = 0; i < 6; ++i)
      data::music_room_songs(rdram, i) = 100 + i;
    data::music_ramp_countdown(rdram) = 0;
    music_players_init(rdram);
  }

  // Game frames, each with the audio thread's updates of one frame, until `done` holds;
  // false after more frames than any step here takes.
  template <typename Done>
  bool frames_until(Done done) {
    for (int32_t f = 0; f < 600; ++f) {
      if (done())
        return true;
      bgm_update_music_control(rdram);
      for (int32_t u = 0; u < 3; ++u)
        au_update_players(rdram);
    }
    return done();
  }
  uint32_t playing() const { return bgm_player_0(rdram).state() != 0 ? bgm_player_0(rdram).song_name().get() : 0; }
  bool at_rest() const { return music_players(rdram, 0).state() == 0; }

  // A battle as the encounter and the battle code play it: the battle's song replaces
  // the field's, the battle's end fades it to silence, then the previous song is
  // restored; true once the music has settled again.
  bool battle() {
    music_set_alternate_song(rdram, kBattleSong, 0);
    music_switch_to_alternate_song(rdram);
    if (!frames_until([&] { return at_rest() && playing() == kBattleName; }))
      return false;
    music_set_song(rdram, 0, -1, 0, 1500, 8);
    if (!frames_until([&] { return at_rest() && playing() == 0; }))
      return false;
    music_restore_previous_song(rdram);
    return frames_until([&] { return at_rest() && au_globals(rdram).restore_suspended() == 0; });
  }
};

// After a battle the field's song is heard again, after every battle: also after one
// fought while the field was silent, which has no song to give back, and whose end
// must leave nothing that keeps a later battle's end from resuming the field's song.
TEST_F(BattleMusicTest, TheFieldsSongReturnsAfterEveryBattle) {
  ASSERT_TRUE(battle());
  EXPECT_EQ(playing(), 0u) << "the silent field's battle gave back a song";
  music_set_song(rdram, 0, kFieldSong, 0, 500, 8);
  ASSERT_TRUE(frames_until([&] { return at_rest() && playing() == testing::kSquareSongName; }));
  for (int32_t round = 1; round <= 2; ++round) {
    ASSERT_TRUE(battle()) << "battle " << round;
    EXPECT_EQ(playing(), testing::kSquareSongName) << "after battle " << round;
    EXPECT_EQ(music_players(rdram, 0).song(), kFieldSong);
    EXPECT_NE(music_players(rdram, 0).flags() & MusicPlayer::kPlaying, 0);
  }
}

}  // namespace
}  // namespace music_control_test
}  // namespace game
