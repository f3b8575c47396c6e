// The star beam's presentation: both copies registered at their address in their
// overlay's section and run through the lookup with the section brought in, frame by
// frame to the end of each of its two endings; the effects, sounds, camera, script
// launch, random draw and actor lookups recording stand-ins. Calls per phase, bursts,
// fades and points are worked out by hand from the sequence's rules in the comments.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "battle_shared_2/star_beam_sequence.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "data/battle_shared_2.h"
#include "effect_overlays/orbiting_figures.h"
#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "guest/resident_sections.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"

namespace game {
namespace star_beam_sequence_test {
namespace {

using guest::addr_t;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kPlayer = 0x80381000, kTarget = 0x80382000,
                 kPart = 0x80383000, kEffect = 0x80384000, kEffectData = 0x80384100, kFinale = 0x80385000;
// The one id actor_stand_in resolves. The lost-target test switches the player to 0x205, which it
// answers with 0.
constexpr int16_t kTargetId = 0x200;

std::vector<std::string> calls;
int32_t bursts = 0, beam0_bursts = 0;
// Checks the arguments that are the same for every burst and leaves y and z unchecked; x serves
// only to tell beam 0's bursts from the others.
void burst_stand_in(guest::Rdram, int32_t kind, float x, float, float, float w, float h, float s, int32_t n,
                    int32_t d) {
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(w, 20.0f);
  EXPECT_EQ(h, 20.0f);
  EXPECT_EQ(s, 1.0f);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(d, 20);
  ++bursts;
  beam0_bursts += x == -777.0f ? 1 : 0;  // beam 0's point A is laid at x -777
}
// Points the effect at kEffectData, the block beams() views, so values laid out before the spawn
// are the ones the sequence finds. std::to_string prints floats with six decimals, hence
// "60.000000" in the expected logs.
addr_t beam_stand_in(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration) {
  calls.push_back("beam " + std::to_string(kind) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                  std::to_string(z) + " " + std::to_string(scale) + " " + std::to_string(duration));
  EffectObject(rdram, kEffect).data() = kEffectData;
  return kEffect;
}
// The number is logged as signed, so an id with the top bit set, such as 0x80000069, appears
// negative; the expected strings make the same int32_t cast.
void sound_stand_in(guest::Rdram, int32_t sound) { calls.push_back("sound " + std::to_string(sound)); }
void loop_stop_stand_in(guest::Rdram, int32_t sound, int32_t mode) {
  calls.push_back("release " + std::to_string(sound) + " " + std::to_string(mode));
}
void preset_stand_in(guest::Rdram, int32_t preset) { calls.push_back("preset " + std::to_string(preset)); }
void move_stand_in(guest::Rdram, int32_t frames) { calls.push_back("move " + std::to_string(frames)); }
// A fixed draw keeps the call counts and positions the same from run to run.
int32_t random_stand_in(guest::Rdram, int32_t) { return 0; }
float distance_stand_in(guest::Rdram, float x1, float z1, float x2, float z2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (z2 - z1) * (z2 - z1));
}
// Takes the id from the low 16 bits of the argument register, signed. The int32_t cast makes the
// address sign-extend into the result register, as a 32-bit address does on this processor.
void actor_stand_in(uint8_t*, recomp_context* ctx) {
  ctx->r2 = static_cast<int32_t>(static_cast<int16_t>(ctx->r4) == kTargetId ? kTarget : 0);
}
// Answers with the same part whatever actor or index is asked for, so the flags lay_out gives that
// part decide whether the beams may be recalled.
void part_stand_in(uint8_t*, recomp_context* ctx) { ctx->r2 = static_cast<int32_t>(kPart); }
// Returns kFinale as the launched script, so the local words the sequence writes into it can be
// read back after the run.
void launch_stand_in(uint8_t*, recomp_context* ctx) {
  calls.push_back("launch " + std::to_string(static_cast<int32_t>(ctx->r4)) + " " +
                  std::to_string(static_cast<int32_t>(ctx->r5)) + " " + std::to_string(static_cast<int32_t>(ctx->r6)));
  ctx->r2 = static_cast<int32_t>(kFinale);
}

// Each overlay's own tables by name; the copy's record carries the same addresses.
struct Tables {
  guest::GlobalArray<int32_t, 8> descent, ascent;
  // Guest addresses, not arrays: home is the first of eight points of three floats, 12 bytes
  // apart, and finale is the script passed to the launch.
  addr_t home, finale;
};
// Keyed by overlay section. The tests look rows up with at(), which throws for a section not
// listed, so a further copy needs an entry here.
const std::map<size_t, Tables> kTables = {
    {301,
     {data::star_beam_descent_phases, data::star_beam_ascent_phases, data::star_beam_home_points,
      data::star_beam_finale_script}},
    {302,
     {data::quenby_beam_descent_phases, data::quenby_beam_ascent_phases, data::quenby_beam_home_points,
      data::quenby_beam_finale_script}},
};

// Each test binds the copies' sections, calls lay_out, then drives the sequence with run, or with
// run_to and go_on_to to stop at a phase. The phase is read from the script's scratch word 0.
class StarBeamSequence : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection3);  // the argument decoding
    recomp::overlays::replace_function(effects::spawn_effect_72.address, &guest::entry<&burst_stand_in>);
    recomp::overlays::replace_function(effects::spawn_effect_78.address, &guest::entry<&beam_stand_in>);
    recomp::overlays::replace_function(call::sound_start.address, &guest::entry<&sound_stand_in>);
    recomp::overlays::replace_function(call::sound_loop_stop.address, &guest::entry<&loop_stop_stand_in>);
    recomp::overlays::replace_function(call::btl_cam_use_preset_unless_locked.address, &guest::entry<&preset_stand_in>);
    recomp::overlays::replace_function(call::btl_cam_start_move.address, &guest::entry<&move_stand_in>);
    recomp::overlays::replace_function(call::random_number.address, &guest::entry<&random_stand_in>);
    recomp::overlays::replace_function(call::planar_distance.address, &guest::entry<&distance_stand_in>);
    recomp::overlays::replace_function(call::actor_from_id.address, actor_stand_in);
    recomp::overlays::replace_function(call::actor_part_by_index.address, part_stand_in);
    recomp::overlays::replace_function(call::launch_script.address, launch_stand_in);
  }
  ScriptInstance script() { return ScriptInstance(rdram, kScript); }
  BattleActor player() { return BattleActor(rdram, kPlayer); }
  Effect78Part beams() { return Effect78Part(rdram, kEffectData); }

  // The player at (0, 10, 0), height 20; one target at (100, 0, 50) with a zero offset and
  // height 30: T = (100, 30, 50).
  void lay_out(const Tables& t, int32_t targets, uint32_t target_flags, uint32_t part_flags) {
    // The sequence finds the player through the battle record, not through its arguments, so this
    // must be set before the first call.
    battle_record(rdram).player_actor() = kPlayer;
    player().position().set(0.0f, 10.0f, 0.0f);
    player().size_y() = 20;
    player().target_count() = static_cast<int8_t>(targets);
    player().target_actor() = kTargetId;
    const BattleActor target(rdram, kTarget);
    target.position().set(100.0f, 0.0f, 50.0f);
    target.size_y() = 30;
    target.flags() = target_flags;
    ActorPartRecord(rdram, kPart).flags3() = part_flags;
    for (int32_t i = 0; i < 8; ++i) {
      t.descent(rdram, i) = 0;
      t.ascent(rdram, i) = 0;
      // Beam i's home is (10i, -5, 3); beam 3 goes to (30, -5, 3). The differing x shows up a beam
      // that returns to another's home.
      Vec3f(rdram, t.home + 12u * static_cast<addr_t>(i)).set(10.0f * static_cast<float>(i), -5.0f, 3.0f);
    }
    t.descent(rdram, 0) = 5;  // beam 0 keeps it when it is not in use
    for (int32_t i = 0; i < 8; ++i) {
      beams().figure(i).flags() = 0;
      beams().figure(i).x() = 0.0f;
      beams().figure(i).held_x() = 0.0f;
      beams().figure(i).held_y() = 0.0f;
      beams().figure(i).held_z() = 0.0f;
    }
    // Marks beam 0: the x tags its bursts in burst_stand_in, and the 0x40 flag, like the 5 above,
    // shows whether the sequence touched the beam at all.
    beams().figure(0).x() = -777.0f;
    beams().figure(0).flags() = 0x40;
    bursts = beam0_bursts = 0;
    calls.clear();
  }
  int32_t call(addr_t address, bool initial) {
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, script(), initial);
  }
  // Runs the sequence from its first call to its end; the number of calls.
  int32_t run(addr_t address, int32_t kind) {
    // The kind reaches the sequence as its first script argument, so the word and the argument
    // pointer must both be in place before the first call.
    guest::store<int32_t>(rdram, kArgs, kind);
    script().argPointer() = kArgs;
    int32_t n = 1;
    // Only the first call is an initial one. The count includes the call that ends the run, and a
    // sequence that never ends stops at 1001, failing the expected count instead of hanging.
    for (int32_t r = call(address, true); r == kScriptBlocked; r = call(address, false))
      if (++n > 1000)
        break;
    return n;
  }
  // Calls until the phase word reads `phase`.
  void run_to(addr_t address, int32_t kind, uint32_t phase) {
    guest::store<int32_t>(rdram, kArgs, kind);
    script().argPointer() = kArgs;
    // The initial call starts the sequence afresh; go_on_to alone continues a run already under
    // way.
    call(address, true);
    go_on_to(address, phase);
  }
  void go_on_to(addr_t address, uint32_t phase) {
    // Tests the phase before calling, so it returns with the phase entered but none of its calls
    // made: the caller's next call is the phase's first.
    for (int32_t n = 0; script().scratch(0) != phase && n < 1000; ++n)
      call(address, false);
  }
};

