// The item entity placement and the partner's status countdown: every copy registered at
// its address in its item overlay's section with the size of its code, its section
// brought in just before it is called through the lookup, the item entity found by a
// stand-in for the lookup and the partner's event seen by a stand-in.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "battle_shared_1/item_entity_and_partner_status.h"
#include "calls/battle_damage.h"
#include "calls/messages_items.h"
#include "effect_overlays/counter_badge.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/effects.h"
#include "game_data/item_entities.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {
namespace item_entity_and_partner_status_test {
namespace {

using guest::addr_t;
using Row = guest::CopyRow<guest::NoCopyValues>;

constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400, kPartner = 0x80381000, kCounter = 0x80382000,
                 kCounterData = 0x80382100, kEntity = 0x80383000;

// Gives the encoded word for local variable n, not its value. The copy under test has to read the
// variable itself, so localWords(n) must be set before the call.
int32_t local(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

std::vector<int32_t> lookups, events;
void lookup_stand_in(uint8_t*, recomp_context* ctx) {
  lookups.push_back(static_cast<int32_t>(ctx->r4));
  // The result goes back in r2, the guest's return register. kEntity has its top bit set, so the
  // cast makes it a negative word, which keeps its sign in a wider register.
  ctx->r2 = static_cast<int32_t>(kEntity);
}
void event_stand_in(uint8_t*, recomp_context* ctx) { events.push_back(static_cast<int32_t>(ctx->r4)); }

class ItemEntityAndPartnerStatus : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    recomp::overlays::replace_function(call::item_entity_lookup.address, lookup_stand_in);
    recomp::overlays::replace_function(call::send_event_to_partner.address, event_stand_in);
    battle_record(rdram).partner_actor() = kPartner;
    partner.status_display() = kCounter;
    EffectObject(rdram, kCounter).data() = kCounterData;
  }
  // N comes from the array, so one helper serves the three-word placement and the one-word
  // countdown. sections.at throws for a section that was not bound, where operator[] would quietly
  // add an empty entry.
  template <size_t N>
  int32_t run(const Row& row, const std::map<size_t, addr_t>& sections, const std::array<int32_t, N>& args) {
    guest::testing::make_section_resident(row.section, sections.at(row.section));
    for (size_t i = 0; i < N; ++i)
      guest::store<int32_t>(rdram, kArgs + 4 * static_cast<addr_t>(i), args[i]);
    // Set afresh on each run, so a copy starts at the first word whatever the previous call left
    // in the pointer.
    script.argPointer() = kArgs;
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, row.address, script, true);
  }

  // These are views of guest memory, not copies of it: const fixes the address they look at, and
  // the tests still write through them.
  const ScriptInstance script{rdram, kScript};
  const BattleActor partner{rdram, kPartner};
  const Effect41Data counter{rdram, kCounterData};
};

TEST_F(ItemEntityAndPartnerStatus, EachPlacementCopyMovesTheScriptsItemEntity) {
  EXPECT_CHILD_OK([&] {
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kPlaceItemEntityAtCopies);
    for (const Row& row : kPlaceItemEntityAtCopies) {
      ASSERT_TRUE(guest::testing::expect_copy_entry<&PlaceItemEntityAt>(row, sections, kPlaceItemEntityAtSize));
      const std::string where = "section " + std::to_string(row.section);
      const ItemEntity entity(rdram, kEntity);
      entity.flags() = 0x55;
      entity.position_x() = 1.0f, entity.position_y() = 2.0f, entity.position_z() = 3.0f;
      // The id of the entity to move is not among the arguments. It comes from local word 14, so
      // the 9 set here is what the lookup must receive.
      script.localWords(14) = 9;
      script.localWords(3) = -20;
      lookups.clear();
      // (10, local 3 = -20, 0); 16777217 is not a float: it becomes 16777216.
      EXPECT_EQ(run(row, sections, std::array<int32_t, 3>{10, local(3), 0}), kScriptDoneGoOn) << where;
      EXPECT_EQ(lookups, std::vector<int32_t>{9}) << where;
      EXPECT_EQ(entity.position_x(), 10.0f) << where;
      EXPECT_EQ(entity.position_y(), -20.0f) << where;
      EXPECT_EQ(entity.position_z(), 0.0f) << where;
      EXPECT_EQ(entity.flags(), 0x55u) << where;
      // 16777217 is 2^24 + 1, which needs 25 significant bits where a float has 24, so the tie
      // rounds to the even neighbour. The lookup list is not cleared before this call and is not
      // checked after it.
      EXPECT_EQ(run(row, sections, std::array<int32_t, 3>{16777217, -7, 3}), kScriptDoneGoOn) << where;
      EXPECT_EQ(entity.position_x(), 16777216.0f) << where;
      EXPECT_EQ(entity.position_y(), -7.0f) << where;
      EXPECT_EQ(entity.position_z(), 3.0f) << where;
    }
  });
}

