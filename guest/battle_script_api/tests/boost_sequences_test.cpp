// The boost, hide, charge and heal scenes, run frame by frame from battle scripts on
// actors the tests lay out: every service call is logged with the frame it came in and
// compared with timelines written out from the scenes' phases and countdowns.

#include "battle_script_api/boost_sequences.h"

#include <bit>

#include "battle_script_fixture.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "calls/battle_script_api.h"
#include "calls/script_api.h"
#include "calls/script_interpreter.h"

namespace game::battle_testing {
namespace boost_sequences_test {
namespace {

using testing::LW;

// Arguments are recorded as raw words, so expected floats are written as their bit patterns;
// F(1.0f) is 0x3F800000.
constexpr uint32_t F(float v) { return std::bit_cast<uint32_t>(v); }

// One service call with the frame it came in. Expected timelines use the same type and list just
// as many words as they want compared.
struct Logged {
  int frame;
  addr_t at;
  std::vector<uint32_t> words;  // the leading argument words that matter
};
// Timelines are compared as this text, so the frame, the address and the words all have to be
// printed. The frame comes out in decimal, the rest in hexadecimal, and the stream is set back to
// decimal at the end.
std::ostream& operator<<(std::ostream& os, const Logged& c) {
  os << "frame " << c.frame << " at " << std::hex << c.at << ":";
  for (const uint32_t w : c.words)
    os << " " << w;
  return os << std::dec;
}

struct SceneState {
  int popup_frames = 0;   // calls of the shown test that answer 1
  int handler_calls = 0;  // calls of the live test that answer 1
};
SceneState& scene() {
  static SceneState state;
  return state;
}

// With popup_frames at 2 the answers are 1, 1, 0. Further calls take the count below zero and
// still answer 0. The answer goes back in r2, the return value register.
void popup_shown(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::btl_message_popup_is_shown.address);
  ctx->r2 = scene().popup_frames > 0 ? 1 : 0;
  --scene().popup_frames;
}
// Works like popup_shown, but for the event script: handler_calls positive answers, then 0.
void script_live(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::is_script_id_live.address);
  ctx->r2 = scene().handler_calls > 0 ? 1 : 0;
  --scene().handler_calls;
}
// (x, y in f12 and f14, z and a size in a2 and a3)
template <addr_t Address>
void record_burst(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, Address);
  // The x and y arguments arrive in float registers, so the entry that record() has just added is
  // rewritten to hold them ahead of z and the size.
  recorded().back().word = {F(ctx->f12.fl), F(ctx->f14.fl), static_cast<uint32_t>(ctx->r6),
                            static_cast<uint32_t>(ctx->r7)};
}

constexpr addr_t kPresetUnlessLocked = call::btl_cam_use_preset_unless_locked.address;
constexpr addr_t kPresetMarked = call::btl_cam_use_preset_instant.address;
constexpr addr_t kPitch = call::btl_cam_set_boom_pitch.address;
constexpr addr_t kTarget = call::btl_cam_set_target_actor.address;
constexpr addr_t kLength = call::btl_cam_set_boom_length.address;
constexpr addr_t kMove = call::btl_cam_start_move.address;
constexpr addr_t kClearPreset = call::btl_cam_clear_keep_in_view.address;
constexpr addr_t kEvent = call::send_event_to_actor.address;
constexpr addr_t kPopup = call::btl_open_message_popup_with_value.address;
constexpr addr_t kShown = call::btl_message_popup_is_shown.address;
constexpr addr_t kLive = call::is_script_id_live.address;
constexpr addr_t kInflict = call::inflict_status.address;
constexpr addr_t kShimmer = effects::spawn_radial_shimmer.address;
constexpr addr_t kEffect56 = effects::spawn_effect_56.address;
constexpr addr_t kEffect57 = effects::spawn_effect_57.address;
constexpr addr_t kEffect40 = effects::spawn_effect_40.address;
constexpr addr_t kBurst = call::spawn_stars_shimmer_burst.address;
constexpr addr_t kBurstAlt = call::spawn_stars_shimmer_burst_alt.address;

class BoostSequencesTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    // The static outlives a test, so counts left from an earlier one have to be cleared.
    scene() = SceneState{};
    for (const addr_t at : {kPresetUnlessLocked, kPresetMarked, kPitch, kTarget, kLength, kMove, kClearPreset})
      stand_in(at, recorder(at));
    stand_in(kEvent, record_only<kEvent>);
    stand_in(kPopup, record_only<kPopup>);
    stand_in(kInflict, record_only<kInflict>);
    stand_in(kShimmer, record_only<kShimmer>);
    stand_in(kEffect56, record_only<kEffect56>);
    stand_in(kEffect57, record_only<kEffect57>);
    stand_in(kEffect40, record_only<kEffect40>);
    stand_in(kBurst, record_burst<kBurst>);
    stand_in(kBurstAlt, record_burst<kBurstAlt>);
    stand_in(kShown, popup_shown);
    stand_in(kLive, script_live);
    data::btl_sequence_running(rdram) = 0;
    // Anchor (40, 10, -20) plus offset (2, 4, 6), size 31 x 21: the scene's points are
    // A (42, 14 + a, -4) and B (57, 14 + b, -4).
    actor = add_actor(kOwner);
    actor.position().set(40.0f, 10.0f, -20.0f);
    actor.draw_offset(0) = 2;
    actor.draw_offset(1) = 4;
    actor.draw_offset(2) = 6;
    // Odd sizes make the halving visible: 31 / 2 gives 15, so B's x is 42 + 15 = 57, and 21 / 2
    // gives 10, so A's y is normally 14 + 10 = 24.
    actor.size_x() = 31;
    actor.size_y() = 21;
  }

  // record_only takes its address as a template argument, so an address known only at run time has
  // to be matched to its instance here. One missing from the list would be recorded as
  // kClearPreset, so an address added to the loop in SetUp needs a line here too.
  static recomp_func_t* recorder(addr_t at) {
    if (at == kPresetUnlessLocked) return record_only<kPresetUnlessLocked>;
    if (at == kPresetMarked) return record_only<kPresetMarked>;
    if (at == kPitch) return record_only<kPitch>;
    if (at == kTarget) return record_only<kTarget>;
    if (at == kLength) return record_only<kLength>;
    if (at == kMove) return record_only<kMove>;
    return record_only<kClearPreset>;
  }

  // Runs the scene's script up to `count` frames or until its next command ran; the
  // calls logged with their frames, and the frame the scene finished in (0: not yet).
  int run_scene(ScriptInstance script, int count, std::vector<Logged>* log,
                std::vector<int>* running = nullptr) {
    for (int frame = 1; frame <= count; ++frame) {
      // Entries past this count were added during the coming frame, which is how a call gets its
      // frame number.
      const size_t before = recorded().size();
      frames(1);
      for (size_t i = before; i < recorded().size(); ++i) {
        const Recorded& c = recorded()[i];
        log->push_back({frame, c.address, std::vector<uint32_t>(c.word.begin(), c.word.end())});
      }
      // Sampled after the frame and before the early return, so the list also covers the frame in
      // which the scene finishes.
      if (running)
        running->push_back(data::btl_sequence_running(rdram));
      if (script.localWords(kAfterCall) == 1)
        return frame;
    }
    return 0;
  }

  // The log with each call cut to the length of its expected words, for comparison.
  static std::vector<std::string> shown(const std::vector<Logged>& log, const std::vector<Logged>& expected) {
    std::vector<std::string> out;
    for (size_t i = 0; i < log.size(); ++i) {
      Logged c = log[i];
      // Cuts a call to the number of words its expected entry at the same position gives. If the
      // address there differs, or the log is longer than expected, one word is kept, enough to
      // make the failure readable.
      const size_t n = i < expected.size() && expected[i].at == c.at ? expected[i].words.size() : 1;
      // Taking the smaller length keeps resize from padding a short call with zeros that were
      // never passed.
      c.words.resize(std::min(n, c.words.size()));
      std::ostringstream os;
      os << c;
      out.push_back(os.str());
    }
    return out;
  }
  // Prints the expected side uncut, in the same format, so the two lists can be compared line by
  // line.
  static std::vector<std::string> shown(const std::vector<Logged>& expected) {
    std::vector<std::string> out;
    for (const Logged& c : expected) {
      std::ostringstream os;
      os << c;
      out.push_back(os.str());
    }
    return out;
  }

  // Starts as a null record because the test object is built before the guest memory; SetUp puts
  // the real actor here.
  BattleActor actor{nullptr, 0};
};

