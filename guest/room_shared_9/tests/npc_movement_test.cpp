// Player, partner and NPC movement functions: every placement run by a script through the
// lookup with its section resident; the player record, the partner and the script read
// back where the game keeps them, the NPC lookups and the floor probe seen by stand-ins
// at their addresses.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "effects_maps/trail_following.h"
#include "game_data/collision_probes.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/testing/copy_sections.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/npc_movement.h"
#include "script_interpreter/native.h"
#include "script_interpreter_testing/script_test.h"

namespace game {
namespace npc_movement_test {
namespace {

using guest::addr_t;
using namespace game::testing;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

constexpr addr_t kNpc = 0x80470000, kEnemy = 0x80470400;

std::vector<int32_t> lookups;
std::vector<addr_t> shadows_off;
struct Probe {
  uint32_t mask;
  float x, y, z, length, yaw, width;
};
std::vector<Probe> probes;
bool floor_hit = true;
float floor_distance = 12.0f;

// Serves both lookup functions, so the tests see the id asked for but not which of the two was
// called. The address has its top bit set; going through int32_t sign-extends it, as a MIPS
// register holds a 32-bit value.
void find_npc_stand_in(uint8_t*, recomp_context* ctx) {
  lookups.push_back(static_cast<int32_t>(ctx->r4));
  ctx->r2 = static_cast<int32_t>(kNpc);
}
// A sine of its own for the bobs: a ramp of 1 every 90 degrees, from -2 at 180 on.
float sine_stand_in_of(float degrees) { return degrees < 180.0f ? degrees / 90.0f : degrees / 90.0f - 4.0f; }
// The angle arrives in f12 and the result leaves in f0. The ramp gives 1 at 90 degrees, jumps to
// -2 at 180 and climbs back to -1 at 270 and 0 at 360.
void sine_stand_in(uint8_t*, recomp_context* ctx) { ctx->f0.fl = sine_stand_in_of(ctx->f12.fl); }
void shadow_off_stand_in(uint8_t*, recomp_context* ctx) { shadows_off.push_back(static_cast<addr_t>(ctx->r4)); }
// The first four arguments come in registers: the mask, then pointers to x, y and z. The rest lie
// on the stack from sp + 16, past the space reserved for those four: a pointer to the length, then
// yaw and width by value.
void floor_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const auto sp = static_cast<addr_t>(ctx->r29);
  const addr_t length = guest::load<uint32_t>(rdram, sp + 16);
  probes.push_back({static_cast<uint32_t>(ctx->r4), guest::load<float>(rdram, static_cast<addr_t>(ctx->r5)),
                    guest::load<float>(rdram, static_cast<addr_t>(ctx->r6)),
                    guest::load<float>(rdram, static_cast<addr_t>(ctx->r7)), guest::load<float>(rdram, length),
                    guest::load<float>(rdram, sp + 20), guest::load<float>(rdram, sp + 24)});
  // The length is both input and output: the reach going in, the distance found coming out. It has
  // to be recorded above before this store replaces it. The distance is written even when no floor
  // is reported.
  guest::store<float>(rdram, length, floor_distance);
  ctx->r2 = floor_hit ? 1 : 0;
}

// A test calls stand_in first, then place for each family of copies, then run or start_copy for a
// single row. Functions that must hold their script, or that need a field of the script set before
// their first frame, go through start_copy; the others go through run.
class NpcMovement : public ScriptTest {
 protected:
  void stand_in() {
    using recomp::overlays::replace_function;
    replace_function(call::find_npc_by_id.address, find_npc_stand_in);
    replace_function(call::find_npc_by_id_or_null.address, find_npc_stand_in);
    replace_function(call::npc_disable_shadow.address, shadow_off_stand_in);
    replace_function(call::test_floor_three_rays.address, floor_stand_in);
  }
  // Checks every row of the family and notes where each section was bound. start_copy needs that
  // address to make the row's section resident, so a family must be placed before any of its rows
  // is started.
  void place(Rows rows, recomp_func_t* entry) {
    const auto sections = guest::testing::bind_copy_sections(rows);
    for (const auto& row : rows)
      ASSERT_TRUE(guest::testing::expect_copy_entry(entry, row, sections));
    for (const auto& [section, address] : sections)
      addresses[section] = address;
  }
  // Starts the copy with `args` from a script that sets local word 8 once it is done.
  ScriptInstance start_copy(const guest::CopyRow<guest::NoCopyValues>& row, std::vector<int32_t> args) {
    guest::testing::make_section_resident(row.section, addresses.at(row.section));
    // Emptied at each start, so a test can compare the whole list with the lookups of one run. The
    // shadows_off and probes lists are not emptied here; the tests that read them do it
    // themselves.
    lookups.clear();
    Bytecode code = bytecode();
    // Local word 8 tells whether the native call let the script go on: 0 while it holds the
    // script, 7 once it is done.
    code.op(op::ASSIGN, LW(8), 0);
    // The argument count is fixed when the bytecode is built, hence a branch for each size. The
    // last branch reads exactly three, so a longer list would lose its tail.
    if (args.size() == 0)
      code.op(op::CALL_NATIVE, ADDR(row.address));
    else if (args.size() == 1)
      code.op(op::CALL_NATIVE, ADDR(row.address), args[0]);
    else if (args.size() == 2)
      code.op(op::CALL_NATIVE, ADDR(row.address), args[0], args[1]);
    else
      code.op(op::CALL_NATIVE, ADDR(row.address), args[0], args[1], args[2]);
    return start(code.op(op::ASSIGN, LW(8), 7).op(op::PAUSE_FRAMES, 100).end());
  }
  // For functions that finish on their first call: one frame must be enough to reach the
  // assignment after the call.
  ScriptInstance run(const guest::CopyRow<guest::NoCopyValues>& row, std::vector<int32_t> args = {}) {
    const ScriptInstance script = start_copy(row, std::move(args));
    frames(1);
    EXPECT_EQ(script.localWords(8), 7) << "returned 2";
    return script;
  }
  NpcRecord npc() { return NpcRecord(rdram, kNpc); }

