// The dupleshade kit: every copy of its functions registered at its address in each of
// the kit's sections with the size of its code, its section brought in just before it is
// called through the lookup, and the services it calls seen by typed stand-ins: the own
// actor found for the owner id, the sine and the heading worked out on the host, and the
// spawns, animations, sounds and dust recorded with their arguments.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "battle_shared_1/dupleshade_kit.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "effect_overlays/bursting_ring.h"
#include "effect_overlays/shuttered_picture.h"
#include "game_data/actor_motion.h"
#include "game_data/battle_actor.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/player_stats.h"
#include "guest/call.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace dupleshade_kit_test {
namespace {

using guest::addr_t;

// The areas are spaced so that what the tests write does not overlap: effect instances are 0x20
// bytes apart from `kEffects`, and their data records 0x40 apart from `kEffectData`.
constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kActor = 0x80381000, kTarget = 0x80381800,
                 kRecord = 0x80382000, kEffects = 0x80383000, kEffectData = 0x80384000;
constexpr int32_t kOwnerId = 0x201, kTargetId = 0x100;

// The argument word that names local word n as a variable. A script function given this word can
// write its result back there, which a literal would not allow.
int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

struct Kit {
  static inline std::vector<std::vector<float>> calls;  // the callee's number, then its arguments
  static inline int spawned = 0;
  static inline float heading = 45.0f;
};
// An id other than the owner's or the target's gives 0. The lookup is not recorded, and neither is
// the sine, so neither shows up in the expected call lists.
addr_t actor_stand_in(guest::Rdram, int32_t id) {
  if (id == kOwnerId)
    return kActor;
  return id == kTargetId ? kTarget : 0;
}
float sine_stand_in(guest::Rdram, float angle) { return std::sin(angle); }
// The answer does not depend on the points, so the tests check the points through the record and
// the use of the answer through the fixed 45 degrees.
float angle_stand_in(guest::Rdram, float x1, float z1, float x2, float z2) {
  Kit::calls.push_back({0, x1, z1, x2, z2});
  return Kit::heading;
}
void anim_stand_in(guest::Rdram, int32_t id, int32_t part, int32_t anim) {
  Kit::calls.push_back({1, static_cast<float>(id), static_cast<float>(part), static_cast<float>(anim)});
}
void sound_stand_in(guest::Rdram, int32_t sound) { Kit::calls.push_back({2, static_cast<float>(sound)}); }
// The same record is handed out each time, so a test can read the driver's state at `kRecord`. Its
// contents are not cleared here.
addr_t alloc_stand_in(guest::Rdram, uint32_t size) {
  Kit::calls.push_back({3, static_cast<float>(size)});
  return kRecord;
}
// Each spawn hands out the next instance, its data record laid out beside it.
addr_t next_effect(guest::Rdram rdram) {
  // Flags start at 1, so an instance that was told to end shows 0x11, with bit 0x10 added. The
  // first instance has its data at `kEffectData`, the second 0x40 further on.
  const addr_t effect = kEffects + 0x20 * static_cast<addr_t>(Kit::spawned);
  EffectObject(rdram, effect).flags() = 1;
  EffectObject(rdram, effect).data() = kEffectData + 0x40 * static_cast<addr_t>(Kit::spawned);
  ++Kit::spawned;
  return effect;
}
addr_t spawn_73_stand_in(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t count,
                         int32_t life) {
  Kit::calls.push_back({4, static_cast<float>(kind), x, y, z, scale, static_cast<float>(count),
                        static_cast<float>(life)});
  return next_effect(rdram);
}
addr_t spawn_6c_stand_in(guest::Rdram rdram, int32_t kind, float x, float y, float z, float value, int32_t life) {
  Kit::calls.push_back({5, static_cast<float>(kind), x, y, z, value, static_cast<float>(life)});
  return next_effect(rdram);
}
// The position moves by the distance along x alone, which is enough to follow it.
void offset_stand_in(guest::Rdram rdram, addr_t position, float distance, float heading) {
  // The heading is recorded but has no effect on the movement, so the distance covered can be read
  // as a plain sum in x.
  Kit::calls.push_back({6, distance, heading});
  guest::store<float>(rdram, position, guest::load<float>(rdram, position) + distance);
}
void dust_stand_in(guest::Rdram, int32_t mode, float x, float y, float z, float heading) {
  Kit::calls.push_back({7, static_cast<float>(mode), x, y, z, heading});
}

class DupleshadeKit : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    using recomp::overlays::replace_function;
    replace_function(call::actor_from_id.address, guest::entry<&actor_stand_in>);
    replace_function(call::sine_radians.address, guest::entry<&sine_stand_in>);
    replace_function(call::angle_to_point.address, guest::entry<&angle_stand_in>);
    replace_function(call::change_actor_part_anim.address, guest::entry<&anim_stand_in>);
    replace_function(call::sound_start.address, guest::entry<&sound_stand_in>);
    replace_function(call::game_alloc.address, guest::entry<&alloc_stand_in>);
    replace_function(effect_spawn_address(0x73), guest::entry<&spawn_73_stand_in>);
    replace_function(effect_spawn_address(0x6C), guest::entry<&spawn_6c_stand_in>);
    replace_function(call::offset_xz_by_heading.address, guest::entry<&offset_stand_in>);
    replace_function(call::emit_step_dust.address, guest::entry<&dust_stand_in>);
    script.ownerActorId() = kOwnerId;
    actor.id() = static_cast<int16_t>(kOwnerId);
  }
  template <class Values>
  int32_t run(const guest::CopyRow<Values>& row, const std::map<size_t, addr_t>& sections,
              std::span<const int32_t> args, bool initial) {
    // The section is brought in before each call, so a test can switch between copies freely.
    // Clearing the calls here means that `Kit::calls` afterwards holds one call's worth, which for
    // the per-frame functions is one frame.
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    for (size_t i = 0; i < args.size(); ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    script.argPointer() = kArgs;
    Kit::calls.clear();
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial);
  }
  void place_actor(float x, float y, float z) {
    actor.position().x() = x, actor.position().y() = y, actor.position().z() = z;
  }

  const ScriptInstance script{rdram, kScript};
  const BattleActor actor{rdram, kActor};
  // Taken from `actor`, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  const ActorMotion motion = actor.motion();
};