TEST_F(BoostSequencesTest, AttackBoostRunsItsPhasesOnTheirFramesAndWaitsForThePopup) {
  // Two below the limit of 20, so an amount of 5 has to be cut off.
  actor.attack_bonus() = 18;
  // The popup is reported as shown in frames 54 and 55 and as closed in frame 56, which gives the
  // three kShown entries in the timeline.
  scene().popup_frames = 2;
  const ScriptInstance script = call_script(call::BoostAttack.address, {-127, 5});
  std::vector<Logged> log;
  std::vector<int> running;
  const int done = run_scene(script, 100, &log, &running);
  // Points A (42, 24, -4) and B (57, 35, -4), worked out from the actor's position, offsets and
  // sizes in SetUp.
  const uint32_t a_x = F(42.0f), a_y = F(24.0f), z = F(-4.0f), b_x = F(57.0f), b_y = F(35.0f);
  // Set-up falls in frame 1, the first effect in frame 6, the result in frame 37 and the popup in
  // frame 53. Polling starts one frame later, and the camera changes in the frame that finds the
  // popup closed.
  const std::vector<Logged> expected = {
      {1, kPresetUnlessLocked, {8}},
      {1, kPitch, {12}},
      {1, kTarget, {static_cast<uint32_t>(kOwner)}},
      {1, kLength, {250}},
      {1, kMove, {10}},
      {1, kClearPreset, {}},
      {6, kShimmer, {2, a_x, a_y, z, F(1.0f), 30}},
      {6, kPresetMarked, {19}},
      {37, kEvent, {actor.address(), 63}},
      {37, kPresetUnlessLocked, {2}},
      {37, kMove, {15}},
      {37, kEffect56, {4, b_x, b_y, z, F(1.0f), 60}},
      {53, kPopup, {29, 60, 5}},
      {54, kShown, {}},
      {55, kShown, {}},
      {56, kShown, {}},
      {56, kPresetUnlessLocked, {2}},
  };
  EXPECT_EQ(shown(log, expected), shown(expected));
  // No event-handler script: the scene ends ten calls after the popup closed.
  EXPECT_EQ(done, 67);
  // 18 + 5 = 23 is held at 20, although the popup still carries the full 5.
  EXPECT_EQ(actor.attack_bonus(), 20);
  EXPECT_EQ(actor.boost_mark(), 1);
  EXPECT_EQ(actor.defence_bonus(), 0);
  // One sample for each of the 67 frames. The running byte is 1 in the first 66 and is cleared in
  // the frame that finishes the scene.
  ASSERT_EQ(running.size(), 67u);
  EXPECT_EQ(std::count(running.begin(), running.end(), 1), 66) << "set from the set-up to the last call";
  EXPECT_EQ(running.back(), 0);
}