  std::map<size_t, addr_t> addresses;
};

// Player and partner are judged separately. The player's push is set when either its floor or its
// takeoff collider matches; the partner is moved only by the collider it stands on, and only while
// one is out.
TEST_F(NpcMovement, WalkwaysPushThePlayerAndThePartnerOnTheirColliders) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    place(kPushAlongXOnCollidersCopies, &guest::copy_entry<&PushAlongXOnColliders>);
    place(kPushAlongXOnColliderCopies, &guest::copy_entry<&PushAlongXOnCollider>);
    struct Case {
      const char* what;
      int16_t floor, takeoff, partner_floor;
      int8_t partner_out;
      // The push starts at 9 and is replaced, not added to: a match leaves -3, not 6, and 9 means
      // it was left alone. The partner's x starts at 50 and is added to, so a match gives 47.
      float push, partner_x;  // after a push of -3 along x on colliders 20 and 30 (or 20 alone)
      bool looked_up;
    };
    const Case two[] = {
        {"on A", 20, -1, -1, 1, -3.0f, 50.0f, true},
        {"leaving B", -1, 30, -1, 1, -3.0f, 50.0f, true},
        {"off both", 5, 6, 30, 1, 9.0f, 47.0f, true},  // the push is not cleared
        {"partner on A, none out", 5, 6, 20, 0, 9.0f, 50.0f, false},
    };
    // The form with one collider knows only 20. A partner standing on 30 therefore stays at 50,
    // where the form with two would move it to 47.
    const Case one[] = {
        {"on K", 20, -1, 20, 1, -3.0f, 47.0f, true},
        {"leaving K", 5, 20, 30, 1, -3.0f, 50.0f, true},
        {"elsewhere", 30, 30, 30, 1, 9.0f, 50.0f, true},
    };
    // Runs each case against each placement. All the inputs are written again before each run
    // because reset_game_state follows every case.
    const auto check = [&](Rows rows, const Case* cases, size_t count, std::vector<int32_t> args) {
      for (const auto& row : rows) {
        for (size_t i = 0; i < count; ++i) {
          const Case& c = cases[i];
          const std::string where = std::string(c.what) + " in section " + std::to_string(row.section);
          player_contact(rdram).floor_collider() = c.floor;
          player_contact(rdram).takeoff_collider() = c.takeoff;
          player_record(rdram).push_x() = 9.0f;
          player_stats(rdram).current_partner() = c.partner_out;
          npc().floor_collider() = c.partner_floor;
          npc().pos().x() = 50.0f;
          run(row, args);
          EXPECT_EQ(player_record(rdram).push_x(), c.push) << where;
          EXPECT_EQ(npc().pos().x(), c.partner_x) << where;
          EXPECT_EQ(lookups, c.looked_up ? std::vector<int32_t>{-4} : std::vector<int32_t>{}) << where;
          reset_game_state();
        }
      }
    };
    check(kPushAlongXOnCollidersCopies, two, std::size(two), {-3, 20, 30});
    check(kPushAlongXOnColliderCopies, one, std::size(one), {-3, 20});
  });
}