using Calls = std::vector<std::vector<float>>;

// The overlay's doubles: entry i is 1 + i / 4 except where a case sets one.
void put_doubles(guest::Rdram rdram, addr_t table) {
  // Distinct entries make it visible which one a formula used: entry 0 is 1.0, entry 2 is 1.5,
  // entry 3 is 1.75, entry 7 is 2.75 and entry 8 is 3.0.
  for (addr_t i = 0; i < 10; ++i)
    guest::store<double>(rdram, table + 8 * i, 1.0 + i / 4.0);
}

// One copy goes through four stages that build on each other: a one-frame jump, the shift that
// uses the rise this jump left in the motion, a call that gets no frame count, and jumps whose
// count comes from the speed. The goal is set once and holds for all of them.
TEST_F(DupleshadeKit, EachArcJumpCopyJumpsToTheGoalAndShiftsFromTheLastFrame) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<ArcJumpCopy>(kArcJumpToGoalCopies);
    for (const auto& row : kArcJumpToGoalCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ArcJumpToGoal>(row, sections, kArcJumpToGoalSize));
      const std::string where = "section " + std::to_string(row.section);
      auto bring_in = [&] { guest::testing::make_section_resident(row.section, sections.at(row.section)); };
      bring_in();
      // Written after the section is in, because the table lies at an address the copy's own row
      // names.
      put_doubles(rdram, row.values.double_table);
      // One frame, mode 0, from (0, 0, 0) to (30, 10, 0): d = 30, h = (30 - 20) / 6 + entry 0
      // (1.0) = 2.6666667; the phase after take-off (s = 1, entry 2 = 1.5) is 3.14159 * 2.5,
      // whose sine is 1: the frame ends at y 10 + h, above the goal, and lands at 10.
      const float top = 10.0f + 2.6666667f;
      place_actor(0, 0, 0);
      motion.goal().x() = 30, motion.goal().y() = 10, motion.goal().z() = 0;
      // Three different numbers, so that the call list shows which phase asked for an animation.
      motion.rise_anim() = 11, motion.fall_anim() = 12, motion.land_anim() = 13;
      // A value the first call has to replace: scratch word 1 is expected to be 0 afterwards.
      script.scratch(1) = 99;
      // The arguments are the frame count and the mode. A count of 0 has the function work it out
      // from the distance and the speed.
      const int32_t one[] = {1, 0};
      // Does what `run` does, but leaves the section as it is, since it was brought in once for
      // this row. With empty `args` the argument words keep their old contents and only the
      // pointer is set again.
      auto call = [&](std::span<const int32_t> args, bool initial) {
        for (size_t i = 0; i < args.size(); ++i)
          guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
        script.argPointer() = kArgs;
        Kit::calls.clear();
        return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, initial);
      };
      // With a count of 1, the set-up, the single step and the landing all fall into the first
      // call, so it already reports done.
      EXPECT_EQ(call(one, true), kScriptDone) << where;
      EXPECT_EQ(script.scratch(0), 1u) << where;
      EXPECT_EQ(script.scratch(1), 0u) << where;
      EXPECT_FLOAT_EQ(motion.arc_height(), 2.6666667f) << where;
      // Speed is distance over frames, 30 / 1, and the arc angle turns 360 degrees over the whole
      // jump, here in one step.
      EXPECT_EQ(motion.pace(), 30.0f) << where;
      EXPECT_EQ(motion.heading(), 45.0f) << where;
      EXPECT_EQ(motion.arc_angle_step(), 360.0f) << where;
      EXPECT_EQ(motion.arc_angle(), 90.0f) << where;  // 90 + 360, wrapped
      // Landed at the goal (y snapped up in the last frame), the follow-up left behind.
      EXPECT_EQ(actor.position().x(), 30.0f) << where;
      // The step itself ends at y 12.67, kept in the motion as the frame's end height. The actor
      // is then set to the goal's 10.
      EXPECT_EQ(actor.position().y(), 10.0f) << where;
      EXPECT_EQ(motion.arc_phase_step(), 1.8f) << where;
      EXPECT_FLOAT_EQ(motion.arc_phase(), top) << where;  // the last frame's rise, before the snap
      EXPECT_EQ(motion.frame_start_y(), 0.0f) << where;
      EXPECT_FLOAT_EQ(motion.frame_end_y(), top) << where;
      EXPECT_EQ(actor.rotation().z(), -45.0f) << where;
      // The heading is asked for in the xz plane. The later request takes x and the negated y,
      // which is the slope of this frame's movement. The animations keep the order rise, fall,
      // land, with the sound between the first two. The -0.0f matches a plain 0 too, as the two
      // compare equal.
      EXPECT_EQ(Kit::calls, (Calls{{0, 0, 0, 30, 0},
                                   {1, kOwnerId, 1, 11},
                                   {2, 0x2081},
                                   {1, kOwnerId, 1, 12},  // the phase is past the apex
                                   {0, 0, -0.0f, 30, -motion.frame_end_y()},
                                   {1, kOwnerId, 1, 13}}))
          << where;

      // Mode 1 then shifts by (dy / entry 7 / entry 8, -dy / entry 7, 0) with dy = top, the
      // last frame's rise: entries 7 and 8 are 2.75 and 3.
      const int32_t shift[] = {0, 1};
      // With a rise of 12.667, y drops by 12.667 / 2.75 = 4.606 to 5.394, and x grows by 4.606 / 3
      // = 1.535 to 31.535. This works only while the start and end heights of the jump above are
      // still in the motion.
      EXPECT_EQ(call(shift, true), kScriptDone) << where;
      EXPECT_FLOAT_EQ(actor.position().x(), 30.0f + static_cast<float>(top / 2.75 / 3.0)) << where;
      EXPECT_FLOAT_EQ(actor.position().y(), 10.0f - static_cast<float>(top / 2.75)) << where;
      EXPECT_EQ(actor.position().z(), 0.0f) << where;
      EXPECT_EQ(script.scratch(0), 3u) << where;

      // Speed 0 and no frame count: 30 / 0 gives no count, so nothing moves.
      place_actor(0, 0, 0);
      motion.pace() = 0.0f;
      const int32_t none[] = {0, 0};
      EXPECT_EQ(call(none, true), kScriptDoneGoOn) << where;
      EXPECT_EQ(actor.position().x(), 0.0f) << where;
      EXPECT_EQ(script.scratch(0), 0u) << where;

      // From the speed: 30 at 7 a frame is 4 frames (rest 2, so 7.5 a frame); modes 3 and
      // 4 draw on entry 3 (1.75), and mode 4 is 1.25 times higher.
      for (const int16_t mode : {3, 4}) {
        // Each mode starts over from the origin with the speed set again, because the function
        // replaces the speed with its adjusted one: 30 / 7 gives 4 frames and a rest of 2, and 7 +
        // 2 / 4 = 7.5.
        place_actor(0, 0, 0);
        motion.pace() = 7.0f;
        const int32_t args[] = {0, mode};
        EXPECT_EQ(call(args, true), kScriptBlocked) << where;
        // The first call already makes one of the four steps, so three are left.
        EXPECT_EQ(motion.move_time(), 3) << where;
        EXPECT_EQ(motion.pace(), 7.5f) << where;
        // The height is (30 - 20) / 6 + 1.75 = 3.417, and in mode 4 it is 3.417 * 1.25 = 4.271.
        // The casts to float follow the rounding steps of the expected result.
        const float h = static_cast<float>(static_cast<float>(10.0 / 6.0) + 1.75);
        EXPECT_FLOAT_EQ(motion.arc_height(), mode == 4 ? static_cast<float>(h * 1.25) : h) << where;
        EXPECT_EQ(motion.arc_angle_step(), 90.0f) << where;
        int32_t result = kScriptBlocked;
        // At most the three remaining frames are run, so a jump that takes longer fails on the
        // result instead of looping on. Four steps of 7.5 end at x 30.
        for (int frame = 0; frame < 3 && result == kScriptBlocked; ++frame)
          result = call({}, false);
        EXPECT_EQ(result, kScriptDone) << where;
        EXPECT_EQ(actor.position().x(), 30.0f) << where;
        EXPECT_EQ(actor.position().y(), 10.0f) << where;
      }
    }
  });
}

