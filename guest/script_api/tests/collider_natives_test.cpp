// The collider and zone natives on collision sets of the tests' own: the flag modes over
// a collider's subtree (not its siblings), the zone cast flag, the model link, the centre
// and its sound, and the safe-ground watch frame by frame with the return point it gives.

#include "script_api/collider_natives.h"

#include <gtest/gtest.h>

#include "game_data/collision.h"
#include "game_data/models.h"
#include "game_data/player_record.h"
#include "game_data/room_loading.h"
#include "script_api_fixture.h"

namespace game::testing {
namespace collider_natives_test {
namespace {

namespace cn {
inline constexpr addr_t change_flags = 0x802C9DCC, zone_rays = 0x802CA254, link = 0x802CA114;
inline constexpr addr_t refresh = 0x802CA188, centre = 0x802CA0AC, sound = 0x802CA614, watch = 0x802C9ED8;
inline constexpr addr_t link_service = 0x8005B780, update_service = 0x8005BA24, midpoint = 0x8005BE10;
}  // namespace cn

// The guest memory these tests build in: both sets' entries, the safe-ground list and the model id
// map, each in its own 0x1000 bytes.
constexpr addr_t kColliders = 0x80740000, kZones = 0x80741000, kList = 0x80742000, kIdMap = 0x80743000;

// Writes the three coordinates through the addresses in words 1 to 3. The fractions are chosen so
// that cutting them to integers shows: 1.9 has to become 1 and -2.5 has to become -2.
void midpoint_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, cn::midpoint);
  guest::store<float>(rdram, call.word[1], 1.9f);
  guest::store<float>(rdram, call.word[2], -2.5f);
  guest::store<float>(rdram, call.word[3], 3.0f);
}

// Seven records: 0 has children 1 and 2 and the sibling 6; 1 has children 3 and 5, 2 has 4.
constexpr int16_t kTree[7][2] = {{1, 6}, {3, 2}, {4, -1}, {-1, 5}, {-1, -1}, {-1, -1}, {-1, -1}};  // child, sibling

class ColliderNativesTest : public ScriptApiTest {
 protected:
  // The sets are laid out after the base setup, and the three collision services are replaced so
  // that only their arguments and the fixed midpoint matter.
  void SetUp() override {
    ScriptApiTest::SetUp();
    lay_out_sets();
    recomp::overlays::replace_function(cn::link_service, recorder<cn::link_service>);
    recomp::overlays::replace_function(cn::update_service, recorder<cn::update_service>);
    recomp::overlays::replace_function(cn::midpoint, midpoint_stand_in);
  }
  // Rebuilds both sets from the same tree. Tests call it again between cases, since flag changes
  // stay in guest memory and would carry over.
  void lay_out_sets() {
    for (const auto& [set, base] : {std::pair{collider_set(rdram), kColliders}, {zone_set(rdram), kZones}}) {
      for (int i = 0; i < 7; ++i) {
        const ColliderEntry e(rdram, base + ColliderEntry::kSize * static_cast<addr_t>(i));
        zero(e.address(), ColliderEntry::kSize);
        // Bits 0, 2 and 20 are set, so a mode can be seen to touch the low byte, the upper bits or
        // both.
        e.flags() = 0x00100005;
        e.first_child() = kTree[i][0];
        e.next_sibling() = kTree[i][1];
      }
      set.entries_ptr() = base;
      set.count() = 7;
    }
  }
  uint32_t flags(int i, bool zone = false) { return (zone ? zone_set(rdram) : collider_set(rdram)).entry(i).flags(); }
  // Runs the first frame as well, so commands that finish at once have taken effect on return.
  // Local word 9 is the end marker, and the long pause keeps the script's words readable.
  ScriptInstance run(Bytecode& code) {
    code.op(op::ASSIGN, LW(9), 1).op(op::PAUSE_FRAMES, 99).end();
    const ScriptInstance script = start(code);
    frames(1);
    return script;
  }
};

TEST_F(ColliderNativesTest, FlagModesReachTheColliderAndItsDescendantsOnly) {
  struct Case {
    int32_t mode;
    uint32_t bits, want;
  };
  // From the start value 0x00100005, mode 0 adds bits, mode 1 removes them, and mode 2 replaces
  // the whole word. Mode 3 replaces the low byte alone, so 0x1234 leaves 0x34 under the kept upper
  // bits. Mode 4 changes nothing.
  for (const Case c : {Case{0, 0x80, 0x00100085},
                       {1, 0x00100001, 0x00000004},
                       {2, 0x42, 0x42},
                       {3, 0x1234, 0x00100034},
                       {4, 0xFF, 0x00100005}}) {
    lay_out_sets();
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(cn::change_flags), c.mode, 0, c.bits);
    EXPECT_EQ(run(code).localWords(9), 1);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(flags(i), c.want) << c.mode << " collider " << i;
    // Siblings are followed below the starting collider but not from the start itself, otherwise 6
    // would change along with 0.
    EXPECT_EQ(flags(6), 0x00100005u) << c.mode;  // the sibling
  }
  // From collider 1: 1, 3 and 5 only.
  lay_out_sets();
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(cn::change_flags), 2, 1, 9);
  run(code);
  // The walk goes from 1 to its child 3 and on to 3's sibling 5. Collider 2, the sibling of 1,
  // stays out.
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(flags(i), i == 1 || i == 3 || i == 5 ? 9u : 0x00100005u) << i;
}

