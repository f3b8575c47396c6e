// Local-word queries and transfers: every placement reached through the lookup with its
// section resident, over a table of world states laid out at the guest addresses the
// game keeps them at, each checked for the local words it writes and for the ones
// it must leave alone; then the transfers into the player record and the play-time stamps.

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "room_shared_9/local_word_queries.h"
#include "script_interpreter/native.h"

namespace game {
namespace local_word_queries_test {
namespace {

using guest::addr_t;
using Rows = std::span<const guest::CopyRow<guest::NoCopyValues>>;

// Sets up pieces of game state in guest memory, calls the script functions that read or move them,
// and checks exactly which words changed. Most functions are covered by one table, where a case
// names the copies to call, a routine that prepares the state and the local words the call should
// leave behind. For each copy the local words are filled with markers, the state is applied, a
// snapshot is taken and the call is made, in that order, and then all sixteen words are compared.
// Separate tests cover the functions that write to the player record or the time stamps, and the
// one whose source address differs by overlay.
constexpr addr_t kScript = 0x80420000;
// Signed halfwords, where the cases use -1 for no collider; the first two are neighbours, so a
// store wider than 16 bits to one would spill into the other.
constexpr addr_t kFloor = 0x8015A552, kTakeoff = 0x8015A554, kSlot18 = 0x8015A568;
constexpr addr_t kStats = 0x8010F290, kCoins = kStats + 0x0C, kPartner = kStats + 0x12;
// The two stamps are adjacent words, so the stamp test also watches the one that must not change.
constexpr addr_t kPlayTime = kStats + 0x2BC, kStampA = kStats + 0x324, kStampB = kStats + 0x328;
constexpr addr_t kAbilityInUse = 0x8010EBB0, kAbilityKind = 0x8010EBB3;
constexpr addr_t kPlayer = 0x8010EFC8, kAction = 0x8010F07C, kHeading = 0x8010F070, kMotion = kPlayer + 0xD0;

// Turns each body into a plain function pointer of one type, so that unlike functions can share a
// table.
template <auto Body>
recomp_func_t* entry() {
  return &guest::copy_entry<Body>;
}

// Passed to every state routine; the store helpers fix the width, because a byte field written as
// a word would overwrite its neighbours.
struct World {
  guest::Rdram rdram;
  // Base of the game status record, known only after it is installed; buttons are stored at +0x10
  // and the entry id at +0x8E.
  addr_t status;
  void s16(addr_t a, int16_t v) const { guest::store<int16_t>(rdram, a, v); }
  void s8(addr_t a, int8_t v) const { guest::store<int8_t>(rdram, a, v); }
  void word(addr_t a, uint32_t v) const { guest::store<uint32_t>(rdram, a, v); }
  // Writes by raw offset what the fixture's local() reads through ScriptInstance: word 15 lies at
  // kScript + 0xC0.
  void local(int i, int32_t v) const { guest::store<int32_t>(rdram, kScript + 0x84 + 4 * static_cast<addr_t>(i), v); }
};

// One case of the table. Several cases may name the same function and the same rows, each with a
// different state.
struct Query {
  const char* name;
  recomp_func_t* entry;
  // A view that owns nothing, so the copy table it points to must outlive the case.
  Rows rows;
  std::function<void(const World&)> state;
  std::map<int, int32_t> locals;  // what the call leaves in these local words; the others keep theirs
};

class LocalWordQueries : public guest::testing::GuestTest {
 protected:
  int32_t local(int i) { return ScriptInstance(rdram, kScript).localWords(i); }
};

TEST_F(LocalWordQueries, EachQueryLeavesItsAnswerInItsOwnLocalWords) {
  EXPECT_CHILD_OK([&] {
    const World world{rdram, test_data::install_game_status(rdram).address()};
    // Both lambda layers matter: the inner one copies the arguments and runs later, once per copy.
    // The kind byte can be stale: with in_use 0, GetAbilityKind answers -1 whatever the kind and
    // IsAbilityKind3InUse answers 0, but IsAbilityKind8ToLocal9 looks at the kind alone and
    // answers 1. Any nonzero in_use counts, as the case with 2 shows.
    const auto ability = [](int8_t in_use, int8_t kind) {
      return [=](const World& w) {
        w.s8(kAbilityInUse, in_use);
        w.s8(kAbilityKind, kind);
      };
    };
    // Either bit is enough: 0x4000 alone and 0xC000 both answer 1, while 0x2000 answers 0.
    const auto held = [](uint32_t buttons) { return [=](const World& w) { w.word(w.status + 0x10, buttons); }; };
    // Words 0 to 2 are one point and 3 to 5 the other, with the answer replacing word 0. The limit
    // is strict: 59 apart answers 1 and exactly 60 answers 0. Distance is taken over three axes
    // together: 35 on each gives 3 x 1225 = 3675, above 60 x 60 = 3600, so the answer is 0.
    const auto points = [](std::vector<int32_t> p) {
      return [=](const World& w) {
        for (int i = 0; i < 6; ++i)
          w.local(i, p[static_cast<size_t>(i)]);
      };
    };
    // Word 15 returns to 0 only above 720: 720 stays and gives 720 x 6 = 4320 in word 0 and 720 /
    // 2 = 360 in word 1, while 721 gives 0 in all three. Halving cuts toward zero, so -3 gives -1,
    // not -2.
    const auto counter = [](int32_t c) { return [=](const World& w) { w.local(15, c); }; };
    // The limit arrives in word 0, which the answer then overwrites. A minute is 3600 counts and
    // the comparison is strict: 7199 is under 2 x 3600 but not under 3600, and a limit of 0 fails
    // even with no time passed. Elapsed time is an unsigned difference, so 100 - 0xFFFFFF00 wraps
    // to 356 and still counts as recent.
    const auto minutes = [](uint32_t now, uint32_t stamp, int32_t limit) {
      return [=](const World& w) {
        w.word(kPlayTime, now);
        w.word(kStampA, stamp);
        w.local(0, limit);
      };
    };
    // A case lists only the words it expects to be set; an empty list, as for slot 18 holding -1,
    // means the call must write no local word at all. For the floor and slot 4 tests a match in
    // either halfword gives 1, and no match writes 0 instead of leaving the word.
    const std::vector<Query> queries = {
        {"GetFloorCollider", entry<&GetFloorCollider>(), kGetFloorColliderCopies,
         [](const World& w) { w.s16(kFloor, 0x4005); }, {{0, 0x4005}}},
        {"GetFloorCollider", entry<&GetFloorCollider>(), kGetFloorColliderCopies,
         [](const World& w) { w.s16(kFloor, -1); }, {{0, -1}}},
        {"GetCoinCount", entry<&GetCoinCount>(), kGetCoinCountCopies, [](const World& w) { w.s16(kCoins, 999); },
         {{0, 999}}},
        {"GetCoinCountToLocal10", entry<&GetCoinCountToLocal10>(), kGetCoinCountToLocal10Copies,
         [](const World& w) { w.s16(kCoins, 42); }, {{10, 42}}},
        {"TestCollisionSlot18 set", entry<&TestCollisionSlot18>(), kTestCollisionSlot18Copies,
         [](const World& w) { w.s16(kSlot18, 0); }, {{1, 1}}},
        {"TestCollisionSlot18 empty", entry<&TestCollisionSlot18>(), kTestCollisionSlot18Copies,
         [](const World& w) { w.s16(kSlot18, -1); }, {}},
        {"TestFloorOrSlot4For64 floor", entry<&TestFloorOrSlot4For64>(), kTestFloorOrSlot4For64Copies,
         [](const World& w) { w.s16(kFloor, 64), w.s16(kTakeoff, 3); }, {{10, 1}}},
        {"TestFloorOrSlot4For64 slot 4", entry<&TestFloorOrSlot4For64>(), kTestFloorOrSlot4For64Copies,
         [](const World& w) { w.s16(kFloor, 3), w.s16(kTakeoff, 64); }, {{10, 1}}},
        {"TestFloorOrSlot4For64 neither", entry<&TestFloorOrSlot4For64>(), kTestFloorOrSlot4For64Copies,
         [](const World& w) { w.s16(kFloor, 28), w.s16(kTakeoff, 65); }, {{10, 0}}},
        {"TestFloorOrSlot4For28", entry<&TestFloorOrSlot4For28>(), kTestFloorOrSlot4For28Copies,
         [](const World& w) { w.s16(kFloor, 28), w.s16(kTakeoff, 28); }, {{10, 1}}},
        {"GetAbilityKind in use", entry<&GetAbilityKind>(), kGetAbilityKindCopies, ability(1, -3), {{0, -3}}},
        {"GetAbilityKind none, stale kind", entry<&GetAbilityKind>(), kGetAbilityKindCopies, ability(0, 6),
         {{0, -1}}},
        {"GetAbilityKindToLocal9", entry<&GetAbilityKindToLocal9>(), kGetAbilityKindToLocal9Copies, ability(2, 8),
         {{9, 8}}},
        {"IsAbilityKind3InUse", entry<&IsAbilityKind3InUse>(), kIsAbilityKind3InUseCopies, ability(1, 3), {{0, 1}}},
        {"IsAbilityKind3InUse, not in use", entry<&IsAbilityKind3InUse>(), kIsAbilityKind3InUseCopies,
         ability(0, 3), {{0, 0}}},
        {"IsAbilityKind8ToLocal9, stale kind", entry<&IsAbilityKind8ToLocal9>(), kIsAbilityKind8ToLocal9Copies,
         ability(0, 8), {{9, 1}}},
        {"IsAbilityKind9", entry<&IsAbilityKind9>(), kIsAbilityKind9Copies, ability(1, 8), {{0, 0}}},
        {"IsAbilityKind6ToLocal1", entry<&IsAbilityKind6ToLocal1>(), kIsAbilityKind6ToLocal1Copies, ability(1, 6),
         {{1, 1}}},
        {"IsAbilityKind6ToLocal9", entry<&IsAbilityKind6ToLocal9>(), kIsAbilityKind6ToLocal9Copies, ability(1, 7),
         {{9, 0}}},
        {"IsCurrentPartner3", entry<&IsCurrentPartner3>(), kIsCurrentPartner3Copies,
         [](const World& w) { w.s8(kPartner, 3); }, {{0, 1}}},
        {"TestButtons8000Or4000 B", entry<&TestButtons8000Or4000>(), kTestButtons8000Or4000Copies, held(0x4000),
         {{0, 1}}},
        {"TestButtons8000Or4000 Z", entry<&TestButtons8000Or4000>(), kTestButtons8000Or4000Copies, held(0x2000),
         {{0, 0}}},
        {"TestButtons8000Or4000ToLocal8", entry<&TestButtons8000Or4000ToLocal8>(),
         kTestButtons8000Or4000ToLocal8Copies, held(0xC000), {{8, 1}}},
        {"IsPlayerAction14Or16", entry<&IsPlayerAction14Or16>(), kIsPlayerAction14Or16Copies,
         [](const World& w) { w.s8(kAction, 16); }, {{0, 1}}},
        {"IsPlayerAction14Or16 15", entry<&IsPlayerAction14Or16>(), kIsPlayerAction14Or16Copies,
         [](const World& w) { w.s8(kAction, 15); }, {{0, 0}}},
        {"GetEntryId", entry<&GetEntryId>(), kGetEntryIdCopies, [](const World& w) { w.s16(w.status + 0x8E, -2); },
         {{0, -2}}},
        {"IsWithinMinutesOfStampA 7199 ago, limit 2", entry<&IsWithinMinutesOfStampA>(),
         kIsWithinMinutesOfStampACopies, minutes(10000, 10000 - 7199, 2), {{0, 1}}},
        {"IsWithinMinutesOfStampA 7199 ago, limit 1", entry<&IsWithinMinutesOfStampA>(),
         kIsWithinMinutesOfStampACopies, minutes(10000, 10000 - 7199, 1), {{0, 0}}},
        {"IsWithinMinutesOfStampA limit 0", entry<&IsWithinMinutesOfStampA>(), kIsWithinMinutesOfStampACopies,
         minutes(5, 5, 0), {{0, 0}}},
        {"IsWithinMinutesOfStampA across the wrap", entry<&IsWithinMinutesOfStampA>(),
         kIsWithinMinutesOfStampACopies, minutes(100, 0xFFFFFF00u, 1), {{0, 1}}},
        {"ArePointsWithin60 exactly 60", entry<&ArePointsWithin60>(), kArePointsWithin60Copies,
         points({0, 0, 0, 60, 0, 0}), {{0, 0}, {3, 60}}},
        {"ArePointsWithin60 59 apart", entry<&ArePointsWithin60>(), kArePointsWithin60Copies,
         points({10, -20, 5, 10, 39, 5}), {{0, 1}, {1, -20}, {2, 5}, {3, 10}, {4, 39}, {5, 5}}},
        {"ArePointsWithin60 on three axes", entry<&ArePointsWithin60>(), kArePointsWithin60Copies,
         points({35, 35, 35, 0, 0, 0}), {{0, 0}, {1, 35}, {2, 35}}},
        {"WrapCounter720AndScale 721", entry<&WrapCounter720AndScale>(), kWrapCounter720AndScaleCopies, counter(721),
         {{15, 0}, {0, 0}, {1, 0}}},
        {"WrapCounter720AndScale 720", entry<&WrapCounter720AndScale>(), kWrapCounter720AndScaleCopies, counter(720),
         {{15, 720}, {0, 4320}, {1, 360}}},
        {"WrapCounter720AndScale -3", entry<&WrapCounter720AndScale>(), kWrapCounter720AndScaleCopies, counter(-3),
         {{15, -3}, {0, -18}, {1, -1}}},
    };
    // Keyed by the row's address, which stays the same when several cases use one table, so an
    // entry is checked the first time only.
    std::map<const guest::CopyRow<guest::NoCopyValues>*, bool> checked;
    for (const Query& q : queries) {
      const std::map<size_t, addr_t> sections = guest::testing::bind_copy_sections(q.rows);
      // With no rows the loop below would run zero times and the case would pass without testing
      // anything.
      ASSERT_FALSE(q.rows.empty()) << q.name;
      for (const auto& row : q.rows) {
        const std::string where = std::string(q.name) + " in section " + std::to_string(row.section);
        if (!checked[&row]) {
          ASSERT_TRUE(guest::testing::expect_copy_entry(q.entry, row, sections)) << where;
        }
        checked[&row] = true;
        guest::testing::make_section_resident(row.section, sections.at(row.section));
        // Markers 1000 to 1015 differ from one another, so a word left alone can be told from one
        // written or copied, and nothing carries over from the previous copy. They must go in
        // before the state, which may itself put inputs in local words.
        for (int i = 0; i < 16; ++i)
          world.local(i, 1000 + i);
        q.state(world);
        // Taken from memory after the state is applied, so inputs placed in local words are
        // expected to survive unless the case says otherwise.
        std::map<int, int32_t> want;
        for (int i = 0; i < 16; ++i)
          want[i] = local(i);
        for (const auto& [i, v] : q.locals)
          want[i] = v;
        EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, ScriptInstance(rdram, kScript),
                                                                     true),
                  kScriptDoneGoOn)
            << where;
        // Checks all sixteen, so an answer put in the wrong word fails twice: where it is missing
        // and where it landed.
        for (int i = 0; i < 16; ++i)
          EXPECT_EQ(local(i), want[i]) << where << " local word " << i;
      }
    }
  });
}

TEST_F(LocalWordQueries, TransfersIntoThePlayerRecordAndThePlayTimeStamps) {
  EXPECT_CHILD_OK([&] {
    const World world{rdram, test_data::install_game_status(rdram).address()};
    // Binds and checks a family, then hands back bare addresses for the loops below. EXPECT is
    // used because GoogleTest's ASSERT macros need a function returning void, and this lambda
    // returns a vector.
    const auto placed = [&](Rows rows, recomp_func_t* body) {
      const auto sections = guest::testing::bind_copy_sections(rows);
      std::vector<addr_t> out;
      for (const auto& row : rows) {
        EXPECT_TRUE(guest::testing::expect_copy_entry(body, row, sections));
        out.push_back(row.address);
      }
      return out;
    };
    const auto run = [&](addr_t address) {
      return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, address, ScriptInstance(rdram, kScript), true);
    };
    for (const addr_t a : placed(kSetPlayerCameraHeadingFromLocalCopies, entry<&SetPlayerCameraHeadingFromLocal>())) {
      // The local word is an integer and the heading a float, so the function must convert the
      // value, not copy its bits.
      world.local(0, -135);
      EXPECT_EQ(run(a), kScriptDoneGoOn);
      EXPECT_EQ(guest::load<float>(rdram, kHeading), -135.0f);
    }
    for (const addr_t a : placed(kSetPlayerMotionParamsCopies, entry<&SetPlayerMotionParams>())) {
      // Bits at both ends of the word show that the function only adds 0x10: 0x80000001 becomes
      // 0x80000011.
      world.word(kPlayer, 0x80000001);
      world.local(0, static_cast<int32_t>(0x80245000));
      EXPECT_EQ(run(a), kScriptDoneGoOn);
      EXPECT_EQ(guest::load<uint32_t>(rdram, kMotion), 0x80245000u);
      EXPECT_EQ(guest::load<uint32_t>(rdram, kPlayer), 0x80000011u);
    }
    // The two functions differ only in their target, so each is run with the other's stamp as the
    // word that must not move.
    for (const auto& [rows, body, stamp, other] :
         {std::tuple{Rows(kStampPlayTimeACopies), entry<&StampPlayTimeA>(), kStampA, kStampB},
          std::tuple{Rows(kStampPlayTimeBCopies), entry<&StampPlayTimeB>(), kStampB, kStampA}}) {
      for (const addr_t a : placed(rows, body)) {
        world.word(kPlayTime, 215999999);
        // Both stamps are reset for every copy; otherwise the value left by the copy before would
        // hide one that stores nothing.
        world.word(kStampA, 7);
        world.word(kStampB, 7);
        EXPECT_EQ(run(a), kScriptDoneGoOn);
        EXPECT_EQ(guest::load<uint32_t>(rdram, stamp), 215999999u);
        EXPECT_EQ(guest::load<uint32_t>(rdram, other), 7u);
      }
    }
  });
}