// The calls form one sequence, as the driver keeps its state in the record between frames: bob
// angle, last status seen and the two instance words. The order of the steps matters, since each
// starts from what the one before left behind.
TEST_F(DupleshadeKit, EachEffectDriverCopyKeepsTheShownInstanceOnTheActor) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<DupleshadeFxCopy>(kRunDupleshadeFxCopies);
    for (const auto& row : kRunDupleshadeFxCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&RunDupleshadeFx>(row, sections, kRunDupleshadeFxSize));
      const std::string where = "section " + std::to_string(row.section);
      // Instances are numbered from here for each copy: the first call takes 0 and 1, the status
      // change takes 2 and the variant change takes 3.
      Kit::spawned = 0;
      guest::testing::make_section_resident(row.section, sections.at(row.section));
      guest::store<double>(rdram, row.values.raised_height, 20.0);
      place_actor(10, 20, 30);
      // The offsets are added to the position (10, 20, 30), which gives the point (11, 22, 33) the
      // effect is held at, before its height and bob are added.
      actor.draw_offset(0) = 1, actor.draw_offset(1) = 2, actor.draw_offset(2) = 3;
      actor.status_key() = 0;
      actor.variables(2) = 0, actor.variables(3) = 0;
      const DupleshadeFxRecord r(rdram, kRecord);
      const addr_t e0 = kEffects, e1 = kEffects + 0x20;
      const Effect73Part d0(rdram, kEffectData);

      // First call: both made, the second ended at once; the bob at 15 degrees gives w = 0,
      // so the effect sits at (11, 22 + 12, 33).
      EXPECT_EQ(run(row, sections, std::span<const int32_t>{}, true), kScriptBlocked) << where;
      // The row's word is an offset into the actor, 0x90 for variable 2 or 0x94 for variable 3.
      // The next check looks at the other variable, which was cleared above and must not be
      // touched.
      EXPECT_EQ(guest::load<uint32_t>(rdram, kActor + row.values.record_word), kRecord) << where;
      EXPECT_EQ(actor.variables(row.values.record_word == 0x94 ? 2 : 3), 0) << where;
      // The record of 32 bytes is allocated first. Kind 0 is then made at the actor's plain
      // position and kind 1 out of sight at y -1000. The move to the offset point happens later in
      // the same call, through the instance's data.
      EXPECT_EQ(Kit::calls, (Calls{{3, 32}, {4, 0, 10, 20, 30, 1, 5, 0}, {4, 1, 10, -1000, 30, 1, 5, 0}})) << where;
      EXPECT_EQ(r.active(), 1) << where;
      // The angle advances by 15 degrees per frame. The bob is 3 times its sine, cut to a whole
      // number: 3 * 0.259 = 0.78 gives 0.
      EXPECT_EQ(r.bob_angle(), 15) << where;
      EXPECT_EQ(r.kind0_effect(), e0) << where;
      EXPECT_EQ(r.kind1_effect(), 0u) << where;
      EXPECT_EQ(EffectObject(rdram, e1).flags(), 0x11u) << where;
      EXPECT_EQ(d0.x(), 11.0f) << where;
      EXPECT_EQ(d0.y(), 34.0f) << where;
      EXPECT_EQ(d0.z(), 33.0f) << where;

      // At 30 degrees w = trunc(3 * 0.5) = 1: the actor's byte and the effect follow.
      EXPECT_EQ(run(row, sections, std::span<const int32_t>{}, false), kScriptBlocked) << where;
      EXPECT_EQ(actor.extra_height(), 1) << where;
      // 22 from position and offset, 12 on top and 1 from the bob. The instance is moved in place,
      // so no new spawn is recorded.
      EXPECT_EQ(d0.y(), 35.0f) << where;
      EXPECT_TRUE(Kit::calls.empty()) << where;

      // Status 8 holds the bob angle.
      actor.status_key() = 8;
      r.status_seen() = 8;
      EXPECT_EQ(run(row, sections, std::span<const int32_t>{}, false), kScriptBlocked) << where;
      EXPECT_EQ(r.bob_angle(), 30) << where;

      // Status 10: both end this frame; the next spawns kind 0 at scale 0.4, raised by the
      // overlay's 20.0 (w = 1 at 45 degrees: 3 * 0.7071 = 2.1 -> 2).
      actor.status_key() = 10;
      EXPECT_EQ(run(row, sections, std::span<const int32_t>{}, false), kScriptBlocked) << where;
      EXPECT_EQ(EffectObject(rdram, e0).flags(), 0x11u) << where;
      EXPECT_EQ(r.kind0_effect(), 0u) << where;
      EXPECT_EQ(r.status_seen(), 10) << where;
      EXPECT_EQ(run(row, sections, std::span<const int32_t>{}, false), kScriptBlocked) << where;
      // The height is 22 for position and offset, 20 from the overlay's double and 2 from the bob,
      // 44 in all. This time the spawn itself is made at the offset point, with x 11 and z 33.
      EXPECT_EQ(Kit::calls, (Calls{{4, 0, 11, 2 + 22 + 20, 33, 0.4f, 5, 0}})) << where;
      const addr_t e2 = kEffects + 0x40;
      EXPECT_EQ(r.kind0_effect(), e2) << where;

      // Variant 1: kind 0 ends and a kind-1 instance is made at the point and kept there.
      r.variant() = 1;
      EXPECT_EQ(run(row, sections, std::span<const int32_t>{}, false), kScriptBlocked) << where;
      EXPECT_EQ(EffectObject(rdram, e2).flags(), 0x11u) << where;
      EXPECT_EQ(r.kind0_effect(), 0u) << where;
      EXPECT_EQ(r.kind1_effect(), kEffects + 0x60) << where;
      ASSERT_EQ(Kit::calls.size(), 1u) << where;
      EXPECT_EQ(Kit::calls[0][1], 1.0f) << where;

      // Shown 0 ends it; active 0 returns 2 and touches nothing.
      r.shown() = 0;
      EXPECT_EQ(run(row, sections, std::span<const int32_t>{}, false), kScriptBlocked) << where;
      EXPECT_EQ(r.kind1_effect(), 0u) << where;
      EXPECT_EQ(EffectObject(rdram, kEffects + 0x60).flags(), 0x11u) << where;
      r.active() = 0;
      // A mark that a working frame would overwrite with the bob. It is still there after the
      // call, so the stopped driver left the actor alone.
      actor.extra_height() = 77;
      EXPECT_EQ(run(row, sections, std::span<const int32_t>{}, false), kScriptDoneGoOn) << where;
      EXPECT_EQ(actor.extra_height(), 77) << where;
      EXPECT_TRUE(Kit::calls.empty()) << where;
    }
  });
}

