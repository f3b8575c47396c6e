// Vovedizez's tattle: the wait for a free player, then the message chosen for what the
// player looks at (an entity by its type and the player's levels, an NPC's enemy, an
// interaction trigger, the room), and the talk mode that waits for the enemy's tattle.

#include "partners/vovedizez.h"
#include "data/partners.h"
#include "field_actions/action_updates.h"
#include "partner_fixture.h"

namespace game::partner_testing {
namespace vovedizez_test {
namespace {

constexpr addr_t kSelect = 0x802BD5D8, kEndTattle = 0x802BDB30, kCanUse = 0x802BD5A8, kPreBattle = 0x802BDBBC;
// Spaced-out guest blocks for the records the tattle reads. kEntityData lies 0x100 into the
// entity's own block, so clearing 0x400 bytes from kEntity clears both.
constexpr addr_t kEntity = 0x80660000, kEntityData = 0x80660100, kOtherNpc = 0x80661000, kEnemy = 0x80662000,
                 kTrigger = 0x80663000, kRoomConfig = 0x80664000, kTalkWord = 0x80665000;
// A guest address kept in a field that otherwise holds a message number. The cases expect the
// tattle to call it and use what it returns.
constexpr addr_t kTattleFunction = 0x80666000;
// Differs from the other messages in the cases, so finding it in the script's word proves that the
// function ran.
constexpr int32_t kFromFunction = 0x1B0777;

// The message is a template argument because the overlay table takes a plain function pointer,
// which cannot carry captured values. The result goes back in r2, the register for integer
// results.
template <int32_t Message>
void message_function(uint8_t*, recomp_context* ctx) {
  ctx->r2 = Message;
}

class Vovedizez : public PartnerRoom {
 protected:
  void SetUp() override {
    PartnerRoom::SetUp();
    load_section(kVovedizezSection);
    // The entity tattles of the overlay's data.
    const int32_t table[] = {9, 0x1B0100, 12, 0x1B0101, 50, 0x1B0102, -1, 0};
    for (size_t i = 0; i < std::size(table); ++i)
      guest::store<int32_t>(rdram, data::kVovedizezEntityTattles + 4 * static_cast<addr_t>(i), table[i]);
    // A zero field means no tattle here, so a case has to fill in just the sources it wants found.
    for (addr_t base : {kEntity, kOtherNpc, kEnemy, kTrigger, kRoomConfig})
      for (addr_t a = 0; a < 0x400; a += 4)
        guest::store<uint32_t>(rdram, base + a, 0);
    guest::store<uint32_t>(rdram, kEntity + 0x40, kEntityData);
    results()[call::entity_lookup.address] = [](recomp_context*) { return kEntity; };
    results()[call::find_npc_by_id.address] = [](recomp_context*) { return kOtherNpc; };
    results()[call::find_enemy_by_npc_id.address] = [](recomp_context*) { return kEnemy; };
    results()[call::get_loaded_map_config.address] = [](recomp_context*) { return kRoomConfig; };
    // Slots other than trigger_slot read as empty. With slot 7 chosen, the search has to pass over
    // empty slots before it finds the trigger.
    results()[call::trigger_in_slot.address] = [this](recomp_context* c) {
      return static_cast<int32_t>(c->r4) == trigger_slot ? kTrigger : 0u;
    };
    recomp::overlays::replace_function(kTattleFunction, &message_function<kFromFunction>);
    npc().flags() = kNpcOnFloor;
    // 99 marks a word the tattle did not write. The cases use it to tell "left alone" from "set to
    // 0".
    script().localWords(0) = 99;
    script().localWords(1) = 99;
  }
  // The tattle's calls until it reports done; the number of calls.
  int tattle(int most = 20) {
    // The first call carries the flag that starts the script function afresh, and later ones
    // continue it. The call that finishes is counted; a tattle that does not finish gives `most`,
    // which fails the expected count.
    for (int i = 0; i < most; ++i)
      if (run_script_function(kSelect, i == 0) != 0)
        return i + 1;
    return most;
  }
  // The default matches no real slot, so a test that does not set it sees no triggers.
  int trigger_slot = -1;
};

TEST_F(Vovedizez, TheTattleFindsTheMessageForWhatThePlayerLooksAt) {
  struct Case {
    const char* name;
    int32_t target, entity_type;
    int8_t boots, hammer;
    int32_t entity_data, enemy_tattle, trigger_message, room_tattle;
    uint32_t flags2;
    int32_t local0, local1;
  };
  const int32_t function = static_cast<int32_t>(kTattleFunction);
  // Neighbouring cases differ in one input to pin down a choice. Type 9 gives its table message
  // with boots 1 and hammer 0, but 0x1B000D with boots 2. Flag 0x10 wins over a trigger that would
  // match. An enemy without a tattle leaves both words at 99 even though the room has a message,
  // so that path does not fall back to the room.
  for (const Case c : {
           Case{"entity from the table", 0x4005, 12, 2, 2, 0, 0, 0, 0, 0, 0x1B0101, 0},
           Case{"entity below its level", 0x4005, 9, 1, 0, 0, 0, 0, 0, 0, 0x1B0100, 0},
           Case{"entity at its level", 0x4005, 9, 2, 0, 0, 0, 0, 0, 0, 0x1B000D, 0},
           Case{"by the second level", 0x4005, 9, 0, 3, 0, 0, 0, 0, 0, 0x1B0100, 0},
           Case{"opened entity", 0x4005, 50, 0, 0, -1, 0, 0, 0, 0, 0x1B0016, 0},
           Case{"closed entity", 0x4005, 50, 0, 0, 0, 0, 0, 0, 0, 0x1B0102, 0},
           Case{"entity without a tattle", 0x4005, 77, 0, 0, 0, 0, 0, 0x1B0200, 0, 0x1B0200, 0},
           Case{"enemy message", 0x2003, 0, 0, 0, 0, 0x1B0300, 0, 0x1B0200, 0, 0x1B0300, 0},
           Case{"enemy function", 0x2003, 0, 0, 0, 0, function, 0, 0, 0, kFromFunction, 99},
           Case{"enemy without a tattle", 0x2003, 0, 0, 0, 0, 0, 0, 0x1B0200, 0, 99, 99},
           Case{"second flag 0x10", 12, 0, 0, 0, 0, 0, 0x1B0400, 0x1B0200, 0x10, 0x1B0025, 0},
           Case{"interaction trigger", 12, 0, 0, 0, 0, 0, 0x1B0400, 0x1B0200, 0, 0x1B0400, 1},
           Case{"room message", -1, 0, 0, 0, 0, 0, 0x1B0400, 0x1B0200, 0, 0x1B0200, 0},
           Case{"room function", 3, 0, 0, 0, 0, 0, 0, function, 0, kFromFunction, 99},
           Case{"no room tattle", 3, 0, 0, 0, 0, 0, 0, 0, 0, 99, 99},
       }) {
    // The room is rebuilt for each case, so that the call counts and the first recorded call below
    // belong to a single tattle.
    SetUp();
    data::partner_1_interact_target(rdram) = c.target;
    results()[call::entity_type_of.address] = [c](recomp_context*) { return static_cast<uint32_t>(c.entity_type); };
    player_stats(rdram).boots_level() = c.boots;
    player_stats(rdram).hammer_level() = c.hammer;
    guest::store<int32_t>(rdram, kEntityData + 0x10, c.entity_data);
    guest::store<int32_t>(rdram, kEnemy + 0xD8, c.enemy_tattle);
    guest::store<uint32_t>(rdram, kTrigger + 0x00, 0x100);
    // The trigger is matched by this number: 12 is also the interact target in the trigger cases,
    // while targets -1 and 3 miss it and go on to the room.
    guest::store<int32_t>(rdram, kTrigger + 0x08, 12);
    guest::store<int32_t>(rdram, kTrigger + 0x2C, c.trigger_message);
    trigger_slot = 7;
    guest::store<int32_t>(rdram, kRoomConfig + 0x3C, c.room_tattle);
    player().flags2() = c.flags2;
    // The wait takes the same six calls whatever the target is, even when no message is found.
    EXPECT_EQ(tattle(), 6) << c.name;
    EXPECT_EQ(script().localWords(0), c.local0) << c.name;
    EXPECT_EQ(script().localWords(1), c.local1) << c.name;
    EXPECT_EQ(player().input_lock_count(), 1) << c.name;
    EXPECT_EQ(partner_action(rdram).partner_ability_active(), 1) << c.name;
    EXPECT_EQ(npc().animation(), 0x10001u) << c.name;
    EXPECT_EQ(count_calls(call::status_bar_hide.address), 1u) << c.name;
    // The lock has to come before the other calls, so that the player cannot move off while the
    // message is being chosen.
    EXPECT_EQ(calls().front().address, call::player_begin_input_lock.address) << c.name;
    // The script shows the message, then ends the tattle.
    EXPECT_EQ(run_script_function(kEndTattle, true), 2);
    EXPECT_EQ(player().input_lock_count(), 0) << c.name;
    EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0) << c.name;
    TearDown();
  }
}

TEST_F(Vovedizez, ALockedPlayerOrAnotherLockGetsNoTattle) {
  player().input_lock_count() = 1;
  // A player already locked is refused in the first call, with -1 for the script and no lock
  // taken.
  EXPECT_EQ(tattle(), 1);
  EXPECT_EQ(script().localWords(0), -1);
  EXPECT_EQ(count_calls(call::player_begin_input_lock.address), 0u);
  player().input_lock_count() = 0;
  run_script_function(kSelect, true);
  player().input_lock_count() += 1;  // another system takes a lock during the wait
  // Counts the calls that asked to go on, beginning with the one above. The call that ends the
  // loop is not counted, so 4 means the fifth call noticed the second lock, one before an
  // undisturbed tattle would finish.
  int calls_made = 1;
  while (run_script_function(kSelect, false) == 0 && calls_made < 20)
    ++calls_made;
  EXPECT_EQ(calls_made, 4);
  EXPECT_EQ(script().localWords(0), -1);
  EXPECT_EQ(player().input_lock_count(), 1) << "its own lock given back, the other kept";
  EXPECT_EQ(data::vovedizez_input_locked(rdram), 0);
}

TEST_F(Vovedizez, TalkModeWaitsForTheEnemysTattle) {
  // The NPC is reached in two steps: the data word points to kTalkWord, and that word holds the
  // NPC's address.
  guest::store<uint32_t>(rdram, data::talk_npc_pointer.address, kTalkWord);
  guest::store<uint32_t>(rdram, kTalkWord, kOtherNpc);
  player().flags2() = 0x20;
  // Eight calls outlast the six of an ordinary tattle, so it is the enemy's empty tattle field
  // that holds this one back.
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(run_script_function(kSelect, i == 0), 0) << i;
  EXPECT_EQ(data::vovedizez_npc(rdram), kOtherNpc);
  // The word changed from 99 to 0, which lets the script tell a tattle still pending from a
  // finished one.
  EXPECT_EQ(script().localWords(0), 0);
  guest::store<int32_t>(rdram, kEnemy + 0xD8, 0x1B0500);
  EXPECT_EQ(run_script_function(kSelect, false), 2);
  EXPECT_EQ(script().localWords(0), 0x1B0500);
}

TEST_F(Vovedizez, ItMayTattleOnlyStandingAndNotTwice) {
  // One row permits the tattle; each of the others breaks a single condition: off the floor, floor
  // handling turned off, or an ability already active.
  for (const auto& [flags, active, expected] :
       {std::tuple{kNpcOnFloor, 0, 1}, std::tuple{0u, 0, 0}, std::tuple{kNpcOnFloor | kNpcNoFloorHandling, 0, 0},
        std::tuple{kNpcOnFloor, 1, 0}}) {
    npc().flags() = flags;
    partner_action(rdram).partner_ability_active() = static_cast<uint8_t>(active);
    EXPECT_EQ(run_npc_function(kCanUse), expected) << flags << " " << active;
  }
  partner_action(rdram).partner_ability_active() = 0;
  run_npc_function(kPreBattle);
  EXPECT_EQ(partner_action(rdram).partner_ability_id(), 1);
  EXPECT_TRUE(calls().empty());
  // With a tattle under way, a battle must undo what it holds: the lock, the active flag and the
  // message on screen.
  partner_action(rdram).partner_ability_active() = 1;
  player().input_lock_count() = 1;
  run_npc_function(kPreBattle);
  EXPECT_EQ(player().input_lock_count(), 0);
  EXPECT_EQ(partner_action(rdram).partner_ability_active(), 0);
  EXPECT_EQ(count_calls(call::dismiss_current_message.address), 1u);
}

}  // namespace
}  // namespace vovedizez_test
}  // namespace game::partner_testing
