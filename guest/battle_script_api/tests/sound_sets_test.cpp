// Sound sets and the actor type from battle scripts: each kind writes its own fields of
// the actor or the part, resets come from the table row of the actor's type, and a type
// change carries the seen mark over.

#include "battle_script_api/sound_sets.h"

#include "battle_script_fixture.h"
#include "calls/battle_script_api.h"
#include "data/battle_core.h"
#include "data/game_data.h"

namespace game::battle_testing {
namespace sound_sets_test {
namespace {

using testing::LW;

bool& type_seen() {
  static bool seen;
  return seen;
}
void seen_stand_in(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::actor_type_seen_for_actor.address);
  ctx->r2 = type_seen() ? 1 : 0;
}

class SoundSetsTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    actor = add_actor(kOwner, {1, 2});
    actor.type() = 3;
    write_sound_row(3);
    write_sound_row(4);
    // Each set gets its own base, so a value found in the wrong place shows which set it came
    // from.
    fill(actor.sounds(), 0xA000);
    fill(part(actor, 0).sounds(), 0xB000);
    fill(part(actor, 1).sounds(), 0xC000);
  }
  // Writes eight consecutive numbers from the base, in the order words() reads them. The two
  // spacings are sixteen-bit fields, so they are cut to that width.
  static void fill(ActorSoundSet set, uint32_t base) {
    for (int32_t i = 0; i < ActorSoundSet::kSounds; ++i)
      set.sounds(i) = base + static_cast<uint32_t>(i);
    set.spacings(0) = static_cast<uint16_t>(base + 6);
    set.spacings(1) = static_cast<uint16_t>(base + 7);
  }
  // The set as eight numbers: the six sounds, then the two spacings.
  static std::vector<uint32_t> words(ActorSoundSet set) {
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < ActorSoundSet::kSounds; ++i)
      out.push_back(set.sounds(i));
    out.push_back(set.spacings(0));
    out.push_back(set.spacings(1));
    return out;
  }
  // What words() returns for a set that fill() wrote with the same base, worked out without going
  // through the guest's memory.
  static std::vector<uint32_t> filled(uint32_t base) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < 8; ++i)
      out.push_back((base + i) & (i < 6 ? 0xFFFFFFFFu : 0xFFFFu));
    return out;
  }
  BattleActor actor{nullptr, 0};
};

// Which of the eight numbers each kind sets from (first, second).
struct KindCase {
  int32_t kind;
  std::vector<std::pair<int, bool>> fields;  // index, from the second value
};
// Indexes 0 to 5 are sounds, 6 and 7 the spacings. Only kinds 0 and 1 use the second value, and
// the unknown kinds 6 and -1 must change nothing.
const KindCase kKinds[] = {
    {0, {{0, false}, {1, true}}},
    {1, {{2, false}, {3, true}}},
    {2, {{4, false}}},
    {3, {{5, false}}},
    {4, {{6, false}}},
    {5, {{7, false}}},
    {6, {}},
    {-1, {}},
};

TEST_F(SoundSetsTest, EachKindSetsItsOwnActorOrPartFields) {
  // The first value needs more than sixteen bits on purpose: kinds 0 to 3 store all of 0x12345 in
  // a sound, while kinds 4 and 5 keep 0x2345 in a spacing.
  constexpr int32_t kFirst = 0x12345, kSecond = 7;
  for (const bool on_part : {false, true}) {
    for (const KindCase& c : kKinds) {
      SCOPED_TRACE(::testing::Message() << (on_part ? "part" : "actor") << " kind " << c.kind);
      // Both sets are refilled for each kind, so the expected words differ from the fill only in
      // the fields of that kind.
      fill(actor.sounds(), 0xA000);
      fill(part(actor, 1).sounds(), 0xC000);
      std::vector<uint32_t> expected = filled(on_part ? 0xC000 : 0xA000);
      for (const auto& [index, second] : c.fields)
        expected[static_cast<size_t>(index)] =
            static_cast<uint32_t>(second ? kSecond : kFirst) & (index < 6 ? 0xFFFFFFFFu : 0xFFFFu);
      if (on_part)
        run(call::SetPartSounds.address, {-127, 2, c.kind, kFirst, kSecond});
      else
        run(call::SetActorSounds.address, {-127, c.kind, kFirst, kSecond});
      EXPECT_EQ(words(on_part ? part(actor, 1).sounds() : actor.sounds()), expected);
      // The set that was not addressed, the actor's or the part's, must still hold its fill, and
      // so must part 0.
      EXPECT_EQ(words(on_part ? actor.sounds() : part(actor, 1).sounds()), filled(on_part ? 0xA000 : 0xC000));
      EXPECT_EQ(words(part(actor, 0).sounds()), filled(0xB000));
    }
  }
  // Ties the accessor to the actor's layout: the first spacing, base + 6, lies at offset 0x1B4.
  // The last cases ran on the part, so the actor still holds its plain fill.
  EXPECT_EQ(guest::load<uint16_t>(rdram, actor.address() + 0x1B4), 0xA006);
}