// Four functions of the same shape share one loop: three store their argument in a word of the
// record, and the fourth clears `active` and ends the instances.
TEST_F(DupleshadeKit, EachRecordSwitchAndStopCopyReachesTheRecordThroughItsActorWord) {
  EXPECT_CHILD_OK([&] {
    // The functions differ from row to row of this table, so the entry is held as a pointer and
    // given to the check at run time, not as a template argument as in the other tests.
    struct Family {
      std::span<const guest::CopyRow<DupleshadeFxWordCopy>> rows;
      uint32_t size;
      recomp_func_t* entry;
      addr_t word;  // in the record; 0 for the stop
    };
    // The offset is the record word each switch writes. The stop has 0 here, which the loop below
    // takes as the sign to check for ending instead of for a stored value.
    const Family families[] = {
        {kSetDupleshadeFxBobCopies, kSetDupleshadeFxBobSize, &guest::copy_entry<&SetDupleshadeFxBob>, 0x04},
        {kSetDupleshadeFxShownCopies, kSetDupleshadeFxShownSize, &guest::copy_entry<&SetDupleshadeFxShown>, 0x0C},
        {kSetDupleshadeFxVariantCopies, kSetDupleshadeFxVariantSize, &guest::copy_entry<&SetDupleshadeFxVariant>,
         0x10},
        {kStopDupleshadeFxCopies, kStopDupleshadeFxSize, &guest::copy_entry<&StopDupleshadeFx>, 0},
    };
    for (const Family& f : families) {
      const auto sections = guest::testing::bind_copy_sections<DupleshadeFxWordCopy>(f.rows);
      for (const auto& row : f.rows) {
        ASSERT_TRUE(guest::testing::expect_copy_entry(f.entry, row, sections, f.size));
        const std::string where = "section " + std::to_string(row.section) + " word " + std::to_string(f.word);
        // The copy of section 181 keeps the record in actor variable 3, the others in 2.
        EXPECT_EQ(row.values.record_word, row.section == 181 ? 0x94u : 0x90u) << where;
        // Both candidate variables are cleared and just the one named by the row gets the record,
        // so a copy that used the wrong one would not reach it.
        actor.variables(2) = 0, actor.variables(3) = 0;
        guest::store<uint32_t>(rdram, kActor + row.values.record_word, kRecord);
        const DupleshadeFxRecord r(rdram, kRecord);
        // All eight words start at 1, so the 5 stands out and `active` is already on. The instance
        // words are then set apart: one live instance and one empty word, which the stop has to
        // pass over.
        for (addr_t w = 0; w < 0x20; w += 4)
          guest::store<int32_t>(rdram, kRecord + w, 1);
        r.kind0_effect() = kEffects;
        r.kind1_effect() = 0;
        EffectObject(rdram, kEffects).flags() = 1;
        const int32_t args[] = {5};
        EXPECT_EQ(run(row, sections, args, true), kScriptDoneGoOn) << where;
        if (f.word != 0) {
          EXPECT_EQ(guest::load<int32_t>(rdram, kRecord + f.word), 5) << where;  // no value is refused
          EXPECT_EQ(r.active(), 1) << where;
        } else {
          EXPECT_EQ(r.active(), 0) << where;
          // The stop adds the end bit to the live instance but does not clear its word, unlike the
          // driver, which sets the word to 0 when it ends an instance.
          EXPECT_EQ(EffectObject(rdram, kEffects).flags(), 0x11u) << where;
          EXPECT_EQ(r.kind0_effect(), kEffects) << where;  // the words keep their addresses
          EXPECT_EQ(r.kind1_effect(), 0u) << where;
        }
      }
    }
  });
}