// Kind 3 takes the long ending, although the target's part carries the recall bit.
TEST_F(StarBeamSequence, EightBeamsFlyToTheTargetFadeAndRiseAway) {
  EXPECT_CHILD_OK([&] {
    // Binding comes before any call, because the copies are reached by address in their overlay's
    // section.
    const auto sections = guest::testing::bind_copy_sections<StarBeamCopy>(kProcessQuenbyStarBeamCopies);
    for (const auto& row : kProcessQuenbyStarBeamCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ProcessQuenbyStarBeam>(row, sections));
      const Tables& t = kTables.at(row.section);
      // Both copies run the same function, so only the row's values tell it which overlay's tables
      // to use; they are checked against the named symbols.
      EXPECT_EQ(row.values.descent_phases, t.descent.address);
      EXPECT_EQ(row.values.ascent_phases, t.ascent.address);
      EXPECT_EQ(row.values.home_points, t.home);
      EXPECT_EQ(row.values.finale_script, t.finale);
      lay_out(t, 1, 0, 0x80000);  // the part's bit recalls the beams only for kind 0
      // Calls: 1 + 41 + 21 + 16 + (0 + 31) + 16 + 46 + 16 + 11 + 11, then the rise: every
      // beam's y goes 0 -> 200 by a tenth, |200 * 0.9^n| < 1 first at n = 51, and the call
      // after finds none active: 52. 262 in all.
      EXPECT_EQ(run(row.address, 3), 262) << row.section;
      // Bursts on calls 1, 22, ..., 253 of the 261 of phases 1 to 10: 13 per beam, 8 beams;
      // beam 0's from its point A while its descent word is above 0 (calls 1 to 190 of the
      // 209 of phases 1 to 9), from its point B in the rise (211, 232, 253).
      EXPECT_EQ(bursts, 104);
      EXPECT_EQ(beam0_bursts, 10);
      // Comparing the whole list fixes the order and number of calls as well as their arguments.
      // The closing 1609 belongs to this ending; the kind 0 list stops at its release.
      EXPECT_EQ(calls, (std::vector<std::string>{// y0 = (20 + 10) + 30
                                                 "beam 1 0.000000 60.000000 0.000000 1.000000 0",
                                                 "sound " + std::to_string(int32_t(0x80000069)), "preset 2", "move 10",
                                                 "sound 1609", "preset 3", "move 30",
                                                 "launch " + std::to_string(int32_t(t.finale)) + " 10 0", "sound 586",
                                                 "release 585 1", "sound 1609"}))
          << row.section;
      const ScriptInstance finale(rdram, kFinale);
      EXPECT_EQ(finale.localWords(0), 100);  // the ring over T = (100, 30, 50)
      EXPECT_EQ(finale.localWords(1), 15);
      EXPECT_EQ(finale.localWords(2), 50);
      EXPECT_EQ(finale.localWords(10), 3);
      EXPECT_EQ(beams().prim_rgba(0), 240);
      EXPECT_EQ(beams().prim_rgba(1), 80);
      EXPECT_EQ(beams().prim_rgba(2), 200);
      EXPECT_EQ(beams().env_rgba(1), 240);
      EXPECT_EQ(beams().level(), 0);  // 255, 225, ..., 15, then clamped to 0
      for (int32_t i = 0; i < 8; ++i) {
        // A beam's word reads -1 once its movement is over.
        EXPECT_EQ(t.ascent(rdram, i), -1) << i;
        // Each step closes a tenth of the gap, so the beams never land on 200 exactly: 200 *
        // 0.9^51 is about 0.93, the first gap under 1.
        EXPECT_LT(std::fabs(beams().figure(i).held_y() - 200.0f), 1.0f) << i;
      }
      EXPECT_EQ(data::star_beam_progress(rdram), 2);
      // Masked, so that other flag bits on the effect do not matter.
      EXPECT_EQ(EffectObject(rdram, kEffect).flags() & kEffectEndRequest, kEffectEndRequest);
    }
  });
}

