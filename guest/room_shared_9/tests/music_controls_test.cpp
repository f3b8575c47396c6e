// Music controls: every placement run by a script through the lookup with its section
// resident; the audio calls seen by stand-ins at the callees' addresses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_engine/music_control.h"
#include "audio_engine/seq2_player.h"
#include "calls/audio_engine.h"
#include "data/audio_engine.h"
#include "game_data/player_record.h"
#include "guest/testing/copy_sections.h"
#include "held_song_fixture.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/music_controls.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace music_controls_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

struct Call {
  int32_t a0, a1, a2;
  bool operator==(const Call&) const = default;
};
std::vector<Call> calls;

void log_call(uint8_t*, recomp_context* ctx) {
  calls.push_back({static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5), static_cast<int32_t>(ctx->r6)});
  ctx->r2 = 1;
}

constexpr addr_t kZone = 0x80610000;  // the room's zone, past the tests' scripts
constexpr int32_t kZoneValue = 0x21;

class MusicControls : public ScriptTest {
 protected:
  template <typename Row>
  void bring_in(Rows rows, const Row& row, recomp_func_t* entry) {
    const auto sections = guest::testing::bind_copy_sections(rows);
    ASSERT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
  }
  // Runs the function at `address` once from a script that sets local word 1 after it.
  int32_t run_once(addr_t address) {
    const ScriptInstance script = start(
        bytecode().op(op::CALL_NATIVE, ADDR(address)).op(op::ASSIGN, LW(1), 7).op(op::PAUSE_FRAMES, 100).end());
    frames(1);
    return script.localWords(1);
  }
  void place_player(float x, float z) {
    player_record(rdram).pos_x() = x;
    player_record(rdram).pos_z() = z;
  }
};

TEST_F(MusicControls, OneCallFunctionsPassTheirFixedArgumentsAndGoOn) {
  EXPECT_CHILD_OK([&] {
    struct Family {
      const char* name;
      Rows rows;
      recomp_func_t* entry;
      addr_t callee;
      Call args;  // a2 is not passed: compared only where the callee takes it
      bool two_args;
    };
    const Family families[] = {
        // Music player 0, track-volume set 2.
        {"UseTrackVolumeSet2", kUseTrackVolumeSet2Copies, &guest::copy_entry<&UseTrackVolumeSet2>,
         call::music_player_use_track_volumes.address, {0, 2, 0}, true},
        // Variation 4: no slot of the four has it.
        {"SelectSeq2VariationNone", kSelectSeq2VariationNoneCopies, &guest::copy_entry<&SelectSeq2VariationNone>,
         call::snd_seq2_select_variation.address, {4, 0, 0}, false},
    };
    for (const Family& f : families) {
      recomp::overlays::replace_function(f.callee, &log_call);
      for (const auto& row : f.rows) {
        const std::string where = std::string(f.name) + " in section " + std::to_string(row.section);
        bring_in(f.rows, row, f.entry);
        calls.clear();
        const ScriptInstance script = start(bytecode()
                                                .op(op::CALL_NATIVE, ADDR(row.address))
                                                .op(op::ASSIGN, LW(1), 7)
                                                .op(op::PAUSE_FRAMES, 100)
                                                .end());
        frames(1);
        EXPECT_EQ(script.localWords(1), 7) << where;
        ASSERT_EQ(calls.size(), 1u) << where;
        EXPECT_EQ(calls[0].a0, f.args.a0) << where;
        if (f.two_args) {
          EXPECT_EQ(calls[0].a1, f.args.a1) << where;
        }
        reset_game_state();
      }
    }
    EXPECT_EQ(std::size(kUseTrackVolumeSet2Copies), 2u);
  });
}