TEST_F(DupleshadeKit, EachSkidCopySlowsByAThirdAFrameAndPuffsOnceBelowSpeed4) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSkidToStopCopies);
    for (const auto& row : kSkidToStopCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SkidToStop>(row, sections, kSkidToStopSize));
      const std::string where = "section " + std::to_string(row.section) + " at " + std::to_string(row.address);
      // From 10.0: 10, 6.667, 4.444, 2.963, 1.975, 1.317 (27.37 in all), then 0.878.
      place_actor(0, 5, 0);
      // The motion keeps a position of its own, which the first call must take from the actor. If
      // this 99 were kept, x would end near 126 instead of 27.37.
      motion.position().x() = 99;
      motion.pace() = 10.0f;
      motion.heading() = 30.0f;
      std::vector<int32_t> results, modes;
      for (int frame = 0; frame < 6; ++frame) {
        results.push_back(run(row, sections, std::span<const int32_t>{}, frame == 0));
        // The movement is recorded as well, so the dust calls are picked out by their number 7,
        // and the argument after it is the mode.
        for (const auto& c : Kit::calls) {
          if (c[0] == 7)
            modes.push_back(static_cast<int32_t>(c[1]));
        }
      }
      // Here 0 is blocked and 2 is done, go on. The fifth frame leaves a speed of 1.317 and the
      // skid continues, while the sixth leaves 0.878 and ends it.
      EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0, 0, 0, 2})) << where;
      // The mode follows the speed the frame moved with, before it is cut: 10, 6.667 and 4.444
      // give mode 1, and from 2.963 on it is 0.
      EXPECT_EQ(modes, (std::vector<int32_t>{1, 1, 1, 0, 0, 0})) << where;
      EXPECT_NEAR(actor.position().x(), 27.37f, 0.01f) << where;
      EXPECT_NEAR(motion.pace(), 0.878f, 0.001f) << where;
      EXPECT_EQ(actor.position().y(), 5.0f) << where;
      // From 1.4: one step and done.
      place_actor(0, 5, 0);
      // One cut brings 1.4 down to 0.933, which is already slow enough to end, so the first call
      // both moves the actor and finishes.
      motion.pace() = 1.4f;
      EXPECT_EQ(run(row, sections, std::span<const int32_t>{}, true), kScriptDoneGoOn) << where;
      EXPECT_EQ(actor.position().x(), 1.4f) << where;
    }
  });
}