// The probe starts at y = 13, which is 11 above the feet at y = 2, and is 12 long, so it ends at y
// = 1, one unit below them. Mask, yaw and width must be those of the NPC's record.
TEST_F(NpcMovement, TheColliderBelowThePartnerIsWithinOneUnitOfItsFeet) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    place(kGetColliderBelowPartnerCopies, &guest::copy_entry<&GetColliderBelowPartner>);
    struct Case {
      const char* what;
      int16_t marker;
      bool hit;
      float distance;
      int32_t result;
      bool probed;
    };
    // A hit counts up to and including 12; at 12.5 the result is -1 although the probe reported a
    // floor. The last case would be a hit at distance 1, so its -1 can come only from the negative
    // marker, which also keeps the probe from being called.
    const Case cases[] = {{"floor at the reach", 0, true, 12.0f, 77, true},
                          {"floor past the reach", 0, true, 12.5f, -1, true},
                          {"no floor", 3, false, 12.0f, -1, true},
                          {"marker negative", -1, true, 1.0f, -1, false}};
    for (const auto& row : kGetColliderBelowPartnerCopies) {
      for (const Case& c : cases) {
        const std::string where = std::string(c.what) + " in section " + std::to_string(row.section);
        npc().pos().set(1.0f, 2.0f, 3.0f);
        npc().yaw() = 45.0f;
        npc().collision_diameter() = 24;
        npc().collision_mask() = 0x40000;
        player_contact(rdram).blast_marker() = c.marker;
        data::last_collider_hit(rdram) = 77;
        floor_hit = c.hit;
        floor_distance = c.distance;
        probes.clear();
        // The argument names local word 4 itself, not its value: the function stores its result
        // there.
        const ScriptInstance script = run(row, {LW(4)});
        EXPECT_EQ(script.localWords(4), c.result) << where;
        EXPECT_EQ(lookups, std::vector<int32_t>{-4}) << where;
        // Stops the test when the count is wrong, so that probes[0] below is not read from an
        // empty list.
        ASSERT_EQ(probes.size(), c.probed ? 1u : 0u) << where;
        if (c.probed) {
          const Probe& p = probes[0];
          EXPECT_EQ(p.mask, 0x40000u);
          EXPECT_EQ(std::vector<float>({p.x, p.y, p.z, p.length, p.yaw, p.width}),
                    std::vector<float>({1.0f, 13.0f, 3.0f, 12.0f, 45.0f, 24.0f}))
              << where;
        }
        reset_game_state();
      }
    }
  });
}

