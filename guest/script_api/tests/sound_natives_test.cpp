// The music and sound natives: the values they hand the audio services (recorded at the
// services' addresses), the retry of refused requests, the sound-set selectors, and the
// music events starting and stopping their handler scripts.

#include "script_api/sound_natives.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "data/script_api.h"
#include "script_api_fixture.h"

namespace game::testing {
namespace sound_natives_test {
namespace {

// Addresses written out apart from the code.
constexpr addr_t kStopWithFade = 0x802D5CE0, kStartSong = 0x802D5D4C, kStartRamp = 0x802D5DF4;
constexpr addr_t kControl = 0x802D5F28, kStash = 0x802D5FF8, kStartLoop = 0x802D611C, kStopLoop = 0x802D60E8;
constexpr addr_t kSoundAtVolume = 0x802D617C, kSoundAtPoint = 0x802D61DC, kSoundAtFloatPoint = 0x802D636C;
constexpr addr_t kReleaseLoop = 0x802D62E4, kSetA = 0x802D6314, kSetB = 0x802D6340;
// A script calls kInstall with the address of an event table; kDispatch is the native the watcher
// script runs.
constexpr addr_t kInstall = 0x802D5C70, kDispatch = 0x802D5B10;

namespace svc {
constexpr addr_t music_set_song = 0x8014A918, volume_ramp = 0x8014A964, player_control = 0x8014AA54;
constexpr addr_t push_song = 0x8014ADF8, loop_request = 0x80147368, sound_start_ex = 0x80149AB8;
constexpr addr_t loop_stop = 0x80149A6C, events_fetch = 0x8005608C, events_ack = 0x800560A8;
}  // namespace svc
constexpr addr_t kServices[] = {svc::music_set_song, svc::volume_ramp, svc::player_control, svc::push_song,
                                svc::sound_start_ex, svc::loop_stop,   svc::events_ack};

constexpr addr_t kEventList = 0x80730000, kEventTable = 0x80730100;

std::deque<int32_t>& loop_answers() {
  static std::deque<int32_t> answers;
  return answers;
}
void loop_request_stand_in(uint8_t* rdram, recomp_context* ctx) {
  // Recorded before the answer is chosen, so a refused request counts in calls_to just as an
  // accepted one does.
  record(rdram, ctx, svc::loop_request);
  ctx->r2 = loop_answers().empty() ? 1 : static_cast<uint64_t>(loop_answers().front());
  if (!loop_answers().empty())
    loop_answers().pop_front();
}
std::deque<int32_t>& song_answers() {
  static std::deque<int32_t> answers;
  return answers;
}
void music_set_song_stand_in(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, svc::music_set_song);
  ctx->r2 = song_answers().empty() ? 1 : static_cast<uint64_t>(song_answers().front());
  if (!song_answers().empty())
    song_answers().pop_front();
}
// The ramp's request is accepted.
void volume_ramp_stand_in(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, svc::volume_ramp);
  ctx->r2 = 1;
}
// The events the next fetch hands out. A fetch does not consume them, so a test clears the list
// after the frame that should see them, or the next step gets them again.
std::vector<uint32_t>& pending_events() {
  static std::vector<uint32_t> events;
  return events;
}
void events_fetch_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, svc::events_fetch);
  for (size_t i = 0; i < pending_events().size(); ++i)
    guest::store<uint32_t>(rdram, kEventList + 4 * static_cast<addr_t>(i), pending_events()[i]);
  // The caller passes two addresses to be filled: the first receives the list's address, the
  // second the number of events, which is 0 when none are pending.
  guest::store<uint32_t>(rdram, call.word[0], kEventList);
  guest::store<int32_t>(rdram, call.word[1], static_cast<int32_t>(pending_events().size()));
}

class SoundNativesTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    for (const addr_t service : kServices) {
      saved.push_back(get_function(static_cast<int32_t>(service)));
      recomp::overlays::replace_function(service, recorder_for(service));
    }
    // The stand-ins that answer, each put back when the test ends.
    for (const auto& [service, stand_in] : {std::pair{svc::events_fetch, &events_fetch_stand_in},
                                            {svc::loop_request, &loop_request_stand_in},
                                            {svc::volume_ramp, &volume_ramp_stand_in},
                                            {svc::music_set_song, &music_set_song_stand_in}}) {
      // For music_set_song and volume_ramp the function kept here is the recorder installed by the
      // loop above, not the service itself. That one is in saved.
      answering.push_back({service, get_function(static_cast<int32_t>(service))});
      recomp::overlays::replace_function(service, stand_in);
    }
    // These queues are function statics and outlive the fixture, so anything a previous test left
    // would answer this one.
    loop_answers().clear();
    song_answers().clear();
    pending_events().clear();
  }
  void TearDown() override {
    // Latest first: the ramp's answering stand-in replaced its recorder.
    for (const auto& [service, original] : answering)
      recomp::overlays::replace_function(service, original);
    // Runs after the loop above, so the two services replaced twice end with their own functions
    // rather than with the recorders.
    for (size_t i = 0; i < std::size(kServices); ++i)
      recomp::overlays::replace_function(kServices[i], saved[i]);
    ScriptApiTest::TearDown();
  }
  // recorder takes the address as a template argument, so a run-time address cannot name it
  // directly. The fold compares the address with each entry of kServices and keeps the matching
  // instance; an address outside the list gives null.
  static recomp_func_t* recorder_for(addr_t service) {
    recomp_func_t* out = nullptr;
    [&]<size_t... I>(std::index_sequence<I...>) {
      ((service == kServices[I] ? (out = &recorder<kServices[I]>, 0) : 0), ...);
    }
    (std::make_index_sequence<std::size(kServices)>{});
    return out;
  }
  // Adds a mark after the test's commands: local word 15 becomes 1 once they have all finished,
  // and the long pause keeps the script waiting while its locals are read. One frame has already
  // run on return. The caller must not end the code itself.
  ScriptInstance run(Bytecode& code) {
    code.op(op::ASSIGN, LW(15), 1).op(op::PAUSE_FRAMES, 99).end();
    const ScriptInstance script = start(code);
    frames(1);
    return script;
  }

  std::vector<recomp_func_t*> saved;
  std::vector<std::pair<addr_t, recomp_func_t*>> answering;
};