// Height is stepped before the velocity is reduced by gravity, so from velocity 0 the steps are 0,
// -1 and -2, and y runs 1, 0, -2.
TEST_F(DupleshadeKit, EachFloorJumpCopyLandsOnlyBelowY0) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kArcJumpToFloorCopies);
    for (const auto& row : kArcJumpToFloorCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&ArcJumpToFloor>(row, sections, kArcJumpToFloorSize));
      const std::string where = "section " + std::to_string(row.section);
      place_actor(0, 1, 4);
      motion.vertical_velocity() = 0.0f;
      motion.gravity() = 1.0f;
      motion.pace() = 2.0f;
      motion.heading() = 90.0f;
      motion.rise_anim() = 21, motion.fall_anim() = 22;
      // Different from the motion's heading of 90, so the dust call shows which of the two angles
      // it was given.
      actor.yaw() = 180.0f;
      // Velocity 0: no animation; y 1 stays, velocity -1.
      EXPECT_EQ(run(row, sections, std::span<const int32_t>{}, true), kScriptBlocked) << where;
      // The movement along the heading is made even when the vertical velocity is 0 and no
      // animation is chosen.
      EXPECT_EQ(Kit::calls, (Calls{{6, 2, 90}})) << where;
      // Velocity -1: falling, y exactly 0 stays in the air.
      EXPECT_EQ(run(row, sections, std::span<const int32_t>{}, false), kScriptBlocked) << where;
      EXPECT_EQ(Kit::calls, (Calls{{1, kOwnerId, 1, 22}, {6, 2, 90}})) << where;
      EXPECT_EQ(actor.position().y(), 0.0f) << where;
      // Velocity -2: y -2, landed at y 0 with dust and sound.
      EXPECT_EQ(run(row, sections, std::span<const int32_t>{}, false), kScriptDone) << where;
      // The falling animation is asked for again in this frame. The dust comes after the landing
      // is settled: x is 6 after three steps of 2, y is already 0, and the angle is the actor's
      // yaw of 180. The sound is last.
      EXPECT_EQ(Kit::calls, (Calls{{1, kOwnerId, 1, 22}, {6, 2, 90}, {7, 2, 6, 0, 4, 180}, {2, 0x148}})) << where;
      EXPECT_EQ(actor.position().y(), 0.0f) << where;
      // Only the actor is set to the floor. The position kept in the motion still has the height
      // that went below it.
      EXPECT_EQ(motion.position().y(), -2.0f) << where;
      EXPECT_EQ(actor.position().x(), 6.0f) << where;
      // Rising: the rise animation.
      script.scratch(0) = 0;
      // The call is not an initial one, so it carries on with this velocity. A step of 3 brings y
      // back above 0, and the jump is in the air again.
      motion.vertical_velocity() = 3.0f;
      EXPECT_EQ(run(row, sections, std::span<const int32_t>{}, false), kScriptBlocked) << where;
      EXPECT_EQ(Kit::calls[0], (std::vector<float>{1, kOwnerId, 1, 21})) << where;
    }
  });
}