TEST_F(BoostSequencesTest, TheSceneWaitsForALiveEventScriptAndAwaitingSeesTheRunningByte) {
  // With a script and an id in slot 2, the scene polls that id before it ends. The 77 is checked
  // in the logged calls below.
  actor.script(2) = 0x80123450;
  actor.script_id(2) = 77;
  scene().handler_calls = 3;
  // Started before any scene exists, so it finds the running byte clear and must not wait.
  const ScriptInstance waiter = call_script(call::AwaitActorSequences.address, {}, kOwner, 0x400);
  frames(1);
  EXPECT_EQ(waiter.localWords(kAfterCall), 1) << "no scene: done at once";
  const ScriptInstance script = call_script(call::BoostDefense.address, {-127, 3});
  // Started after the scene, since it has to find the running byte already set; otherwise it would
  // finish at once like the first waiter. The separate offsets keep the three scripts' bytecode
  // apart.
  const ScriptInstance second = call_script(call::AwaitActorSequences.address, {}, kOwner, 0x800);
  std::vector<Logged> log;
  // The popup closes on the first test (frame 54), ten calls follow (55 to 64), then the
  // handler script is live on three tests (65 to 67).
  EXPECT_EQ(run_scene(script, 67, &log), 0);
  EXPECT_EQ(second.localWords(kAfterCall), 0);
  EXPECT_EQ(data::btl_sequence_running(rdram), 1);
  // Frame 68: the fourth live test answers 0 and the scene ends. This frame runs outside
  // run_scene, so the log holds three live tests while the recorder holds four.
  frames(1);
  EXPECT_EQ(script.localWords(kAfterCall), 1);
  EXPECT_EQ(data::btl_sequence_running(rdram), 0);
  std::vector<int> live_frames;
  for (const Logged& c : log) {
    if (c.at == kLive) {
      live_frames.push_back(c.frame);
      EXPECT_EQ(static_cast<int32_t>(c.words[0]), 77);
    }
  }
  EXPECT_EQ(live_frames, (std::vector<int>{65, 66, 67}));
  EXPECT_EQ(calls_to(kLive).size(), 4u);
  EXPECT_EQ(actor.defence_bonus(), 3);
  // The waiter gets another frame to notice the cleared byte. It is not checked in the frame the
  // scene ends, so the test leaves open whether it could finish there already.
  frames(1);
  EXPECT_EQ(second.localWords(kAfterCall), 1);
}

