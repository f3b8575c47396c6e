// Single-call script functions: every placement run by a script through the lookup with
// its section resident, each making its one call (seen by a stand-in at the callee's
// address, with the arguments it passes) and letting the script go on at once.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "audio_engine/music_control.h"
#include "calls/audio_engine.h"
#include "calls/player_data.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/status_bar.h"
#include "guest/testing/copy_sections.h"
#include "held_song_fixture.h"
#include "platform/testing/child_process.h"
#include "player_data/partner_state.h"
#include "room_shared_9/single_calls.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace single_calls_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

struct Call {
  int callee;
  int32_t a0, a1;
  bool operator==(const Call&) const = default;
};
std::vector<Call> calls;

// The stand-in for callee I: logs the call and gives a result the caller must not act on.
template <int I>
void stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back({I, static_cast<int32_t>(ctx->r4), static_cast<int32_t>(ctx->r5)});
  ctx->r2 = 11;
}

class SingleCalls : public ScriptTest {
 protected:
  // Runs the copy from a script that sets local word 1 once the call is done.
  int32_t run(Rows rows, const guest::CopyRow<guest::NoCopyValues>& row, recomp_func_t* entry) {
    const auto sections = guest::testing::bind_copy_sections(rows);
    EXPECT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
    const ScriptInstance script = start(
        bytecode().op(op::CALL_NATIVE, ADDR(row.address)).op(op::ASSIGN, LW(1), 7).op(op::PAUSE_FRAMES, 100).end());
    frames(1);
    return script.localWords(1);
  }
};

TEST_F(SingleCalls, EveryCopyMakesItsOneCallAndGoesOn) {
  EXPECT_CHILD_OK([&] {
    struct Family {
      const char* name;
      Rows rows;
      recomp_func_t* entry;
      addr_t callee;
      recomp_func_t* stand_in;
      int32_t a0, a1;  // the arguments passed, where the callee takes them
    };
    const Family families[] = {
        {"CloseCoinCounterNow", kCloseCoinCounterNowCopies, &guest::copy_entry<&CloseCoinCounterNow>,
         call::coin_counter_close_now.address, &stand_in<0>, -1, -1},
        {"SyncStatusBarValues", kSyncStatusBarValuesCopies, &guest::copy_entry<&SyncStatusBarValues>,
         call::status_bar_sync_values.address, &stand_in<1>, -1, -1},
        {"ResetPartnerFollowParam", kResetPartnerFollowParamCopies, &guest::copy_entry<&ResetPartnerFollowParam>,
         call::partner_reset_follow_param.address, &stand_in<2>, -1, -1},
        {"HideStatusBar", kHideStatusBarCopies, &guest::copy_entry<&HideStatusBar>, call::status_bar_hide.address,
         &stand_in<3>, -1, -1},
        {"UnpinStatusBar", kUnpinStatusBarCopies, &guest::copy_entry<&UnpinStatusBar>, call::status_bar_unpin.address,
         &stand_in<4>, -1, -1},
        {"ResumeStatusBar", kResumeStatusBarCopies, &guest::copy_entry<&ResumeStatusBar>,
         call::status_bar_resume.address, &stand_in<5>, -1, -1},
        {"StopStatusBarBlinkB", kStopStatusBarBlinkBCopies, &guest::copy_entry<&StopStatusBarBlinkB>,
         call::status_bar_blink_b_stop.address, &stand_in<6>, -1, -1},
        {"UseMusicTrackVolumes0", kUseMusicTrackVolumes0Copies, &guest::copy_entry<&UseMusicTrackVolumes0>,
         call::music_player_use_track_volumes.address, &stand_in<7>, 0, 0},
        {"AddStarPowerBar", kAddStarPowerBarCopies, &guest::copy_entry<&AddStarPowerBar>,
         call::player_star_power_bar_add.address, &stand_in<8>, -1, -1},
        {"PinStatusBar", kPinStatusBarCopies, &guest::copy_entry<&PinStatusBar>, call::status_bar_pin.address,
         &stand_in<9>, -1, -1},
        {"SuspendStatusBar", kSuspendStatusBarCopies, &guest::copy_entry<&SuspendStatusBar>,
         call::status_bar_suspend.address, &stand_in<10>, -1, -1},
        {"SetPartnerFollowMode40", kSetPartnerFollowMode40Copies, &guest::copy_entry<&SetPartnerFollowMode40>,
         call::partner_set_follow_mode_40.address, &stand_in<11>, -1, -1},
        {"ResumePartnerActionScript", kResumePartnerActionScriptCopies, &guest::copy_entry<&ResumePartnerActionScript>,
         call::partner_resume_script.address, &stand_in<12>, -1, -1},
        {"StartStatusBarBlinkB", kStartStatusBarBlinkBCopies, &guest::copy_entry<&StartStatusBarBlinkB>,
         call::status_bar_blink_gauge_start.address, &stand_in<13>, -1, -1},
    };
    for (const Family& f : families)
      recomp::overlays::replace_function(f.callee, f.stand_in);
    int index = 0;
    for (const Family& f : families) {
      for (const auto& row : f.rows) {
        const std::string where = std::string(f.name) + " in section " + std::to_string(row.section);
        calls.clear();
        EXPECT_EQ(run(f.rows, row, f.entry), 7) << where;
        ASSERT_EQ(calls.size(), 1u) << where;
        EXPECT_EQ(calls[0].callee, index) << where;
        if (f.a0 >= 0) {
          EXPECT_EQ(calls[0], (Call{index, f.a0, f.a1})) << where;
        }
        reset_game_state();
      }
      ++index;
    }
  });
}