// The three functions are run in the order a script needs: the spawn leaves the instance's address
// in a script variable, and the other two find the instance through that same variable.
TEST_F(DupleshadeKit, EachEffect6cCopySpawnsHidesAndEndsItsInstance) {
  EXPECT_CHILD_OK([&] {
    const auto spawn_sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kSpawnEffect6CCopies);
    for (size_t i = 0; i < std::size(kSpawnEffect6CCopies); ++i) {
      const auto& spawn = kSpawnEffect6CCopies[i];
      const auto& hide = kHideEffect6CCopies[i];
      const auto& end = kEndEffect6CCopies[i];
      // All three functions of a row must lie in one section, because the map bound for the spawn
      // is also used to bring in the section for the other two.
      ASSERT_EQ(hide.section, spawn.section);
      ASSERT_EQ(end.section, spawn.section);
      ASSERT_TRUE(guest::testing::expect_copy_entry<&SpawnEffect6C>(spawn, spawn_sections, kSpawnEffect6CSize));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&HideEffect6C>(hide, spawn_sections, kHideEffect6CSize));
      ASSERT_TRUE(guest::testing::expect_copy_entry<&EndEffect6C>(end, spawn_sections, kEndEffect6CSize));
      const std::string where = "section " + std::to_string(spawn.section);
      Kit::spawned = 0;
      // Passed by all three calls: the spawn writes local word 6, and hiding and ending read it.
      const int32_t var[] = {local(6)};
      EXPECT_EQ(run(spawn, spawn_sections, var, true), kScriptDoneGoOn) << where;
      EXPECT_EQ(Kit::calls, (Calls{{5, 0, 106, 144, 0, 1, 0}})) << where;
      EXPECT_EQ(script.localWords(6), static_cast<int32_t>(kEffects)) << where;
      const Effect6cPart data(rdram, kEffectData);
      data.y() = 144.0f;
      EXPECT_EQ(run(hide, spawn_sections, var, true), kScriptDoneGoOn) << where;
      EXPECT_EQ(data.y(), -1000.0f) << where;
      // Hiding just moves the instance down to y -1000. It is not ended, so its flags are
      // unchanged.
      EXPECT_EQ(EffectObject(rdram, kEffects).flags(), 1u) << where;
      EXPECT_EQ(run(end, spawn_sections, var, true), kScriptDoneGoOn) << where;
      // Ending also puts the height back to 144 and does not leave the instance at -1000.
      EXPECT_EQ(data.y(), 144.0f) << where;
      EXPECT_EQ(EffectObject(rdram, kEffects).flags(), 0x11u) << where;
    }
  });
}