TEST_F(BoostSequencesTest, EachMemberPlaysItsOwnEffectsResultAndMessage) {
  const uint32_t z = F(-4.0f);
  // One row for each scene variant. The actor's word in event and status calls is written as 0,
  // because the loop blanks it in the log and checks the real address separately. With kUpsideDown
  // the points lie below the anchor: A's y is 14 - 10 = 4 and B's is 14 - 21 = -7.
  const struct {
    const char* name;
    addr_t native;
    std::vector<int32_t> args;
    uint32_t flags;
    std::vector<Logged> first;   // the calls of the first effect (frame 6)
    std::vector<Logged> result;  // the calls of the result (frame 37)
    uint32_t message;
  } cases[] = {
      {"defense",
       call::BoostDefense.address,
       {-127, 5},
       0,
       {{6, kShimmer, {2, F(42.0f), F(24.0f), z, F(1.0f), 30}}, {6, kPresetMarked, {19}}},
       {{37, kEvent, {0, 63}}, {37, kPresetUnlessLocked, {2}}, {37, kMove, {15}},
        {37, kEffect56, {10, F(57.0f), F(35.0f), z, F(1.0f), 60}}},
       30},
      {"vanish below",
       call::VanishActor.address,
       {-127, 2},
       BattleActor::kUpsideDown,
       {{6, kShimmer, {3, F(42.0f), F(4.0f), z, F(1.0f), 30}}, {6, kPresetMarked, {19}}},
       {{37, kEvent, {0, 63}}, {37, kPresetUnlessLocked, {2}}, {37, kMove, {15}}, {37, kInflict, {0, 14, 2}}},
       33},
      {"electrify tall",
       call::ElectrifyActor.address,
       {-127, 4},
       BattleActor::kHalfHeightAnchors,
       {{6, kEffect57, {8, F(42.0f), F(35.0f), z, F(1.0f), 30}}, {6, kPresetMarked, {19}}},
       {{37, kEvent, {0, 63}}, {37, kPresetUnlessLocked, {2}}, {37, kMove, {15}}, {37, kInflict, {0, 11, 4}}},
       34},
      {"heal, variant 0",
       call::HealActor.address,
       {-127, 10, 0},
       0,
       {{6, kEvent, {0, 63}}, {6, kEffect40, {0, F(57.0f), F(35.0f), z, 10}}, {6, kBurst, {F(42.0f), F(24.0f), z, 10}}},
       {{37, kPresetUnlessLocked, {2}}, {37, kMove, {15}}, {37, kBurstAlt, {F(42.0f), F(24.0f), z, 10}}},
       31},
      {"heal, variant 1, below and tall",
       call::HealActor.address,
       {-127, 10, 1},
       BattleActor::kUpsideDown | BattleActor::kHalfHeightAnchors,
       {{6, kEvent, {0, 63}}, {6, kEffect40, {0, F(57.0f), F(-7.0f), z, 10}}, {6, kBurst, {F(42.0f), F(4.0f), z, 10}}},
       {{37, kPresetUnlessLocked, {2}}, {37, kMove, {15}}, {37, kBurstAlt, {F(42.0f), F(4.0f), z, 10}}},
       32},
  };
  // Moves on by 0x100 for each case, because the scripts of earlier cases are still paused on
  // their bytecode and must not be overwritten.
  uint32_t at = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaves just this case's calls for the checks through calls_to at the end of the loop.
    recorded().clear();
    actor.flags() = c.flags;
    // Far enough below the maximum for a heal of 10 to show in full: 30 becomes 40, while the
    // other scenes must leave 30.
    actor.hp() = 30;
    actor.max_hp() = 50;
    const ScriptInstance script = call_script(c.native, c.args, kOwner, at += 0x100);
    std::vector<Logged> log;
    // No popup frames are set, so the first poll in frame 54 already finds it closed. Ten calls
    // follow in frames 55 to 64 and the scene ends in 65.
    ASSERT_EQ(run_scene(script, 100, &log), 65);
    std::vector<Logged> first, result;
    std::vector<int32_t> camera_at_set_up, popups, after_popup;
    for (Logged& l : log) {
      // Done before the call is copied into a list, so that the blanked word matches the tables.
      if (l.at == kEvent || l.at == kInflict)
        l.words[0] = 0;  // the actor is checked below
      // Camera calls are noted by address, but pitch calls as 1000 plus the pitch, so that the
      // value is checked too: 1012 is a pitch of 12. Guest addresses are negative as signed words
      // and cannot be mistaken for these.
      if (l.frame == 1)
        camera_at_set_up.push_back(static_cast<int32_t>(l.at == kPitch ? 1000 + l.words[0] : l.at));
      if (l.frame == 6)
        first.push_back(l);
      if (l.frame == 37)
        result.push_back(l);
      if (l.at == kPopup)
        popups.push_back(static_cast<int32_t>(l.words[0]));
      // Collects what the scene does on finding the popup closed, leaving out the poll itself.
      if (l.frame == 54 && l.at != kShown)
        after_popup.push_back(static_cast<int32_t>(l.at));
    }
    EXPECT_EQ(shown(first, c.first), shown(c.first));
    EXPECT_EQ(shown(result, c.result), shown(c.result));
    EXPECT_EQ(popups, std::vector<int32_t>{static_cast<int32_t>(c.message)});
    const bool heal = c.native == call::HealActor.address;
    // The camera calls of frame 1 in order. Healing skips the boom length, and an upside-down
    // actor adds a final pitch of 0 in the scenes other than healing.
    std::vector<int32_t> camera{static_cast<int32_t>(kPresetUnlessLocked), 1012, static_cast<int32_t>(kTarget)};
    if (!heal)
      camera.push_back(static_cast<int32_t>(kLength));
    camera.push_back(static_cast<int32_t>(kMove));
    camera.push_back(static_cast<int32_t>(kClearPreset));
    if (!heal && (c.flags & BattleActor::kUpsideDown) != 0)
      camera.push_back(1000);
    EXPECT_EQ(camera_at_set_up, camera);
    // The other scenes use a camera preset once more when the popup closes; healing makes no
    // further call in that frame.
    EXPECT_EQ(after_popup, heal ? std::vector<int32_t>{} : std::vector<int32_t>{static_cast<int32_t>(kPresetUnlessLocked)});
    EXPECT_EQ(actor.hp(), heal ? 40 : 30);
    // Makes up for the blanked words: all event and status calls of this case must name the
    // scene's actor.
    for (const addr_t with_actor : {kEvent, kInflict})
      for (const Recorded& e : calls_to(with_actor))
        EXPECT_EQ(e.word[0], actor.address());
    EXPECT_EQ(static_cast<int32_t>(data::btl_heal_variant(rdram)), heal ? c.args[2] : 0);
    // The variant stays set after a heal, so it is cleared here for a later case that expects 0.
    data::btl_heal_variant(rdram) = 0;
  }
}