// Where the callee has its body: unpinning clears the status bar's stay flag (a second
// call keeps it clear), and a bar added is a full one.
TEST_F(SingleCalls, CalleesWithTheirBodiesAct) {
  EXPECT_CHILD_OK([&] {
    for (const auto& row : kAddStarPowerBarCopies) {
      player_stats(rdram).star_power_bars() = 2;
      player_stats(rdram).star_power() = 10;
      EXPECT_EQ(run(kAddStarPowerBarCopies, row, &guest::copy_entry<&AddStarPowerBar>), 7);
      EXPECT_EQ(player_stats(rdram).star_power_bars(), 3);
      EXPECT_EQ(player_stats(rdram).star_power(), 768);
      reset_game_state();
    }
    // The star-power display blinks; with no partner out the resume does nothing.
    for (const auto& row : kStartStatusBarBlinkBCopies) {
      status_bar(rdram).star_power_blink_on() = 0;
      EXPECT_EQ(run(kStartStatusBarBlinkBCopies, row, &guest::copy_entry<&StartStatusBarBlinkB>), 7);
      EXPECT_EQ(status_bar(rdram).star_power_blink_on(), 1);
      reset_game_state();
    }
    for (const auto& row : kResumePartnerActionScriptCopies) {
      data::partner_current(rdram) = 0;
      EXPECT_EQ(run(kResumePartnerActionScriptCopies, row, &guest::copy_entry<&ResumePartnerActionScript>), 7);
      reset_game_state();
    }
    for (const auto& row : kUnpinStatusBarCopies) {
      status_bar(rdram).pinned() = 1;
      EXPECT_EQ(run(kUnpinStatusBarCopies, row, &guest::copy_entry<&UnpinStatusBar>), 7);
      EXPECT_EQ(status_bar(rdram).pinned(), 0);
      reset_game_state();
      EXPECT_EQ(run(kUnpinStatusBarCopies, row, &guest::copy_entry<&UnpinStatusBar>), 7);
      EXPECT_EQ(status_bar(rdram).pinned(), 0);
    }
  });
}