TEST_F(NpcMovement, WaitsBobsShadowsAndYaws) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    // The wait holds its script until the partner NPC's flag 0x1000 is set.
    place(kWaitForPartnerNpcFlag1000Copies, &guest::copy_entry<&WaitForPartnerNpcFlag1000>);
    for (const auto& row : kWaitForPartnerNpcFlag1000Copies) {
      // Every bit below 0x1000 is set, so a wait that accepted some other low flag would end too
      // early.
      npc().flags() = 0x0FFF;
      const ScriptInstance script = start_copy(row, {});
      frames(3);
      EXPECT_EQ(script.localWords(8), 0) << "section " << row.section;
      npc().flags() = 0x1000;
      frames(1);
      EXPECT_EQ(script.localWords(8), 7) << "section " << row.section;
      reset_game_state();
    }
    // The bobs: the owner NPC looked up once, its sprite offset amplitude × the sine of the
    // phase before each step (a stand-in sine, so that the truncation shows without the
    // game's sine table), the phase back at 0 after a whole period; never done.
    recomp::overlays::replace_function(call::sine_degrees.address, sine_stand_in);
    // The period is the number of frames in a full turn: 360 / 4.5 = 80 for the slow bob and 360 /
    // 18 = 20 for the fast one.
    struct Bob {
      Rows rows;
      recomp_func_t* entry;
      float amplitude, step;
      int period;
    };
    for (const Bob& b : {Bob{kBobOwnerNpcSlowCopies, &guest::copy_entry<&BobOwnerNpcSlow>, 5.0f, 4.5f, 80},
                         Bob{kBobOwnerNpcFastCopies, &guest::copy_entry<&BobOwnerNpcFast>, 6.0f, 18.0f, 20}}) {
      place(b.rows, b.entry);
      const ScriptInstance script = start_copy(b.rows[0], {});
      // Set after the start but before the first frame, which is when the function looks its owner
      // up.
      script.ownerNpcId() = 9;
      std::vector<int32_t> offsets, want;
      for (int frame = 0; frame < b.period; ++frame) {
        frames(1);
        offsets.push_back(npc().draw_offset_y());
        // The cast drops the fraction towards zero. For the slow bob, frame 5 is at 22.5 degrees:
        // 5 × 0.25 = 1.25 gives 1. Frame 41 is at 184.5 degrees: 5 × -1.95 = -9.75 gives -9, where
        // rounding down would give -10.
        want.push_back(static_cast<int32_t>(b.amplitude * sine_stand_in_of(b.step * static_cast<float>(frame))));
      }
      EXPECT_EQ(offsets, want);
      EXPECT_EQ(lookups, std::vector<int32_t>{9});
      // The phase is kept as a float in scratch word 1. Multiples of 4.5 and 18 are exact in a
      // float, so the phase can be compared with exactly 0.
      EXPECT_EQ(guest::load<float>(rdram, script.scratch(1).address()), 0.0f);
      EXPECT_EQ(script.localWords(8), 0);
      reset_game_state();
    }
    // The shadow scale of an NPC given by its address.
    place(kSetNpcShadowScaleCopies, &guest::copy_entry<&SetNpcShadowScale>);
    for (const auto& row : kSetNpcShadowScaleCopies) {
      npc().shadow_scale() = 1.0f;
      run(row, {ADDR(kNpc), FX(0.75)});
      EXPECT_EQ(npc().shadow_scale(), 0.75f) << "section " << row.section;
      reset_game_state();
    }
    // The owner's shadow switched off: the NPC of the script's enemy record.
    place(kDisableOwnerNpcShadowCopies, &guest::copy_entry<&DisableOwnerNpcShadow>);
    // The id goes through two steps: the script's owner actor is the address of this record, and
    // the record's NPC id, 12, is what must be looked up. The shadow call must then receive the
    // address that the lookup returned.
    EnemyRecord(rdram, kEnemy).npc_id() = 12;
    const ScriptInstance owner = start_copy(kDisableOwnerNpcShadowCopies[0], {});
    owner.ownerActorId() = static_cast<int32_t>(kEnemy);
    shadows_off.clear();
    frames(1);
    EXPECT_EQ(owner.localWords(8), 7);
    EXPECT_EQ(lookups, std::vector<int32_t>{12});
    EXPECT_EQ(shadows_off, std::vector<addr_t>{kNpc});
    reset_game_state();
    // The yaw between (local 0, local 2) and (local 3, local 5), in whole degrees.
    place(kGetYawBetweenLocalPointsCopies, &guest::copy_entry<&GetYawBetweenLocalPoints>);
    // Yaw 0 points towards negative z and 90 towards positive x. Local words 1 and 4 hold 99 so
    // that a function reading them as coordinates would give another angle. The result comes back
    // in local word 10.
    for (const auto& row : kGetYawBetweenLocalPointsCopies) {
      for (const auto& [to, yaw] : std::vector<std::pair<std::array<int32_t, 2>, int32_t>>{
               {{10, 0}, 90}, {{-10, 0}, 270}, {{0, 10}, 180}, {{0, -10}, 0}}) {
        const ScriptInstance script = start(bytecode()
                                                .op(op::ASSIGN, LW(0), 0)
                                                .op(op::ASSIGN, LW(1), 99)
                                                .op(op::ASSIGN, LW(2), 0)
                                                .op(op::ASSIGN, LW(3), to[0])
                                                .op(op::ASSIGN, LW(4), 99)
                                                .op(op::ASSIGN, LW(5), to[1])
                                                .op(op::CALL_NATIVE, ADDR(row.address))
                                                .op(op::PAUSE_FRAMES, 100)
                                                .end());
        guest::testing::make_section_resident(row.section, addresses.at(row.section));
        frames(1);
        EXPECT_EQ(script.localWords(10), yaw) << "section " << row.section << " to " << to[0] << ", " << to[1];
        reset_game_state();
      }
    }
  });
}