TEST_F(SoundSetsTest, AResetCopiesTheKindFromTheTypesRowOnTheActorOnly) {
  const ActorSoundSet row = ActorSoundSet(rdram, data::kActorSoundTable).at(3);
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.kind);
    fill(actor.sounds(), 0xA000);
    std::vector<uint32_t> expected = filled(0xA000);
    const std::vector<uint32_t> from_row = words(row);
    // A reset takes every field of the kind from the row, so it does not matter which argument a
    // set would have used. The 99 and 98 passed below must not appear in the result.
    for (const auto& [index, second] : c.fields) {
      (void)second;
      expected[static_cast<size_t>(index)] = from_row[static_cast<size_t>(index)];
    }
    run(call::ResetActorSounds.address, {-127, c.kind, 99, 98});
    EXPECT_EQ(words(actor.sounds()), expected);
    EXPECT_EQ(words(part(actor, 1).sounds()), filled(0xC000));
  }
  // Row 3 as the fixture writes it: sound i is 0x300 + i, the spacings 3 and 4.
  EXPECT_EQ(words(row), (std::vector<uint32_t>{0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 3, 4}));
}

TEST_F(SoundSetsTest, ATypeChangeKeepsTheSoundsUntilTheyAreRestored) {
  // With both calls replaced, the test decides whether the old type was seen and can check the
  // marking without any save data.
  stand_in(call::actor_type_seen_for_actor.address, seen_stand_in);
  stand_in(call::mark_actor_type_seen_in_battle.address, record_only<call::mark_actor_type_seen_in_battle.address>);
  type_seen() = false;
  // The type is stored as a byte, so 0x104 becomes 4. As the actor's type counts as unseen,
  // nothing is marked.
  run(call::ChangeActorType.address, {-127, 0x104});
  EXPECT_EQ(actor.type(), 4);
  EXPECT_TRUE(calls_to(call::mark_actor_type_seen_in_battle.address).empty());
  EXPECT_EQ(words(actor.sounds()), filled(0xA000));
  type_seen() = true;
  // Now that the actor's type counts as seen, the new type, 3, is the one to be marked.
  run(call::ChangeActorType.address, {-127, 3});
  ASSERT_EQ(calls_to(call::mark_actor_type_seen_in_battle.address).size(), 1u);
  EXPECT_EQ(calls_to(call::mark_actor_type_seen_in_battle.address)[0].arg(0), 3);
  EXPECT_EQ(calls_to(call::actor_type_seen_for_actor.address)[0].word[0], actor.address());
  EXPECT_EQ(actor.type(), 3);

  run(call::ChangeActorType.address, {-127, 4});
  // Unlike the reset by kind, a restore copies the whole row of the current type to the actor and
  // to both of its parts.
  run(call::RestoreActorSoundSet.address, {-127});
  const std::vector<uint32_t> row4{0x400, 0x401, 0x402, 0x403, 0x404, 0x405, 4, 5};
  EXPECT_EQ(words(actor.sounds()), row4);
  EXPECT_EQ(words(part(actor, 0).sounds()), row4);
  EXPECT_EQ(words(part(actor, 1).sounds()), row4);
}

}  // namespace
}  // namespace sound_sets_test
}  // namespace game::battle_testing
