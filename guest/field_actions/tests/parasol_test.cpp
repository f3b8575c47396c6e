// The parasol (action state 25) call by call on the collision fixture: the disguise with
// its trail, effect, spin-up, 270-degree pass and spin-down; the blocked start; the open
// parasol without a target; the turn back; and the choice of the NPC to copy.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "../../player_movement/tests/player_fixture.h"
#include "boot_core/time_freeze.h"
#include "calls/game_states.h"
#include "field_actions/parasol.h"
#include "game_data/effect_spawn.h"
#include "game_states/npc_queries.h"
#include "game_states/npc_record.h"
#include "player_movement/disguise.h"

namespace game::player_testing {
namespace parasol_tests {

constexpr uint32_t kParasolRom = 0xE2A6B0, kParasolRomEnd = 0xE2B530;
constexpr addr_t kTarget = 0x80250000, kDisguiseNpc = 0x80250400;
constexpr int8_t kLook = 3;

struct Spawn {
  addr_t effect;
  std::vector<float> floats;
  std::vector<int32_t> ints;
};

struct Log {
  std::vector<uint32_t> anims;
  std::vector<int32_t> freeze_modes, created, deleted;
  std::vector<Spawn> spawns;
  int32_t syncs = 0;
  // With -1 the disguise goes ahead; the blocked-start test sets 0, so a zero default would block
  // every run.
  int32_t side_clearance = -1;
  addr_t nearest = kTarget;
  float sprite_yaw = 10.0f;
};
Log& log() {
  static Log l;
  return l;
}

// One handler is instantiated per effect address, because the call itself carries nothing that
// tells which effect was asked for.
template <addr_t kEffect>
void record_spawn(uint8_t* rdram, recomp_context* ctx) {
  Spawn s{kEffect, {}, {}};
  const auto f = [&](uint64_t r) { return std::bit_cast<float>(static_cast<uint32_t>(r)); };
  // Reads stack arguments. The calling convention passes the first four argument words in r4 to r7
  // and the following ones from offset 16 above the stack pointer in r29.
  const auto word = [&](uint32_t at) { return guest::load<uint32_t>(rdram, static_cast<addr_t>(ctx->r29) + at); };
  s.ints.push_back(static_cast<int32_t>(ctx->r4));
  s.floats = {f(ctx->r5), f(ctx->r6), f(ctx->r7), std::bit_cast<float>(word(16))};
  // The effects take different argument lists beyond the fifth word, so only the words that belong
  // to the effect are read. An effect handled by neither branch, such as the sparkles, records one
  // integer and four floats.
  if constexpr (kEffect == effects::spawn_effect_84.address) {
    s.floats.push_back(std::bit_cast<float>(word(20)));
  } else if constexpr (kEffect == effects::spawn_stars_shimmer.address) {
    s.floats.push_back(std::bit_cast<float>(word(20)));
    s.ints.push_back(static_cast<int32_t>(word(24)));
    s.ints.push_back(static_cast<int32_t>(word(28)));
  }
  log().spawns.push_back(s);
}

class Parasol : public PlayerRoom {
 protected:
  void SetUp() override {
    PlayerRoom::SetUp();
    // The log is static and outlives a test, so the entries and changed answers of the previous
    // test must be dropped here.
    log() = Log{};
    world->add_floor(-300, -300, 300, 300, 0.0f);
    world->install();
    stand_in<&player_set_anim>(call::player_set_anim.address, [](uint8_t*, recomp_context* ctx) {
      log().anims.push_back(static_cast<uint32_t>(ctx->r4));
    });
    stand_in<&player_calc_sprite_yaw>(call::player_calc_sprite_yaw.address,
                                      [](uint8_t*, recomp_context* ctx) { ctx->f0.fl = log().sprite_yaw; });
    stand_in<&player_create_disguise_npc>(call::player_create_disguise_npc.address, [](uint8_t*, recomp_context* ctx) {
      log().created.push_back(static_cast<int32_t>(ctx->r4));
      ctx->r2 = 1;
    });
    stand_in<&player_sync_disguise_npc>(call::player_sync_disguise_npc.address,
                                        [](uint8_t*, recomp_context*) { ++log().syncs; });
    stand_in<&set_time_freeze_mode>(call::set_time_freeze_mode.address, [](uint8_t*, recomp_context* ctx) {
      log().freeze_modes.push_back(static_cast<int32_t>(ctx->r4));
    });
    stand_in<&npc_nearest_in_radius>(call::npc_nearest_in_radius.address,
                                     [](uint8_t*, recomp_context* ctx) { ctx->r2 = log().nearest; });
    stand_in<&npc_by_list_index>(call::npc_by_list_index.address,
                                 [](uint8_t*, recomp_context* ctx) { ctx->r2 = kDisguiseNpc; });
    stand_in<&delete_npc_by_index>(call::delete_npc_by_index.address, [](uint8_t*, recomp_context* ctx) {
      log().deleted.push_back(static_cast<int32_t>(ctx->r4));
    });
    stand_in<&player_test_side_clearance>(call::player_test_side_clearance.address,
                                          [](uint8_t*, recomp_context* ctx) { ctx->r2 = log().side_clearance; });
    recomp::overlays::replace_function(effects::spawn_sparkles.address, &record_spawn<effects::spawn_sparkles.address>);
    recomp::overlays::replace_function(effects::spawn_stars_shimmer.address,
                                       &record_spawn<effects::spawn_stars_shimmer.address>);
    recomp::overlays::replace_function(effects::spawn_effect_84.address,
                                       &record_spawn<effects::spawn_effect_84.address>);
    player = place_player(0.0f, 0.0f, 0.0f);
    player.flags2() |= PlayerRecord::kAltCharacter;
    player.parasol_disguise() = kLook;
    status.character_flags() = 1;
    data::disguise_npc_index(rdram) = 7;
    // Zeroes the first 0x100 bytes of both records, so that flags and angles start from known
    // values. The records lie 0x400 apart and cannot overlap.
    for (const addr_t npc : {kTarget, kDisguiseNpc})
      for (uint32_t i = 0; i < 0x100; i += 4)
        guest::store<uint32_t>(rdram, npc + i, 0);
    // The height of 0.5 is within the one unit that the target search allows. This position and
    // the facing of 180 come back as arguments of the effect in the disguise test.
    target().pos().set(0.0f, 0.5f, -50.0f);
    target().facing_target() = 180;
    call::load_rom_range(rdram, kParasolRom, kParasolRomEnd, 0x802B6000);
    // Written after the range is loaded, so that the tests run with these values whatever the load
    // puts there. The disguise test depends on 2.5: a spin of -50 needs 20 calls to reach 0.
    data::parasol_disguise_slowdown_up(rdram) = 2.5;
    data::parasol_disguise_slowdown_down(rdram) = 2.5;
    data::parasol_return_slowdown_up(rdram) = 5.0;
    data::parasol_return_slowdown_down(rdram) = 5.0;
    // Enters the state by hand. The changed flag marks the next update as the entry, which is why
    // the entry counts as call 1 in every expected number.
    player.action_state() = kActionParasol;
    player.flags() |= PlayerRecord::kActionChanged;
  }