TEST_F(DupleshadeKit, EachQueryCopyAdjustsForTheTargetAndReadsThePartner) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kAdjustForTargetHeightCopies);
    for (const auto& row : kAdjustForTargetHeightCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&AdjustForTargetHeight>(row, sections, kAdjustForTargetHeightSize));
      const std::string where = "section " + std::to_string(row.section);
      // Height 31, width 40: 31 >> 1 + 31 >> 2 = 15 + 7 = 22; max(31, 40) + 126 = 166.
      const BattleActor target(rdram, kTarget);
      actor.target_actor() = static_cast<int16_t>(kTargetId);
      target.size_y() = 31, target.size_x() = 40;
      for (const bool hanging : {false, true}) {
        target.flags() = hanging ? BattleActor::kUpsideDown : 0;
        // Set again for each pass, because the function adds to what the variable holds: 10 + 22 =
        // 32 for a standing target, 10 - 22 = -12 for one upside down. The value in local word 3
        // does not depend on the flag.
        script.localWords(1) = 10;
        EXPECT_EQ(run(row, sections, std::span<const int32_t>{}, true), kScriptDoneGoOn) << where;
        EXPECT_EQ(script.localWords(1), hanging ? -12 : 32) << where;
        EXPECT_EQ(script.localWords(3), 166) << where;
      }
      // Now the height is the larger size: 100 + 50 = 150 is added to 0, and 200 + 126 = 326.
      // Together with the sizes above, both outcomes of the maximum are covered.
      target.size_y() = 200, target.size_x() = 3;
      target.flags() = 0;
      script.localWords(1) = 0;
      EXPECT_EQ(run(row, sections, std::span<const int32_t>{}, true), kScriptDoneGoOn) << where;
      EXPECT_EQ(script.localWords(1), 150) << where;
      EXPECT_EQ(script.localWords(3), 326) << where;
    }
    const auto partner_sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kGetPartnerIdAndLevelCopies);
    for (const auto& row : kGetPartnerIdAndLevelCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&GetPartnerIdAndLevel>(row, partner_sections, kGetPartnerIdAndLevelSize));
      const PlayerStatsRecord stats = player_stats(rdram);
      for (const int8_t partner : {0, 4}) {
        stats.current_partner() = partner;
        // The level is a byte at 0x15 in an 8-byte entry per partner, so partner 0 has it at 0x15
        // and partner 4 at 0x35. It is set to one more than the id, so that mixing up the two
        // results would show.
        guest::store<int8_t>(rdram, player_stats.address + 0x15 + 8 * static_cast<addr_t>(partner),
                             static_cast<int8_t>(partner + 1));
        // Both results go out through variables: the id to the first argument and the level to the
        // second.
        const int32_t vars[] = {local(8), local(9)};
        EXPECT_EQ(run(row, partner_sections, vars, true), kScriptDoneGoOn) << row.section;
        EXPECT_EQ(script.localWords(8), partner) << row.section;
        EXPECT_EQ(script.localWords(9), partner + 1) << row.section;
      }
    }
  });
}

}  // namespace
}  // namespace dupleshade_kit_test
}  // namespace game