TEST_F(ColliderNativesTest, ZonesLeaveAndRejoinTheCasts) {
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(cn::zone_rays), 1, 0);
  run(code);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(flags(i, true) & kZoneIgnored, i == 1 || i == 3 || i == 5 ? kZoneIgnored : 0u) << i;
  Bytecode others = bytecode(0x1000);
  // The first call passes 2, which is neither on nor off. It must change nothing, as zone 0's
  // subtree would otherwise be altered through 1 and 5 as well. The second call restores zone 3
  // alone, whose own sibling 5 stays ignored.
  others.op(op::CALL_NATIVE, ADDR(cn::zone_rays), 0, 2).op(op::CALL_NATIVE, ADDR(cn::zone_rays), 3, 1);
  run(others);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(flags(i, true) & kZoneIgnored, i == 1 || i == 5 ? kZoneIgnored : 0u) << i;  // 3 is back
}

TEST_F(ColliderNativesTest, LinksCentresAndSounds) {
  // Fills all 256 four-byte map entries with a lead byte of 0xFF, so a lookup with the wrong id
  // cannot produce 12 by accident.
  for (addr_t i = 0; i < 0x400; i += 4)
    guest::store<uint32_t>(rdram, kIdMap + i, 0xFF000000);
  guest::store<uint8_t>(rdram, kIdMap + 4 * 40, 12);  // model id 40 is list index 12
  data::current_model_id_map(rdram) = kIdMap;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(cn::link), 0x10003, 40)
      .op(op::CALL_NATIVE, ADDR(cn::refresh), 5)
      .op(op::CALL_NATIVE, ADDR(cn::centre), 2)
      .op(op::CALL_NATIVE, ADDR(cn::sound), 2, 0x211, 4);
  const ScriptInstance script = run(code);
  ASSERT_EQ(calls_to(cn::link_service).size(), 1u);
  EXPECT_EQ(calls_to(cn::link_service)[0].arg(0), 3);  // as 16 bits
  EXPECT_EQ(calls_to(cn::link_service)[0].arg(1), 12);
  const auto updates = calls_to(cn::update_service);
  // The link refreshes its collider too, so there is one update for collider 3 and one for the
  // explicit refresh of 5.
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].arg(0), 3);
  EXPECT_EQ(updates[1].arg(0), 5);
  // The script receives the centre cut toward zero, while the sound below gets the same point as
  // uncut floats.
  EXPECT_EQ(script.localWords(0), 1);
  EXPECT_EQ(script.localWords(1), -2);
  EXPECT_EQ(script.localWords(2), 3);
  const auto sounds = calls_to(at::sound_play_positional);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].arg(0), 0x211);
  EXPECT_EQ(sounds[0].arg(1), 4);
  EXPECT_EQ(sounds[0].farg(2), 1.9f);
  EXPECT_EQ(sounds[0].farg(4), 3.0f);
}