  NpcRecord target() { return NpcRecord(rdram, kTarget); }
  NpcRecord disguise() { return NpcRecord(rdram, kDisguiseNpc); }
  ParasolBlock block() { return parasol_block(rdram); }

  // Runs the update until the state ends (at most `limit` calls), with the animation's
  // notify word raised from call `notify_from` on; the substate after every call.
  std::vector<int32_t> run(int32_t limit, int32_t notify_from = 1 << 30) {
    std::vector<int32_t> substates;
    // The state is tested before each call, so the call that leaves it is still recorded. The size
    // of the result is therefore the number of calls the state took, its last one included.
    for (int32_t call_number = 1; call_number <= limit && player.action_state() == kActionParasol; ++call_number) {
      // Written before every call, so the word never keeps a value from the previous one. The
      // default of 1 << 30 lies beyond any limit used here and means that the notify is never
      // raised.
      player.anim_notify() = call_number >= notify_from ? 1 : 0;
      action_update_parasol(rdram);
      substates.push_back(player.action_substate());
      rotations.push_back(player.sprite_rotation());
      spins.push_back(block().spin());
    }
    return substates;
  }
  // The first call (1-based) after which the substate was `phase`, 0 if never.
  static int32_t first(const std::vector<int32_t>& substates, int32_t phase) {
    // Converts from the vector's index to the call number: index 20 holds the result of call 21.
    // Since 0 means never, callers that subtract from the result must first make sure that the
    // substate was reached.
    for (size_t i = 0; i < substates.size(); ++i)
      if (substates[i] == phase)
        return static_cast<int32_t>(i + 1);
    return 0;
  }
  // Keeps the order of the calls, which the comparison of the first and second sparkle relies on.
  std::vector<Spawn> spawns_of(addr_t effect) {
    std::vector<Spawn> out;
    for (const Spawn& s : log().spawns)
      if (s.effect == effect)
        out.push_back(s);
    return out;
  }