TEST_F(SoundNativesTest, MusicAndSoundRequestsCarryTheScriptsValues) {
  Bytecode code = bytecode();
  // Several values are wider than the services take, to show where a native narrows its argument
  // and where it passes the whole word on.
  code.op(op::CALL_NATIVE, ADDR(kStopWithFade), 1, 3000)
      .op(op::CALL_NATIVE, ADDR(kStartSong), 0, 17, 2, 70000)
      .op(op::CALL_NATIVE, ADDR(kStartRamp), 1, 18, 3, 2000, 0x10040, 127)
      .op(op::CALL_NATIVE, ADDR(kControl), 0, 55, 0x10002)
      .op(op::CALL_NATIVE, ADDR(kStash), 9, 1)
      .op(op::CALL_NATIVE, ADDR(kSoundAtVolume), 0x2055, 0x1FF)
      .op(op::CALL_NATIVE, ADDR(kSoundAtPoint), 0x378, 0x10003, -5, 6, 7)
      .op(op::ASSIGN, LW(3), 0x999)
      .op(op::CALL_NATIVE, ADDR(kSoundAtFloatPoint), LW(3), 0x10005, FX(1.5), FX(-2.0), FX(3.25))
      .op(op::CALL_NATIVE, ADDR(kReleaseLoop), 0x77)
      .op(op::CALL_NATIVE, ADDR(kSetA), 0x10001)
      .op(op::CALL_NATIVE, ADDR(kSetB), 1);
  run(code);

  const auto songs = calls_to(svc::music_set_song);
  ASSERT_EQ(songs.size(), 2u);
  // A stop goes to the same service as a start, with -1 in the song's place. The script gave 1 and
  // 3000; the 0 and the 8 come from the native.
  EXPECT_EQ(
      (std::array<int32_t, 5>{songs[0].arg(0), songs[0].arg(1), songs[0].arg(2), songs[0].arg(3), songs[0].arg(4)}),
      (std::array<int32_t, 5>{1, -1, 0, 3000, 8}));
  EXPECT_EQ(
      (std::array<int32_t, 5>{songs[1].arg(0), songs[1].arg(1), songs[1].arg(2), songs[1].arg(3), songs[1].arg(4)}),
      (std::array<int32_t, 5>{0, 17, 2, 500, 4464}));  // 70000 as a 16-bit volume
  // 0x10040 arrives as 0x40, its low 16 bits, while the other five values pass unchanged.
  const Recorded ramp = calls_to(svc::volume_ramp).at(0);
  EXPECT_EQ((std::array<int32_t, 6>{ramp.arg(0), ramp.arg(1), ramp.arg(2), ramp.arg(3), ramp.arg(4), ramp.arg(5)}),
            (std::array<int32_t, 6>{1, 18, 3, 2000, 0x40, 127}));
  const Recorded control = calls_to(svc::player_control).at(0);
  EXPECT_EQ((std::array<int32_t, 3>{control.arg(0), control.arg(1), control.arg(2)}),
            (std::array<int32_t, 3>{0, 55, 2}));
  EXPECT_EQ(calls_to(svc::push_song).at(0).arg(0), 9);
  const Recorded ex = calls_to(svc::sound_start_ex).at(0);
  EXPECT_EQ((std::array<int32_t, 4>{ex.arg(0), ex.arg(1), ex.arg(2), ex.arg(3)}),
            (std::array<int32_t, 4>{0x2055, 0xFF, 0, 0}));
  // Both point natives end at this service. The integer form passes 0x10003 whole and converts its
  // coordinates to floats; the float form narrows 0x10005 to 5.
  const auto positional = calls_to(at::sound_play_positional);
  ASSERT_EQ(positional.size(), 2u);
  EXPECT_EQ(positional[0].arg(1), 0x10003);
  EXPECT_EQ((std::array<float, 3>{positional[0].farg(2), positional[0].farg(3), positional[0].farg(4)}),
            (std::array<float, 3>{-5, 6, 7}));
  EXPECT_EQ(positional[1].arg(0), LW(3));  // the word itself, not the variable's value
  EXPECT_EQ(positional[1].arg(1), 5);
  EXPECT_EQ((std::array<float, 3>{positional[1].farg(2), positional[1].farg(3), positional[1].farg(4)}),
            (std::array<float, 3>{1.5f, -2.0f, 3.25f}));
  EXPECT_EQ(calls_to(svc::loop_stop).at(0).arg(0), 0x77);
  EXPECT_EQ(calls_to(svc::loop_stop).at(0).arg(1), 1);  // the sound keeps playing
  EXPECT_EQ(guest::load<int16_t>(rdram, 0x80151340), 1);
  EXPECT_EQ(guest::load<int16_t>(rdram, 0x80151308), 1);
}

TEST_F(SoundNativesTest, ARefusedBackgroundLoopIsAskedAgainAtTheNextStep) {
  // Zero refuses and any other answer here accepts. Frame 1 gets 0, frame 2 gets 0, frame 3 gets 2
  // and goes straight on to the stop, which gets 0, and frame 4 gets 1. That makes five requests
  // in four frames.
  loop_answers() = {0, 0, 2, 0, 1};
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(kStartLoop), 0x1A).op(op::CALL_NATIVE, ADDR(kStopLoop), 900);
  const ScriptInstance script = run(code);
  for (int frame = 2; frame <= 4; ++frame) {
    EXPECT_EQ(script.localWords(15), 0) << frame;
    frames(1);
  }
  EXPECT_EQ(script.localWords(15), 1);
  const auto requests = calls_to(svc::loop_request);
  ASSERT_EQ(requests.size(), 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(requests[i].arg(0), 0x1A);
    EXPECT_EQ(requests[i].arg(1), 250);
  }
  // The stop uses the start's service with -1 as the sound, and its own 900 replaces the 250 that
  // the start supplies.
  EXPECT_EQ(requests[4].arg(0), -1);
  EXPECT_EQ(requests[4].arg(1), 900);
}

TEST_F(SoundNativesTest, ARefusedSongStartOrStopIsAskedAgainAtTheNextStep) {
  // The start is refused once and accepted with 2 in frame 2, where the stop is also asked for the
  // first time. The stop's answers are 0, 0 and 1, so it finishes in frame 4.
  song_answers() = {0, 2, 0, 0, 1};
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(kStartSong), 0, 17, 2, 8).op(op::CALL_NATIVE, ADDR(kStopWithFade), 1, 3000);
  const ScriptInstance script = run(code);
  for (int frame = 2; frame <= 4; ++frame) {
    EXPECT_EQ(script.localWords(15), 0) << frame;
    frames(1);
  }
  EXPECT_EQ(script.localWords(15), 1);
  const auto requests = calls_to(svc::music_set_song);
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[1].arg(1), 17);
  for (int i = 2; i < 5; ++i) {
    EXPECT_EQ(requests[i].arg(0), 1);
    EXPECT_EQ(requests[i].arg(1), -1);
  }
}