// The move overlays' word: each placement reads its own overlay's.
TEST_F(LocalWordQueries, GetOverlayWordReadsItsOwnOverlaysWord) {
  EXPECT_CHILD_OK([&] {
    using ValueRows = std::span<const guest::CopyRow<OverlayWordCopy>>;
    const ValueRows rows = kGetOverlayWordCopies;
    // Sections 301 and 302 keep their word at the same address, so the address alone cannot tell
    // their results apart.
    const std::map<size_t, addr_t> words = {{297, 0x802A2CC0}, {301, 0x802A3838}, {302, 0x802A3838}};
    const auto sections = guest::testing::bind_copy_sections(rows);
    // Together with words.at, which throws for an unlisted section, equal counts keep the table
    // and the placements in step.
    ASSERT_EQ(rows.size(), words.size());
    for (const auto& row : rows) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&GetOverlayWord>(row, sections));
      // Stored just before the call and different for each section: 301 gives 903 and 302 gives
      // 906, so a value left at the shared address by the earlier copy would not pass.
      guest::store<int32_t>(rdram, words.at(row.section), static_cast<int32_t>(row.section) * 3);
      EXPECT_EQ(guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, ScriptInstance(rdram, kScript),
                                                                   false),
                kScriptDoneGoOn);
      EXPECT_EQ(local(0), static_cast<int32_t>(row.section) * 3);
    }
  });
}

}  // namespace
}  // namespace local_word_queries_test
}  // namespace game