TEST_F(ItemEntityAndPartnerStatus, EachCountdownCopyShortensTheStatusAndEndsItAtZero) {
  EXPECT_CHILD_OK([&] {
    struct Case {
      const char* name;
      uint8_t turns;
      int32_t n;
      uint8_t want_turns;
      // The key stays 13 while turns are left and becomes 0 when the countdown ends the status.
      // Starting with no turns is not an ending: the key is left at 13 there.
      int8_t want_key;
      int32_t want_shown;  // the counter's count; 99 where it is not told
      bool ended;
    };
    const Case cases[] = {
        {"none left", 0, 5, 0, 13, 99, false},
        {"one off", 3, 1, 2, 13, 2, false},
        {"all off", 3, 3, 0, 0, 0, true},
        {"more than left", 3, 10, 0, 0, 0, true},
        {"added", 3, -2, 5, 13, 5, false},
        // 100 + 50 = 150: its byte reads as negative, so it is stored as 0.
        {"added past 127", 100, -50, 0, 0, 0, true},
        // 200 - 100 = 100; a count above 127 counts down as unsigned.
        {"high count", 200, 100, 100, 13, 100, false},
    };
    const auto sections = guest::testing::bind_copy_sections<guest::NoCopyValues>(kReducePartnerStatusTurnsCopies);
    for (const Row& row : kReducePartnerStatusTurnsCopies) {
      ASSERT_TRUE(
          guest::testing::expect_copy_entry<&ReducePartnerStatusTurns>(row, sections, kReducePartnerStatusTurnsSize));
      for (const Case& c : cases) {
        const std::string where = std::string(c.name) + " section " + std::to_string(row.section);
        partner.status_key_13() = 13;
        partner.status_turns_13() = c.turns;
        // No case yields a count of 99, so finding it again shows that the counter was not
        // written, as when the status starts with 0 turns.
        counter.target_count() = 99;
        script.localWords(0) = c.n;
        events.clear();
        EXPECT_EQ(run(row, sections, std::array<int32_t, 1>{local(0)}), kScriptDoneGoOn) << where;
        EXPECT_EQ(partner.status_turns_13(), c.want_turns) << where;
        EXPECT_EQ(partner.status_key_13(), c.want_key) << where;
        EXPECT_EQ(counter.target_count(), c.want_shown) << where;
        // Event 52 must be sent exactly once when the status ends, as for 3 - 10 = -7, which is
        // stored as 0. In the other cases the list must stay empty.
        EXPECT_EQ(events, c.ended ? std::vector<int32_t>{52} : std::vector<int32_t>{}) << where;
      }
      // No partner: nothing is read or sent.
      battle_record(rdram).partner_actor() = 0;
      events.clear();
      EXPECT_EQ(run(row, sections, std::array<int32_t, 1>{1}), kScriptDoneGoOn);
      EXPECT_TRUE(events.empty());
      // The fixture sets this pointer only in SetUp, so it has to be put back before the cases run
      // for the next row.
      battle_record(rdram).partner_actor() = kPartner;
    }
  });
}

}  // namespace
}  // namespace item_entity_and_partner_status_test
}  // namespace game