// Zone at (100, 0), near radius 50, far radius 80; the player walks along z = 0, so the
// distance is 100 - x. Each step: the player's x, the forcing local word, and the call
// expected (level), or -1 for none.
TEST_F(MusicControls, DistanceZoneEntersNearAndLeavesFarAndIsForced) {
  EXPECT_CHILD_OK([&] {
    recomp::overlays::replace_function(call::music_player_control.address, &log_call);
    struct Step {
      float x;
      int32_t force;
      int32_t level;  // -1: no call this frame
      const char* why;
    };
    const Step walk[] = {
        {-100.0f, 0, -1, "far away: level 0 and no call at the start"},
        {50.0f, 0, -1, "exactly on the near radius: not entered"},
        {51.0f, 0, 1, "just inside the near radius: level 1"},
        {25.0f, 0, -1, "between the radii: stays at 1"},
        {20.0f, 0, -1, "exactly on the far radius: not left"},
        {19.0f, 0, 0, "just past the far radius: level 0"},
        {40.0f, 0, -1, "back between the radii from outside: stays at 0"},
        {40.0f, 1, 2, "forced: level 2"},
        {40.0f, 1, -1, "still forced: no new call"},
        {-500.0f, 0, 1, "forcing ends far away: level 1 first"},
        {-500.0f, 0, 0, "then level 0, being past the far radius"},
    };
    const Step forced_at_once[] = {
        {-500.0f, 1, 2, "forced from the first frame: level 2 at once"},
        {100.0f, 0, 1, "at the centre once the forcing ends: level 1"},
        {100.0f, 0, -1, "and stays there"},
    };
    for (const auto& row : kUpdateMusicByPlayerDistanceCopies) {
      for (const auto& steps : {std::span<const Step>(walk), std::span<const Step>(forced_at_once)}) {
        const std::string where = "section " + std::to_string(row.section);
        bring_in(kUpdateMusicByPlayerDistanceCopies, row, &guest::copy_entry<&UpdateMusicByPlayerDistance>);
        const MusicDistanceZone zone(rdram, kZone);
        zone.x() = 100.0f;
        zone.z() = 0.0f;
        zone.near_radius() = 50.0f;
        zone.far_radius() = 80.0f;
        zone.value() = kZoneValue;
        zone.force() = LW(5);
        place_player(steps[0].x, 0.0f);
        calls.clear();
        Bytecode code = bytecode().op(op::ASSIGN, LW(5), steps[0].force);
        const ScriptInstance script = start(code.op(op::CALL_NATIVE, ADDR(row.address), ADDR(kZone))
                                                .op(op::ASSIGN, LW(1), 7)
                                                .op(op::PAUSE_FRAMES, 100)
                                                .end());
        for (const Step& s : steps) {
          place_player(s.x, 0.0f);
          script.localWords(5) = s.force;
          frames(1);
          if (s.level < 0) {
            EXPECT_TRUE(calls.empty()) << where << ": " << s.why;
          } else {
            ASSERT_EQ(calls.size(), 1u) << where << ": " << s.why;
            EXPECT_EQ(calls[0], (Call{0, kZoneValue, s.level})) << where << ": " << s.why;
          }
          calls.clear();
        }
        // The function never finishes; its state is the script's.
        EXPECT_EQ(script.localWords(1), 0) << where;
        EXPECT_EQ(script.scratch(0), kZone) << where;
        EXPECT_EQ(script.scratch(2), static_cast<uint32_t>(LW(5))) << where;
        reset_game_state();
      }
    }
  });
}