  // Refers to no guest memory until SetUp assigns the placed player.
  PlayerRecord player{nullptr, 0};
  // Both lists grow by one entry per call and are not cleared by run, so their indices match the
  // call numbers only for the first run in a test.
  std::vector<float> rotations, spins;
};

TEST_F(Parasol, TheDisguiseSpinsIntoTheLookOfTheNpcInFront) {
  const std::vector<int32_t> s = run(300, 21);
  ASSERT_EQ(player.action_state(), kActionStanding) << "the state ends";
  // 20 calls of opening (the entry counts), the notify, 12 of spin-up, 10 more of spinning.
  EXPECT_EQ(first(s, 1), 1);
  EXPECT_EQ(first(s, 2), 20);
  EXPECT_EQ(first(s, 3), 21);
  EXPECT_EQ(first(s, 4), 33);
  EXPECT_EQ(log().anims, (std::vector<uint32_t>{0xC0024, 0xC0025}));
  // The pass: from call 44 on, the first spin step that carries the sprite down through 270.
  const int32_t pass = first(s, 5);
  ASSERT_GT(pass, 43);
  const float before = rotations[pass - 2], after = rotations[pass - 1];
  EXPECT_TRUE(before > 270.0f && after <= 270.0f) << before << " -> " << after;
  // Checks each earlier call from 44 on, so that a crossing the code should have taken cannot go
  // unnoticed.
  for (int32_t c = 44; c < pass; ++c)
    EXPECT_FALSE(rotations[c - 2] > 270.0f && rotations[c - 1] <= 270.0f) << c;
  EXPECT_EQ(log().created, (std::vector<int32_t>{kLook}));
  EXPECT_EQ(log().syncs, 1);
  EXPECT_NE(player.flags2() & PlayerRecord::kDisguised, 0u);
  EXPECT_NE(status.character_flags() & 0x2, 0);
  EXPECT_EQ(first(s, 7), pass + 2);
  // The spin: -2 a frame from call 22 on, held at -50 from 25 steps later.
  EXPECT_FLOAT_EQ(spins[21], -2.0f);
  // Entry 44 belongs to call 45, the 24th step of the spin: 24 x -2 = -48. The next step reaches
  // the limit.
  EXPECT_FLOAT_EQ(spins[44], -48.0f);
  EXPECT_FLOAT_EQ(spins[45], -50.0f);
  for (const float spin : spins)
    EXPECT_LE(std::fabs(spin), 50.0f);
  // The spin-down slows by 2.5 a frame and stops facing 0; the disguise NPC faces that way.
  const int32_t stop = first(s, 8);
  EXPECT_EQ(stop, first(s, 7) + 20) << "-50 + 20 x 2.5 reaches 0";
  EXPECT_FLOAT_EQ(rotations[stop - 1], 0.0f);
  EXPECT_EQ(disguise().facing_side(), 0);
  EXPECT_FLOAT_EQ(disguise().yaw(), 270.0f);
  EXPECT_EQ(disguise().facing_target(), 270);
  EXPECT_FLOAT_EQ(player.facing_heading(), 270.0f);
  // Ten more calls follow the one that stopped the sprite; the last of them leaves the state.
  EXPECT_EQ(static_cast<int32_t>(s.size()), stop + 10);
  // Mode 2 is set once during the disguise and mode 0 ends it; a missing 0 would mean that the
  // state left the freeze on.
  EXPECT_EQ(log().freeze_modes, (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(player.flags() & PlayerRecord::kParasolPose, 0u);
  EXPECT_EQ(disguise().flags() & 0x40000, 0u);
  EXPECT_EQ(player.action_lock_count(), 0);
  EXPECT_EQ(sounds(), (std::vector<int32_t>{0x92, 0xFD, 0xFE}));
  // The trail: placed 30 to the camera's left at count 11, a sparkle on each odd count
  // below it, moved on 10 along the sprite's facing; the effect on the NPC at 0.
  const std::vector<Spawn> sparkles = spawns_of(effects::spawn_sparkles.address);
  // The odd counts below 11 are 9, 7, 5, 3 and 1, hence five sparkles.
  ASSERT_EQ(sparkles.size(), 5u);
  EXPECT_EQ(sparkles[0].ints[0], 3);
  EXPECT_NEAR(sparkles[0].floats[0], -30.0f - 8.0f, 0.05);
  EXPECT_FLOAT_EQ(sparkles[0].floats[1], -20.0f + 50.0f);
  EXPECT_NEAR(sparkles[0].floats[2], 0.0f, 0.05);
  EXPECT_FLOAT_EQ(sparkles[0].floats[3], 2.0f);
  EXPECT_NEAR(sparkles[1].floats[0], sparkles[0].floats[0] - 10.0f, 0.05) << "the sprite faces the camera: -x";
  const std::vector<Spawn> effect = spawns_of(effects::spawn_effect_84.address);
  ASSERT_EQ(effect.size(), 1u);
  // The effect gets the look less one, here 2, while the NPC was created with the look itself, 3.
  EXPECT_EQ(effect[0].ints[0], kLook - 1);
  EXPECT_EQ(effect[0].floats, (std::vector<float>{0.0f, 0.5f, -50.0f, 1.0f, 180.0f}));
  // The stars: ten from the end of the spin-up, a shimmer at 8 and 4.
  const std::vector<Spawn> stars = spawns_of(effects::spawn_stars_shimmer.address);
  ASSERT_EQ(stars.size(), 2u);
  EXPECT_EQ(stars[0].ints, (std::vector<int32_t>{4, 40, 30}));
  EXPECT_EQ(stars[0].floats, (std::vector<float>{0.0f, 0.0f, 0.0f, 50.0f, 50.0f}));
}

// A target is still found here, since only the clearance differs from the disguise test. That is
// why the effect appears although no trail is laid and time is never frozen.
TEST_F(Parasol, ABlockedStartGivesUpAfterTenCallsYetPlaysTheTargetsEffect) {
  log().side_clearance = 0;
  const std::vector<int32_t> s = run(40);
  EXPECT_EQ(log().anims, (std::vector<uint32_t>{0xC0027}));
  EXPECT_EQ(s.size(), 10u) << "the entry call counts the first of the ten";
  EXPECT_EQ(player.action_state(), kActionStanding);
  EXPECT_EQ(spawns_of(effects::spawn_effect_84.address).size(), 1u) << "the trail count is 0 at once";
  EXPECT_TRUE(spawns_of(effects::spawn_sparkles.address).empty());
  EXPECT_TRUE(log().freeze_modes.empty());
  EXPECT_EQ(player.action_lock_count(), 0);
}

TEST_F(Parasol, WithoutATargetTheParasolOnlyOpens) {
  // A look of 0 makes the search fail. Opening still takes 20 calls, as in the disguise, but then
  // leads to substate 40, where the state waits for the notify at call 25.
  player.parasol_disguise() = 0;
  const std::vector<int32_t> s = run(40, 25);
  EXPECT_EQ(first(s, 40), 20);
  EXPECT_EQ(s.size(), 25u);
  EXPECT_EQ(log().anims, (std::vector<uint32_t>{0xC0024, 0xC0025}));
  EXPECT_TRUE(log().freeze_modes.empty());
  EXPECT_TRUE(spawns_of(effects::spawn_effect_84.address).empty());
  EXPECT_EQ(player.action_state(), kActionStanding);
}

TEST_F(Parasol, TurningBackSpinsTheDisguiseAwayAndStopsFacing180) {
  // The flag, the status bit, the look and a height of 30 are all set to values that differ from
  // the expected end, so each check below proves that turning back changed them.
  player.flags2() |= PlayerRecord::kDisguised;
  status.character_flags() |= 0x2;
  player.disguise() = kLook;
  player.collision_height() = 30;
  player.sprite_rotation() = 100.0f;  // facing away: the spin turns upward
  // No notify is raised in this run: the way back does not wait for one.
  const std::vector<int32_t> s = run(300);
  ASSERT_EQ(player.action_state(), kActionStanding);
  EXPECT_EQ(block().turning_back(), 1);
  EXPECT_EQ(first(s, 21), 40);
  const int32_t pass = first(s, 22);
  ASSERT_GT(pass, 40);
  // The mirror image of the disguise's pass: the rotation now has to rise through 270.
  EXPECT_TRUE(rotations[pass - 2] < 270.0f && rotations[pass - 1] >= 270.0f);
  // 7 is the list index that SetUp stored for the disguise NPC.
  EXPECT_EQ(log().deleted, (std::vector<int32_t>{7}));
  EXPECT_EQ(player.flags2() & PlayerRecord::kDisguised, 0u);
  EXPECT_EQ(status.character_flags() & 0x2, 0);
  EXPECT_EQ(player.disguise(), 0);
  EXPECT_EQ(player.collision_height(), 55);
  EXPECT_EQ(player.collision_width(), 38);
  EXPECT_EQ(first(s, 23), pass + 2);
  const int32_t stop = first(s, 24);
  EXPECT_FLOAT_EQ(rotations[stop - 1], 180.0f);
  EXPECT_EQ(data::sprite_flip_side(rdram), 1);
  EXPECT_EQ(data::sprite_facing_hold(rdram), 90);
  EXPECT_FLOAT_EQ(player.yaw(), 90.0f);
  EXPECT_EQ(static_cast<int32_t>(s.size()), stop + 10);
  EXPECT_EQ(log().freeze_modes, (std::vector<int32_t>{0}));
  EXPECT_EQ(sounds().front(), 0xFD);
  EXPECT_EQ(spawns_of(effects::spawn_stars_shimmer.address).size(), 2u) << "12 stars: shimmers at 8 and 4";
  EXPECT_EQ(player.action_lock_count(), 0);
}

TEST_F(Parasol, TheTargetIsTheNearNpcAtTheSameHeightWithinThirtyDegrees) {
  struct Case {
    const char* name;
    float npc_y, sprite_yaw;
    uint8_t status_bits;
    int8_t look;
    addr_t expected;
  };
  const Case cases[] = {
      {"ahead", 0.5f, 10.0f, 0, kLook, kTarget},     {"one unit up", 1.0f, 0.0f, 0, kLook, kTarget},
      {"too high", 1.5f, 0.0f, 0, kLook, 0},         {"thirty degrees off", 0.0f, 30.0f, 0, kLook, kTarget},
      {"beyond the cone", 0.0f, 31.0f, 0, kLook, 0}, {"a skipped search", 0.0f, 0.0f, 0x8, kLook, 0},
      {"no look to take", 0.0f, 0.0f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target().pos().y() = c.npc_y;
    log().sprite_yaw = c.sprite_yaw;
    // Rewritten for each case, because the search clears bit 0x8 and a skip would otherwise be
    // gone or left over.
    status.character_flags() = static_cast<uint8_t>(1 | c.status_bits);
    player.parasol_disguise() = c.look;
    EXPECT_EQ(parasol_find_target(rdram), c.expected);
    EXPECT_EQ(status.character_flags() & 0x8, 0) << "a skip is consumed";
  }
  // The last case left the look at 0, which alone makes the search fail. Restoring it leaves the
  // missing NPC as the only reason for the 0 expected below.
  log().nearest = 0;
  player.parasol_disguise() = kLook;
  EXPECT_EQ(parasol_find_target(rdram), 0u) << "no NPC near";
}

}  // namespace parasol_tests
}  // namespace game::player_testing