TEST_F(StarBeamSequence, SevenBeamsReturnHomeWhenTheTargetPartRecallsThem) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<StarBeamCopy>(kProcessQuenbyStarBeamCopies);
    for (const auto& row : kProcessQuenbyStarBeamCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ProcessQuenbyStarBeam>(row, sections));
      const Tables& t = kTables.at(row.section);
      // The same layout as in the eight-beam test; only the kind passed to run differs, so it
      // takes both kind 0 and the part's bit to recall the beams.
      lay_out(t, 1, 0, 0x80000);
      // 1 + 41 + 21 + 16 + 31 + 16 + 46, then phase 20 (1) and the way home: each beam's
      // word 1 -> 0, 15 steps, then none active: 17. 190 in all.
      EXPECT_EQ(run(row.address, 0), 190) << row.section;
      // Against kind 3, the beam effect is spawned with 0 instead of 1, and the looping sound and
      // its release use ids one lower.
      EXPECT_EQ(calls,
                (std::vector<std::string>{
                    "beam 0 0.000000 60.000000 0.000000 1.000000 0", "sound " + std::to_string(int32_t(0x80000068)),
                    "preset 2", "move 10", "sound 1608", "preset 3", "move 30",
                    "launch " + std::to_string(int32_t(t.finale)) + " 10 0", "sound 586", "release 584 0"}))
          << row.section;
      // Bursts over the 171 calls of phases 1 to 6 (none in 20 and 21): calls 1, 22, ...,
      // 169: 9 per beam, 7 beams; beam 0 is never visited.
      EXPECT_EQ(bursts, 63);
      EXPECT_EQ(beam0_bursts, 0);
      // The 5 and the 0x40 are the marks from lay_out, still in place because beam 0 takes no part
      // in this kind.
      EXPECT_EQ(t.descent(rdram, 0), 5);
      EXPECT_EQ(beams().figure(0).flags(), 0x40);
      for (int32_t i = 1; i < 8; ++i) {
        // Exact equality: the way home must finish on the home point itself, unlike the rise,
        // which stops within 1 of its goal.
        EXPECT_EQ(beams().figure(i).held_x(), 10.0f * static_cast<float>(i)) << i;
        EXPECT_EQ(beams().figure(i).held_y(), -5.0f) << i;
        EXPECT_EQ(beams().figure(i).held_z(), 3.0f) << i;
        EXPECT_EQ(beams().figure(i).flags() & kOrbitingFigureHeld, kOrbitingFigureHeld) << i;
        // The way home counts in the descent words, whereas the rise uses the ascent words.
        EXPECT_EQ(t.descent(rdram, i), -1) << i;
      }
      // This ending goes from phase 6 to 20 without phase 8's fade, yet must also leave the level
      // at 0.
      EXPECT_EQ(beams().level(), 0);
      EXPECT_EQ(data::star_beam_progress(rdram), 2);
    }
  });
}