// The owner NPC's trail, kept by the trail service: the copy adds the player's new
// position to the trail, and one step moves the NPC exactly as the service's own step
// does from the same state.
TEST_F(NpcMovement, TheOwnerNpcRecordsItsLeadersTrailAndStepsAlongIt) {
  EXPECT_CHILD_OK([&] {
    stand_in();
    place(kRecordOwnerNpcTrailCopies, &guest::copy_entry<&RecordOwnerNpcTrail>);
    place(kStepOwnerNpcAlongTrailCopies, &guest::copy_entry<&StepOwnerNpcAlongTrail>);
    constexpr addr_t kTrail = 0x80471000, kAnimations = 0x80472000;
    EnemyRecord(rdram, kEnemy).npc_id() = 9;
    const TrailFollowerRecord trail(rdram, kTrail);
    // Clears the whole record first, so the trail's head starts at 0 and the fields not set below
    // are known.
    for (uint32_t i = 0; i < TrailFollowerRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, kTrail + i, 0);
    npc().trail_buffer() = kTrail;
    npc().pos().x() = 0.0f;
    npc().pos().y() = 0.0f;
    npc().pos().z() = 0.0f;
    trail.leader() = kTrailLeaderIsPlayer;
    trail.animations_ptr() = kAnimations;
    trail.walk_speed() = 2.0f;
    trail.run_speed() = 4.0f;
    trail.near_distance() = 10.0f;
    trail.far_distance() = 60.0f;
    player_record(rdram).pos_x() = 100.0f;
    player_record(rdram).pos_y() = 0.0f;
    player_record(rdram).pos_z() = 50.0f;
    // The owner is set between the start and the first frame, because the function reaches its NPC
    // through the enemy record during that frame.
    const auto run_owner = [&](const guest::CopyRow<guest::NoCopyValues>& row) {
      const ScriptInstance owner = start_copy(row, {});
      owner.ownerActorId() = static_cast<int32_t>(kEnemy);
      frames(1);
      EXPECT_EQ(owner.localWords(8), 7) << "returned 2";
      EXPECT_EQ(lookups, std::vector<int32_t>{9});
    };
    run_owner(kRecordOwnerNpcTrailCopies[0]);
    // The head moves from 0 to 1 and the player's position goes into the point at the new head. A
    // second recording from the same position must leave the head where it is.
    EXPECT_EQ(trail.head(), 1);
    EXPECT_EQ(trail.point(1).pos().x(), 100.0f);
    EXPECT_EQ(trail.point(1).pos().z(), 50.0f);
    run_owner(kRecordOwnerNpcTrailCopies[0]);
    EXPECT_EQ(trail.head(), 1) << "the player has not moved on";
    // One step through the copy, then the same step of the service from the same state.
    const auto snapshot = [&] {
      // Both records are taken whole, word by word, so a difference in any field shows. restore
      // walks them in the same order, NPC first and then trail, and the two must stay in step.
      std::vector<uint32_t> words;
      for (uint32_t i = 0; i < NpcRecord::kSize; i += 4)
        words.push_back(guest::load<uint32_t>(rdram, kNpc + i));
      for (uint32_t i = 0; i < TrailFollowerRecord::kSize; i += 4)
        words.push_back(guest::load<uint32_t>(rdram, kTrail + i));
      return words;
    };
    const auto restore = [&](const std::vector<uint32_t>& words) {
      size_t k = 0;
      for (uint32_t i = 0; i < NpcRecord::kSize; i += 4)
        guest::store<uint32_t>(rdram, kNpc + i, words[k++]);
      for (uint32_t i = 0; i < TrailFollowerRecord::kSize; i += 4)
        guest::store<uint32_t>(rdram, kTrail + i, words[k++]);
    };
    const std::vector<uint32_t> before = snapshot();
    run_owner(kStepOwnerNpcAlongTrailCopies[0]);
    const std::vector<uint32_t> stepped = snapshot();
    // Without this check, a copy and a service that both did nothing would pass the comparison
    // below.
    EXPECT_NE(stepped, before) << "the step moved nothing";
    // The first step has already changed both records, so they are put back before the service
    // takes its own step from the same start.
    restore(before);
    trail_follower_update(rdram, npc());
    EXPECT_EQ(snapshot(), stepped);
  });
}

}  // namespace
}  // namespace npc_movement_test
}  // namespace game