TEST_F(BoostSequencesTest, BonusesAndHealingHoldAtTheirLimitsAndWrapAsBytes) {
  // Two rules show here: 18 + 5 = 23 is held at 20, but 120 + 10 = 130 wraps to -126 as a signed
  // byte before the limit is applied and so passes under it. Negative results such as 3 - 5 = -2
  // are kept.
  const struct {
    addr_t native;
    int8_t before;
    int32_t amount;
    int8_t after;
  } bonuses[] = {
      {call::BoostAttack.address, 18, 5, 20},  {call::BoostAttack.address, 0, 1, 1},
      {call::BoostAttack.address, 3, -5, -2},  {call::BoostAttack.address, 120, 10, -126},
      {call::BoostDefense.address, 19, 2, 20}, {call::BoostDefense.address, -4, 3, -1},
  };
  uint32_t at = 0;
  for (const auto& b : bonuses) {
    SCOPED_TRACE(b.amount);
    actor.attack_bonus() = b.before;
    // Both bonuses start equal, so the check below can tell that the one not being boosted stayed
    // as it was.
    actor.defence_bonus() = b.before;
    const ScriptInstance script = call_script(b.native, {-127, b.amount}, kOwner, at += 0x100);
    // Frame 37 is where the result is applied. Stopping there saves the rest of the scene, which
    // is why the script must not have gone on yet.
    frames(37);
    const bool attack = b.native == call::BoostAttack.address;
    EXPECT_EQ(attack ? actor.attack_bonus() : actor.defence_bonus(), b.after);
    EXPECT_EQ(attack ? actor.defence_bonus() : actor.attack_bonus(), b.before);
    EXPECT_EQ(script.localWords(kAfterCall), 0);
  }
  // Healing follows the same pattern with the actor's maximum as the limit: 45 + 10 is held at 50,
  // while 120 + 10 wraps to -126, which is below 127 and is kept.
  const struct {
    int8_t hp, max_hp;
    int32_t amount;
    int8_t after;
  } heals[] = {{45, 50, 10, 50}, {30, 50, 10, 40}, {50, 50, 0, 50}, {120, 127, 10, -126}};
  for (const auto& h : heals) {
    SCOPED_TRACE(h.hp);
    actor.hp() = h.hp;
    actor.max_hp() = h.max_hp;
    // The offset carries on from the bonus cases, whose scripts are still in use.
    call_script(call::HealActor.address, {-127, h.amount, 0}, kOwner, at += 0x100);
    frames(37);
    EXPECT_EQ(actor.hp(), h.after);
  }
}

TEST_F(BoostSequencesTest, ASceneOnNoActorEndsAtOnceWithoutMarkingItselfRunning) {
  // The test puts no actor in enemy slot 9. The command must then finish in its first frame,
  // before any camera, effect or popup call and without touching the running byte, so scripts
  // awaiting sequences are not held up.
  const ScriptInstance script = call_script(call::BoostAttack.address, {actor_id::enemy(9), 2});
  frames(1);
  EXPECT_EQ(script.localWords(kAfterCall), 1);
  EXPECT_EQ(data::btl_sequence_running(rdram), 0);
  EXPECT_TRUE(recorded().empty());
}

}  // namespace
}  // namespace boost_sequences_test
}  // namespace game::battle_testing