TEST_F(StarBeamSequence, TheRingFliesToTheTargetPointItsFlagsGive) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      int32_t targets;
      uint32_t flags;
      float x, y, z;
    };
    // The target stands at y 0 with height 30, so the goals are 0 + 30, 0 - 30 and 0 + 2 * 30.
    // With both flags set, 0x800 decides. Any count other than one here gives the fixed point (64,
    // 80, 0), even though the target id still resolves.
    const Case cases[] = {
        {"above by its height", 1, 0, 100.0f, 30.0f, 50.0f},
        {"hanging: below by it", 1, 0x800 | 0x8000, 100.0f, -30.0f, 50.0f},
        {"high: above by twice it", 1, 0x8000, 100.0f, 60.0f, 50.0f},
        {"no target", 0, 0, 64.0f, 80.0f, 0.0f},
        {"two targets", 2, 0, 64.0f, 80.0f, 0.0f},
    };
    const auto sections = guest::testing::bind_copy_sections<StarBeamCopy>(kProcessQuenbyStarBeamCopies);
    for (const auto& row : kProcessQuenbyStarBeamCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ProcessQuenbyStarBeam>(row, sections));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " in section " + std::to_string(row.section);
        // Laid out again for every case, since the previous run has changed the tables, the
        // figures and the log.
        lay_out(kTables.at(row.section), c.targets, c.flags, 0);
        run_to(row.address, 1, 5);  // landed: the current point is the goal exactly
        const Vec3f current = player().motion().position();
        EXPECT_EQ(current.x(), c.x) << where;
        EXPECT_EQ(current.y(), c.y) << where;
        EXPECT_EQ(current.z(), c.z) << where;
        EXPECT_EQ(beams().x(), c.x) << where;
        // The beams take the goal's x, but their own y is 0 whatever height the ring flies to.
        EXPECT_EQ(beams().y(), 0.0f) << where;
      }
    }
  });
}