// The waits hold their script on the call while their query answers non-zero: a script
// that sets local word 1 after the call shows the frame it went on in.
TEST_F(SingleCalls, WaitsGoOnOnlyOnceTheirQueryAnswersZero) {
  EXPECT_CHILD_OK([&] {
    struct Frame {
      uint32_t player_flags;
      int8_t partner;
      uint8_t ability_in_use;
      bool goes_on;
      const char* why;
    };
    // The room's own query beside the wait: the player's flag 0x20, or partner 1 or 7
    // using its ability.
    const Frame frames_of_the_wait[] = {
        {0x20, 0, 0, false, "flag 0x20 set"},
        {0x20, 0, 0, false, "flag 0x20 still set"},
        {0x21, 2, 1, false, "flag 0x20 among others"},
        {0x00, 1, 1, false, "partner 1 using its ability"},
        {0x00, 7, 1, false, "partner 7 using its ability"},
        {0x00, 1, 0, true, "partner 1 without its ability"},
    };
    const Frame at_once[] = {{0x00, 2, 1, true, "another partner's ability does not hold it"}};
    for (const auto& row : kAwaitPlayerFlag20AndAbilityOffCopies) {
      for (const auto& frames_run : {std::span<const Frame>(frames_of_the_wait), std::span<const Frame>(at_once)}) {
        const auto sections = guest::testing::bind_copy_sections(Rows(kAwaitPlayerFlag20AndAbilityOffCopies));
        ASSERT_TRUE(guest::testing::expect_copy_entry(&guest::copy_entry<&AwaitPlayerFlag20AndAbilityOff>, row,
                                                      sections));
        player_record_ptr.pointer(rdram) = player_record.address;
        const ScriptInstance script = start(bytecode()
                                                .op(op::CALL_NATIVE, ADDR(row.address))
                                                .op(op::ASSIGN, LW(1), 7)
                                                .op(op::PAUSE_FRAMES, 100)
                                                .end());
        for (const Frame& f : frames_run) {
          player_record(rdram).flags() = f.player_flags;
          player_stats(rdram).current_partner() = f.partner;
          partner_action(rdram).partner_ability_active() = f.ability_in_use;
          frames(1);
          EXPECT_EQ(script.localWords(1), f.goes_on ? 7 : 0) << "section " << row.section << ": " << f.why;
        }
        reset_game_state();
      }
    }
    // Music: with no player active the wait ends at once; while player 0 is active its
    // song (none: song 0) still counts as current for the engine, so the wait holds.
    for (const auto& row : kAwaitMusicSilenceCopies) {
      const auto sections = guest::testing::bind_copy_sections(Rows(kAwaitMusicSilenceCopies));
      ASSERT_TRUE(guest::testing::expect_copy_entry(&guest::copy_entry<&AwaitMusicSilence>, row, sections));
      for (const uint16_t flags : {uint16_t{0}, uint16_t{MusicPlayer::kPlaying}}) {
        music_players(rdram, 0).flags() = flags;
        music_players(rdram, 0).handle() = 0;
        music_players(rdram, 1).flags() = 0;
        const ScriptInstance script = start(bytecode()
                                                .op(op::CALL_NATIVE, ADDR(row.address))
                                                .op(op::ASSIGN, LW(1), 7)
                                                .op(op::PAUSE_FRAMES, 100)
                                                .end());
        frames(2);
        EXPECT_EQ(script.localWords(1), flags == 0 ? 7 : 0) << "section " << row.section << " flags " << flags;
        reset_game_state();
      }
    }
  });
}

// The music player's track operations are called directly: on the song that music player
// 0 plays they queue track-volume set 0 muted, or switch from the linked tracks back to the
// main ones; with the player not active they change nothing.
TEST_F(SingleCalls, TrackOperationsReachTheSongOfMusicPlayer0) {
  EXPECT_CHILD_OK([&] {
    const uint32_t set_0 = snd_song_get_track_volumes_set_000312B4(rdram, 0);
    for (const bool active : {true, false}) {
      for (const auto& row : kSilenceMusicTrackSet0Copies) {
        const SongPlayer song = hold_song_for_music_player_0(rdram);
        if (!active)
          music_players(rdram, 0).flags() = MusicPlayer::kMixControl;
        EXPECT_EQ(run(kSilenceMusicTrackSet0Copies, row, &guest::copy_entry<&SilenceMusicTrackSet0>), 7);
        EXPECT_EQ(song.pending_track_levels(), active ? set_0 : 0u) << "section " << row.section;
        EXPECT_EQ(song.track_level_mode(), active ? 0 : 0xFF) << "section " << row.section;
        reset_game_state();
      }
      for (const auto& row : kUseMainMusicTracksCopies) {
        const SongPlayer song = hold_song_for_music_player_0(rdram);
        // The linked track sounds, the main one is silent.
        song.track(1).muted() = 0;
        song.track(0).muted() = 1;
        if (!active)
          music_players(rdram, 0).flags() = MusicPlayer::kMixControl;
        EXPECT_EQ(run(kUseMainMusicTracksCopies, row, &guest::copy_entry<&UseMainMusicTracks>), 7);
        EXPECT_EQ(song.track(0).muted(), active ? 0 : 1) << "section " << row.section;
        EXPECT_EQ(song.track(1).muted(), active ? 1 : 0) << "section " << row.section;
        reset_game_state();
      }
    }
  });
}

}  // namespace
}  // namespace single_calls_test
}  // namespace game