TEST_F(SoundNativesTest, MusicEventsStartAndStopTheirHandlers) {
  // Handlers that note they ran in a context word of their own and then wait.
  const addr_t handlers[4] = {
      bytecode(0x1000).op(op::ADD_INT, CW(1), 1).op(op::PAUSE_FRAMES, 99).end().start(),
      bytecode(0x1100).op(op::ADD_INT, CW(2), 1).op(op::PAUSE_FRAMES, 99).end().start(),
      bytecode(0x1200).op(op::ADD_INT, CW(3), 1).op(op::PAUSE_FRAMES, 99).end().start(),
      bytecode(0x1300).op(op::ADD_INT, CW(4), 1).op(op::PAUSE_FRAMES, 99).end().start(),
  };
  // Event 4: index 0 handler 0, index 1 handler 1; the last record (-1): index 2 handler 3.
  const MusicEventRecord first(rdram, kEventTable), last(rdram, kEventTable + 20);
  first.eventId() = 4;
  last.eventId() = -1;
  for (int i = 0; i < 4; ++i) {
    first.handlers(i) = i < 2 ? handlers[i] : 0;
    last.handlers(i) = i == 2 ? handlers[3] : 0;
  }
  // The watcher's code has to be in guest memory before the installed watcher takes its first
  // step. Its single call is enough for the whole test, because the dispatch native keeps being
  // called frame after frame.
  Bytecode(rdram, data::kMusicEventWatcher).op(op::CALL_NATIVE, ADDR(kDispatch)).end();
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(kInstall), ADDR(kEventTable));
  run(code);
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0x802DB7D0), kEventTable);

  frames(1);  // the watcher's first step: no events, still acknowledged
  EXPECT_EQ(calls_to(svc::events_ack).size(), 1u);
  // Two events of id 4: the second stops the first one's script before it starts its own.
  pending_events() = {0x10040000, 0x20040001};
  // The low half of an event word is the handler index, and the id sits above it. The leading 1
  // and 2 do not count toward the id: 0x10040000 is id 4 index 0, and 0x20040001 is id 4 index 1.
  frames(1);
  pending_events().clear();
  const auto script_of = [&](int id) {
    return ScriptInstance(rdram, guest::load<uint32_t>(rdram, 0x802DB7D8 + 4 * id));
  };
  ASSERT_TRUE(script_of(4));
  EXPECT_EQ(script_of(4).firstCommand(), handlers[1]);
  // Script ids are kept in a second table, four bytes per event id, so event 4 is at offset 16. It
  // starts 0x28 bytes after the table of script addresses, which leaves that one room for ids 0 to
  // 9.
  EXPECT_EQ(guest::load<int32_t>(rdram, 0x802DB800 + 16), script_of(4).scriptId());
  frames(1);
  const ScriptInstance any = script_of(4);
  EXPECT_EQ(evt_resolve_int(rdram, any, CW(1)), 0);  // stopped before its first step
  EXPECT_EQ(evt_resolve_int(rdram, any, CW(2)), 1);
  // An id without a record uses the last record; index 0 there is empty, so event 7
  // only records nothing, and index 2 starts handler 3.
  pending_events() = {0x00070000, 0x00070002};
  // This frame dispatches the events; the handler takes its first step in the next one, so its
  // mark is checked after both.
  frames(1);
  pending_events().clear();
  frames(1);
  EXPECT_EQ(script_of(7).firstCommand(), handlers[3]);
  // Context words are shared between scripts, so event 4's script can read the mark left by event
  // 7's handler.
  EXPECT_EQ(evt_resolve_int(rdram, any, CW(4)), 1);
  // One acknowledgement for each of the watcher's five steps since it was installed, including
  // those that found no events.
  EXPECT_GE(calls_to(svc::events_ack).size(), 5u);
}

}  // namespace
}  // namespace sound_natives_test
}  // namespace game::testing