TEST_F(StarBeamSequence, TheFadeRisesByThirtyToFullAndFallsByThirtyToNothing) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<StarBeamCopy>(kProcessQuenbyStarBeamCopies);
    for (const auto& row : kProcessQuenbyStarBeamCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ProcessQuenbyStarBeam>(row, sections));
      lay_out(kTables.at(row.section), 1, 0, 0);
      // Stops on entering phase 6, before its first call, so the first level recorded is the first
      // step, 30.
      run_to(row.address, 1, 6);
      // 46 calls: 30, 60, ..., 240, then 270 clamped to 255 and kept.
      std::vector<int32_t> in, out, rising, falling;
      // The eighth step gives 30 * 8 = 240; from the ninth on the level stays at 255.
      for (int32_t n = 1; n <= 46; ++n)
        rising.push_back(n < 9 ? 30 * n : 255);
      // The call that moves the phase on is still recorded, so the list holds all 46 levels of the
      // phase.
      while (script().scratch(0) == 6u) {
        call(row.address, false);
        in.push_back(beams().level());
        // The level is also the alpha of the primitive colour, and the two must agree after every
        // step.
        EXPECT_EQ(beams().prim_rgba(3), beams().level());
      }
      EXPECT_EQ(in, rising) << row.section;
      // Progress reads 1 once the fade in is over and 2 at the end of either ending.
      EXPECT_EQ(data::star_beam_progress(rdram), 1);
      // Continues the same run through phase 7; run_to would start over with an initial call. The
      // first level after it is 225, so phase 7 leaves the level at 255.
      go_on_to(row.address, 8);
      // 11 calls from 255: 225, 195, ..., 15, then -15 clamped to 0 and kept.
      for (int32_t n = 1; n <= 11; ++n)
        falling.push_back(n < 9 ? 255 - 30 * n : 0);
      while (script().scratch(0) == 8u) {
        call(row.address, false);
        out.push_back(beams().level());
      }
      EXPECT_EQ(out, falling) << row.section;
    }
  });
}

TEST_F(StarBeamSequence, ALostTargetEndsTheCallAtOnce) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<StarBeamCopy>(kProcessQuenbyStarBeamCopies);
    for (const auto& row : kProcessQuenbyStarBeamCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ProcessQuenbyStarBeam>(row, sections));
      lay_out(kTables.at(row.section), 1, 0, 0);
      // Phase 3 is before the landing at phase 5, so the sequence still needs its target when the
      // id stops resolving.
      run_to(row.address, 1, 3);
      player().target_actor() = 0x205;  // no actor
      // Set to 1 so that a change to the finished value 2 would show; the log and burst count are
      // cleared so that only the next call is seen.
      data::star_beam_progress(rdram) = 1;
      calls.clear();
      bursts = 0;
      // The call reports itself done instead of blocked, and the checks below show it stopped
      // before any service call, burst, phase change or end request.
      EXPECT_EQ(call(row.address, false), kScriptDoneGoOn);
      EXPECT_TRUE(calls.empty());
      EXPECT_EQ(bursts, 0);
      EXPECT_EQ(data::star_beam_progress(rdram), 1);
      EXPECT_EQ(EffectObject(rdram, kEffect).flags() & kEffectEndRequest, 0u);
      EXPECT_EQ(script().scratch(0), 3u);
    }
  });
}

}  // namespace
}  // namespace star_beam_sequence_test
}  // namespace game