TEST_F(ColliderNativesTest, TheSafeGroundWatchRecordsTheMarkedFloorAndGivesTheReturnPoint) {
  // The fallback point comes from the map's entry table. Entry 2 lies 32 bytes in, as each record
  // takes 16.
  RoomSetupRecord(rdram, kMapConfig).entries() = kMapEntries;
  game_status(rdram).entry() = 2;
  const SafeGroundRecord entry(rdram, kMapEntries + 32);
  entry.x() = 100, entry.y() = 5, entry.z() = -100;
  // An empty list: nothing marked, and the map's entry point with -1.
  guest::store<int32_t>(rdram, kList, -1);
  Bytecode empty = bytecode();
  empty.op(op::CALL_NATIVE, ADDR(cn::watch), ADDR(kList));
  const ScriptInstance first = run(empty);
  EXPECT_EQ(data::lastSafeGroundCollider(rdram), -1);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(flags(i) & kColliderSafeGround, 0u);
  // Three result floats, placed well past the list so that writing them cannot damage its records.
  const addr_t out = kList + 0x100;
  EXPECT_EQ(find_ground_return_point(rdram, out, out + 4, out + 8), -1);
  EXPECT_EQ(guest::load<float>(rdram, out + 8), -100.0f);
  // The watch does not finish by itself, so the first one is ended before another starts on the
  // same list and flags.
  terminate_script(rdram, first);

  // Colliders 1 (with its subtree 3, 5) and 6 listed.
  const SafeGroundRecord list(rdram, kList);
  // Only 1 and 6 have a row with a point; 3 and 5 will be marked merely as part of 1's subtree.
  // The row with -1 closes the list.
  list.at(0).collider() = 1, list.at(0).x() = 10, list.at(0).y() = 11, list.at(0).z() = 12;
  list.at(1).collider() = 6, list.at(1).x() = 60, list.at(1).y() = 61, list.at(1).z() = 62;
  list.at(2).collider() = -1;
  player_contact(rdram).floor_collider() = 2;  // not marked
  Bytecode code = bytecode(0x1000);
  code.op(op::CALL_NATIVE, ADDR(cn::watch), ADDR(kList));
  const ScriptInstance script = run(code);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(flags(i) & kColliderSafeGround, i == 1 || i == 3 || i == 5 || i == 6 ? kColliderSafeGround : 0u) << i;
  EXPECT_EQ(data::safeGroundList(rdram), kList);
  EXPECT_EQ(data::lastSafeGroundCollider(rdram), -1);
  struct Step {
    int16_t floor;
    int32_t recorded, result;
    float x;
  };
  // Stand on 6; an entity collider keeps it; 3 (marked, not listed) gives 0; 1 gives its point.
  for (const Step s :
       {Step{6, 6, 1, 60}, Step{0x4003, 6, 1, 60}, Step{2, 6, 1, 60}, Step{3, 3, 0, 60}, Step{1, 1, 1, 10}}) {
    // Each step builds on the one before. Floor 0x4003 would be the marked collider 3 in its low
    // bits, yet the record stays at 6. Floor 3 is recorded but has no row, so the result is 0 and
    // the output keeps the 60 written earlier. Floor 1 then writes its own 10.
    player_contact(rdram).floor_collider() = s.floor;
    frames(1);
    EXPECT_EQ(script.localWords(9), 0);  // never finishes
    EXPECT_EQ(data::lastSafeGroundCollider(rdram), s.recorded) << s.floor;
    EXPECT_EQ(find_ground_return_point(rdram, out, out + 4, out + 8), s.result) << s.floor;
    EXPECT_EQ(guest::load<float>(rdram, out), s.x) << s.floor;
  }
}

}  // namespace
}  // namespace collider_natives_test
}  // namespace game::testing