// The second sequence player's requests, read back in its record: four slots that hold a
// sequence, slots 0 to 2 playing and slot 3 paused. Each case: the slot whose fade is
// asked for, or -1, with the fade's time, mode and target (+0x28, +0x26, +0x2A) and the
// state it leaves (+0x24); every other slot stays as it was unless the case stops them.
constexpr addr_t kSeq2 = 0x80620000;   // the player's record, past the zone
constexpr addr_t kPlaying = 0x80630000;  // a slot's read position
TEST_F(MusicControls, SecondSequencePlayerRequestsLandInItsRecord) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      Rows rows;
      recomp_func_t* entry;
      uint16_t remembered;  // the variation the player remembers
      int fade_slot;
      uint16_t time;
      uint8_t mode, target, state;
      bool stops_others;
      uint8_t reset_request;
    };
    const Case cases[] = {
        {"FadeInSeq2Slot0Over500", kFadeInSeq2Slot0Over500Copies, &guest::copy_entry<&FadeInSeq2Slot0Over500>, 0, 0,
         500, 1, 255, 0, false, 0},
        {"FadeInSeq2Slot0Over1000", kFadeInSeq2Slot0Over1000Copies, &guest::copy_entry<&FadeInSeq2Slot0Over1000>, 0,
         0, 1000, 1, 255, 0, false, 0},
        {"RestartSeq2Slot0Over2000", kRestartSeq2Slot0Over2000Copies, &guest::copy_entry<&RestartSeq2Slot0Over2000>,
         0, 0, 2000, 2, 255, 0, false, 0},
        {"FadeOutSeq2Slot0Over2000", kFadeOutSeq2Slot0Over2000Copies, &guest::copy_entry<&FadeOutSeq2Slot0Over2000>,
         0, 0, 2000, 0, 0, 1, false, 0},
        {"RequestSeq2TrackReset", kRequestSeq2TrackResetCopies, &guest::copy_entry<&RequestSeq2TrackReset>, 0, -1, 0,
         0, 0, 0, false, 1},
        {"FadeInSeq2VariationOver100", kFadeInSeq2VariationOver100Copies,
         &guest::copy_entry<&FadeInSeq2VariationOver100>, 2, 2, 100, 1, 255, 0, true, 0},
        // Variation 4 is no slot's: every slot is stopped, none fades.
        {"FadeInSeq2VariationOver100", kFadeInSeq2VariationOver100Copies,
         &guest::copy_entry<&FadeInSeq2VariationOver100>, 4, -1, 0, 0, 0, 0, true, 0},
    };
    for (const Case& c : cases) {
      for (const auto& row : c.rows) {
        const std::string where = std::string(c.name) + " in section " + std::to_string(row.section);
        bring_in(c.rows, row, c.entry);
        for (addr_t a = 0; a < Seq2Player::kSize; a += 4)
          guest::store<uint32_t>(rdram, kSeq2 + a, 0);
        au_seq2_player.pointer(rdram) = kSeq2;
        const Seq2Player player = au_seq2_player(rdram);
        player.slot_count() = 4;
        for (int i = 0; i < 4; ++i) {
          player.slot(i).file_set_up() = 1;
          player.slot(i).read_pos() = kPlaying;
          player.slot(i).playing() = 0x40;
          player.slot(i).run_state() = i == 3 ? kSeq2Paused : kSeq2Playing;
        }
        data::seq2_selected_variation(rdram) = c.remembered;
        const ScriptInstance script = start(bytecode()
                                                .op(op::CALL_NATIVE, ADDR(row.address))
                                                .op(op::ASSIGN, LW(1), 7)
                                                .op(op::PAUSE_FRAMES, 100)
                                                .end());
        frames(1);
        EXPECT_EQ(script.localWords(1), 7) << where;
        EXPECT_EQ(player.ramp_trigger(), c.reset_request) << where;
        for (int i = 0; i < 4; ++i) {
          const Seq2Slot slot = player.slot(i);
          const std::string which = where + ", slot " + std::to_string(i);
          if (i == c.fade_slot) {
            EXPECT_EQ(slot.fade_request_ms(), c.time) << which;
            EXPECT_EQ(slot.fade_end_action(), c.mode) << which;
            EXPECT_EQ(slot.fade_request_from(), c.target) << which;
            EXPECT_EQ(slot.run_state(), c.state) << which;
            EXPECT_EQ(slot.read_pos(), kPlaying) << which;
            continue;
          }
          EXPECT_EQ(slot.fade_request_ms(), 0) << which;
          if (!c.stops_others) {
            EXPECT_EQ(slot.read_pos(), kPlaying) << which;
            EXPECT_EQ(slot.run_state(), i == 3 ? kSeq2Paused : kSeq2Playing) << which;
          } else if (i == 3) {
            // A slot not playing is cleared at once.
            EXPECT_EQ(slot.read_pos(), 0u) << which;
            EXPECT_EQ(slot.playing(), 0u) << which;
            EXPECT_EQ(slot.run_state(), 0) << which;
          } else {
            // A playing slot runs on into the stop sequence on its next tick.
            EXPECT_EQ(slot.read_pos(), data::kSeq2StopSequence) << which;
            EXPECT_EQ(slot.delay(), 1) << which;
          }
        }
        reset_game_state();
      }
    }
  });
}

// The track operations of music player 0 are called directly: on the song that player 0
// plays they queue track-volume set 2 muted, or switch to the linked tracks; with the
// player not active they change nothing. The script goes on at once either way.
TEST_F(MusicControls, TrackOperationsReachTheSongOfMusicPlayer0) {
  EXPECT_CHILD_OK([&] {
    const uint32_t set_2 = snd_song_get_track_volumes_set_000312B4(rdram, 2);
    for (const bool active : {true, false}) {
      for (const auto& row : kSilenceTrackVolumeSet2Copies) {
        bring_in(kSilenceTrackVolumeSet2Copies, row, &guest::copy_entry<&SilenceTrackVolumeSet2>);
        const SongPlayer song = hold_song_for_music_player_0(rdram);
        if (!active)
          music_players(rdram, 0).flags() = MusicPlayer::kMixControl;
        EXPECT_EQ(run_once(row.address), 7) << "section " << row.section;
        EXPECT_EQ(song.pending_track_levels(), active ? set_2 : 0u) << "section " << row.section;
        EXPECT_EQ(song.track_level_mode(), active ? 0 : 0xFF) << "section " << row.section;
        reset_game_state();
      }
      for (const auto& row : kSwitchToLinkedTracksCopies) {
        bring_in(kSwitchToLinkedTracksCopies, row, &guest::copy_entry<&SwitchToLinkedTracks>);
        const SongPlayer song = hold_song_for_music_player_0(rdram);
        if (!active)
          music_players(rdram, 0).flags() = MusicPlayer::kMixControl;
        EXPECT_EQ(run_once(row.address), 7) << "section " << row.section;
        EXPECT_EQ(song.track(0).muted(), active ? 1 : 0) << "section " << row.section;
        EXPECT_EQ(song.track(1).muted(), active ? 0 : 1) << "section " << row.section;
        reset_game_state();
      }
    }
  });
}

}  // namespace
}  // namespace music_controls_test
}  // namespace game
