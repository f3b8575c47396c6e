// The interactable check over a table of placements, and the field icons' function words
// as the icons start, refuse each other, run and end, across a room change.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "field_actions/inspect_icon.h"
#include "game_data/entities.h"
#include "game_data/npc_record.h"
#include "player_data/partner_follow.h"
#include "player_fixture.h"
#include "player_movement/field_icons.h"

namespace game::player_testing {
namespace field_icons_test {
namespace {

// Drives the field icon code in a small room where the answers about colliders and entities come
// from one static World. A test places the player by writing the contact record and player record,
// runs a check or update, then reads three things: the icon function words in guest memory, the
// player's flag bits and the log of ROM loads. A zero word means that the icon is not running;
// otherwise it holds the guest function to call. The inspect icon's real code runs, while the
// pulse and spy icons' first functions merely log a call.
constexpr addr_t kNpc = 0x80220000;
constexpr addr_t kEntity = 0x80221000;
// The record lies past the inspect icon's code. The overlay spans 0xE20110 to 0xE20EB0, which is
// 0xDA0 bytes, so a copy to 0x802B7000 ends at 0x802B7DA0 and leaves the record at 0x802B7E00
// untouched.
constexpr addr_t kInspectRecord = 0x802B7E00;
constexpr uint32_t kInspectUpdate = 0x802B7728;
// Wall 4 is left out of the trigger set, so it stands for an ordinary wall. 0x2005 is accepted
// without a trigger and has the same 0x2000 bit as the NPC target 0x2007, while 0x4002 is handled
// as an entity.
constexpr int32_t kTriggerWall = 3, kPlainWall = 4, kMarkedWall = 0x2005, kEntityId = 0x4002;

struct World {
  std::set<int32_t> triggers;  // colliders with an interaction trigger
  int32_t entity_kind = 0;
  std::vector<uint32_t> icon_calls;  // the icon functions called, in order
};
World& world_state() {
  static World w;
  return w;
}

class FieldIcons : public PlayerRoom {
 protected:
  void SetUp() override {
    PlayerRoom::SetUp();
    using recomp::overlays::replace_function;
    // The World is static and outlives a test, so it is rebuilt here to keep one test's entity
    // kind and call log out of the next.
    world_state() = World{};
    world_state().triggers = {kTriggerWall};
    // The collider id arrives in r4 and the answer goes back in r2, the guest's first argument and
    // return registers.
    replace_function(call::collider_has_interact_trigger.address, [](uint8_t*, recomp_context* ctx) {
      ctx->r2 = world_state().triggers.count(static_cast<int32_t>(ctx->r4)) != 0 ? 1 : 0;
    });
    replace_function(call::entity_type_of.address,
                     [](uint8_t*, recomp_context* ctx) { ctx->r2 = static_cast<uint64_t>(world_state().entity_kind); });
    // Whatever id is looked up, the same entity record comes back, so a case sets the entity's
    // flags in one place.
    replace_function(call::entity_lookup.address, [](uint8_t*, recomp_context* ctx) { ctx->r2 = kEntity; });
    // The pulse and spy overlays' first functions: each records that it ran. The
    // inspect icon's own code runs, with its record where the overlay's data word says.
    inspect_icon_record.pointer(rdram) = kInspectRecord;
    for (const uint32_t fn : {kPulseIconOverlay.first_function, kSpyIconOverlay.first_function})
      replace_function(fn, [](uint8_t*, recomp_context* ctx) {
        (void)ctx;
        // One lambda serves both icons and pushes 0 for either, so the length of the log is what a
        // test can use.
        world_state().icon_calls.push_back(0);
      });
    world->add_floor(-200, -200, 200, 200, 0.0f);
    world->install();
    player = place_player(0.0f, 0.0f, 0.0f);
    // -1 means no collider. A value of 0 would be a collider id, so both contacts have to be set
    // to -1 for an empty start.
    player_contact(rdram).facing_wall() = -1;
    player_contact(rdram).floor_collider() = -1;
    player_contact(rdram).ispy_trigger() = 0;
    // A word left nonzero would count as a running icon, which is called again instead of being
    // started and can hold the other icons back.
    for (const uint32_t word : {data::inspect_icon_fn.address, data::npc_icon_fn.address, data::pulse_icon_fn.address,
                                data::ispy_icon_fn.address})
      guest::store<uint32_t>(rdram, word, 0);
    NpcRecord(rdram, kNpc).flags() = 0;
    // The NPC's target is its id with the 0x2000 bit, so id 7 gives the 0x2007 expected in the
    // table.
    NpcRecord(rdram, kNpc).npc_id() = 7;
    Entity(rdram, kEntity).flags() = 0;
  }
  PlayerRecord player{nullptr, 0};
};

// Each row sets the whole input state, runs the check once and compares the remembered target, the
// icon bit and the used mark. These three are separate results: a target can be recorded without
// an icon, and the used mark can outlast a change of target while the player is locked.
TEST_F(FieldIcons, TheInteractableCheckOverATableOfPlacements) {
  struct Case {
    const char* what;
    int16_t facing_wall, floor;
    int32_t entity_kind;
    uint32_t entity_flags;
    bool npc_touched;
    uint32_t npc_flags;
    int8_t state;
    uint8_t lock_count;
    int16_t air_frames;
    int16_t target_before;
    // Whether target_before was already used. Meeting the same target again keeps the mark and
    // shows no icon; a new target met on the ground without a lock clears it.
    bool used_before;
    // expected
    int16_t target;
    bool icon, used;
  };
  // The first is an NPC flag, the second an entity flag. kFromAbove also decides the icon for an
  // entity ahead: with it kEntityId prompts, without it the id is just remembered.
  constexpr uint32_t kViaInspect = 0x10000000, kFromAbove = 0x1000;
  const Case cases[] = {
      {"a wall with a trigger", kTriggerWall, -1, 0, 0, false, 0, 0, 0, 0, -1, false, kTriggerWall, true, false},
      {"a wall without one clears", kPlainWall, -1, 0, 0, false, 0, 0, 0, 0, 9, true, -1, false, false},
      {"a marked collider needs no trigger", kMarkedWall, -1, 0, 0, false, 0, 0, 0, 0, -1, false, kMarkedWall, true,
       false},
      {"an entity ahead that shows the icon", kEntityId, -1, 7, kFromAbove, false, 0, 1, 0, 0, -1, false, kEntityId,
       true, false},
      {"an entity ahead without the flag is remembered only", kEntityId, -1, 7, 0, false, 0, 0, 0, 0, -1, false,
       kEntityId, false, false},
      {"an entity ahead while jumping clears", kEntityId, -1, 7, kFromAbove, false, 0, 3, 0, 0, kEntityId, true, -1,
       false, false},
      {"a sign underfoot is never a target", -1, kEntityId, 12, kFromAbove, false, 0, 0, 0, 0, 5, false, -1, false,
       false},
      {"a kind-7 entity underfoot is", -1, kEntityId, 7, kFromAbove, false, 0, 0, 0, 0, -1, false, kEntityId, true,
       false},
      {"an NPC talked to through the icon", -1, -1, 0, 0, true, kViaInspect, 0, 0, 0, -1, false, 0x2007, true, false},
      {"an NPC of its own icon clears", -1, -1, 0, 0, true, 0, 0, 0, 0, 0x2007, true, -1, false, false},
      {"a used target does not prompt again", kTriggerWall, -1, 0, 0, false, 0, 0, 0, 0, kTriggerWall, true,
       kTriggerWall, false, true},
      {"a new target clears the used mark", kTriggerWall, -1, 0, 0, false, 0, 0, 0, 0, kPlainWall, true, kTriggerWall,
       true, false},
      {"locked: the target follows the wall, no icon", kPlainWall, -1, 0, 0, false, 0, 0, 1, 0, -1, true, kPlainWall,
       false, true},
      {"in the air nothing changes", kTriggerWall, -1, 0, 0, false, 0, 0, 0, 4, 9, true, 9, false, true},
      {"a jump start records the target without the icon", kTriggerWall, -1, 0, 0, false, 0, 3, 0, 0, -1, false,
       kTriggerWall, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world_state().icon_calls.clear();
    world_state().entity_kind = c.entity_kind;
    // An icon started by an earlier row would still be running here, and the check would then
    // update it without a load, so the word is cleared first.
    data::inspect_icon_fn(rdram) = 0;
    rom_loads().clear();
    Entity(rdram, kEntity).flags() = c.entity_flags;
    NpcRecord(rdram, kNpc).flags() = c.npc_flags;
    player.encounter_npc() = c.npc_touched ? kNpc : 0;
    player.flags() =
        (c.npc_touched ? PlayerRecord::kNpcContact : 0) | (c.used_before ? PlayerRecord::kInteractionUsed : 0);
    player.flags2() = 0;
    player.action_state() = c.state;
    player.input_lock_count() = c.lock_count;
    player.air_frames() = c.air_frames;
    player.interact_target() = c.target_before;
    player_contact(rdram).facing_wall() = c.facing_wall;
    player_contact(rdram).floor_collider() = c.floor;
    // 9 is a marker that differs from the expected 2, so reading 2 afterwards proves that starting
    // the icon wrote the substate.
    data::partner_follow_substate(rdram) = 9;
    check_for_interactables(rdram);
    EXPECT_EQ(player.interact_target(), c.target);
    EXPECT_EQ((player.flags2() & PlayerRecord::kInspectIconOn) != 0, c.icon);
    EXPECT_EQ((player.flags() & PlayerRecord::kInteractionUsed) != 0, c.used);
    if (c.icon) {
      // The comparison covers the whole log, so a second load in the same call would fail as well
      // as a wrong range.
      EXPECT_EQ(rom_loads(), (std::vector<RomLoad>{{0xE20110, 0xE20EB0, 0x802B7000}}));
      EXPECT_EQ(data::inspect_icon_fn(rdram), kInspectUpdate) << "the icon's init ran the frame it started";
      EXPECT_EQ(data::partner_follow_substate(rdram), 2) << "the partner waits";
    } else {
      EXPECT_TRUE(rom_loads().empty());
      EXPECT_EQ(data::inspect_icon_fn(rdram), 0u);
    }
  }
}

// Turning away does not cut the icon off. The second check still calls the function in the word,
// and that update moves the icon to its spin-out phase without loading the overlay again.
TEST_F(FieldIcons, ARunningInspectIconKeepsRunningAfterThePlayerTurnsAway) {
  player_contact(rdram).facing_wall() = kTriggerWall;
  check_for_interactables(rdram);
  ASSERT_NE(data::inspect_icon_fn(rdram), 0u);
  player_contact(rdram).facing_wall() = -1;
  check_for_interactables(rdram);
  EXPECT_EQ(InspectIconRecord(rdram, kInspectRecord).phase(), kIconSpinOut) << "the icon's update ran";
  EXPECT_EQ(data::inspect_icon_fn(rdram), kInspectUpdate);
  EXPECT_EQ(rom_loads().size(), 1u) << "loaded once";
}

TEST_F(FieldIcons, ThePulseIconStartsOnlyInsideItsMaps) {
  struct Case {
    int16_t area, map;
    bool starts;
  };
  // Maps 2, 8, 15 and 37 start the icon but 36, 40 and 41 do not, so the accepted maps are not one
  // unbroken range. Map 2 is tried again in area 9 to show that the area counts too.
  const Case cases[] = {{10, 2, true},   {10, 37, true}, {10, 8, true},   {10, 40, false}, {10, -1, true},
                        {10, 41, false}, {9, 2, false},  {10, 36, false}, {10, 15, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    data::pulse_icon_fn(rdram) = 0;
    status.area() = c.area;
    status.room() = c.map;
    player.flags2() = PlayerRecord::kPulseIconOn;
    update_pulse_icon(rdram);
    EXPECT_EQ(data::pulse_icon_fn(rdram), c.starts ? kPulseIconOverlay.first_function : 0u);
  }
}

TEST_F(FieldIcons, TheIconWordsThroughARoomChange) {
  status.area() = 10;
  status.room() = 2;
  // The spy icon starts where the hidden-object code says it applies.
  player_contact(rdram).ispy_trigger() = 1;
  update_ispy_icon(rdram);
  ASSERT_EQ(data::ispy_icon_fn(rdram), kSpyIconOverlay.first_function);
  // The spy overlay goes to 0x802B7000, the address the inspect icon is also copied to. Starting
  // one while the other runs would overwrite code in use, which is why the refusals below matter.
  EXPECT_EQ(rom_loads().back(), (RomLoad{0xE225B0, 0xE23260, 0x802B7000}));
  player.flags2() |= PlayerRecord::kSpyIconOn;  // as the overlay sets it
  // While it runs neither the NPC nor the pulse icon starts, nor the inspect check.
  player.flags2() |= PlayerRecord::kPulseIconOn;
  update_pulse_icon(rdram);
  EXPECT_EQ(data::pulse_icon_fn(rdram), 0u);
  player.flags() = PlayerRecord::kNpcContact;
  player.encounter_npc() = kNpc;
  // The query looks at the contact and still answers 1; it is update_npc_icon that holds back for
  // the running spy icon.
  EXPECT_EQ(player_npc_icon_allowed(rdram), 1);
  update_npc_icon(rdram);
  EXPECT_EQ(data::npc_icon_fn(rdram), 0u);
  player_contact(rdram).facing_wall() = kTriggerWall;
  check_for_interactables(rdram);
  EXPECT_EQ(data::inspect_icon_fn(rdram), 0u);
  // The running icon is called even once the trigger is gone.
  player_contact(rdram).ispy_trigger() = 0;
  // The log is emptied so that the count of 1 belongs to the next update and not to the start
  // above.
  world_state().icon_calls.clear();
  update_ispy_icon(rdram);
  EXPECT_EQ(world_state().icon_calls.size(), 1u);
  // A room change clears the inspect, NPC and pulse words but lets the spy icon finish.
  data::inspect_icon_fn(rdram) = kInspectIconOverlay.first_function;
  data::pulse_icon_fn(rdram) = kPulseIconOverlay.first_function;
  reset_player_state(rdram);
  EXPECT_EQ(data::inspect_icon_fn(rdram), 0u);
  EXPECT_EQ(data::pulse_icon_fn(rdram), 0u);
  EXPECT_EQ(data::npc_icon_fn(rdram), 0u);
  EXPECT_EQ(data::ispy_icon_fn(rdram), kSpyIconOverlay.first_function);
  // The overlay ends its icon: word and bit clear; a new field start resets all four.
  reset_ispy_icon(rdram);
  EXPECT_EQ(data::ispy_icon_fn(rdram), 0u);
  EXPECT_EQ(player.flags2() & PlayerRecord::kSpyIconOn, 0u);
  data::pulse_icon_fn(rdram) = kPulseIconOverlay.first_function;
  // Word and bit are both set beforehand, so the checks after the reset show that it clears the
  // two together.
  player.flags2() |= PlayerRecord::kPulseIconOn;
  reset_pulse_icon(rdram);
  EXPECT_EQ(data::pulse_icon_fn(rdram), 0u);
  EXPECT_EQ(player.flags2() & PlayerRecord::kPulseIconOn, 0u);
}

TEST_F(FieldIcons, TheNpcIconNeedsContactWithoutALockAndAnNpcOfItsOwnIcon) {
  struct Case {
    uint32_t flags, npc_flags;
    bool npc;
    int32_t allowed;
  };
  // The first row is the one that is allowed, and each later row breaks a single condition: a
  // lock, an NPC that uses the inspect icon, a null NPC pointer despite the contact flag, and no
  // contact.
  const Case cases[] = {{PlayerRecord::kNpcContact, 0, true, 1},
                        {PlayerRecord::kNpcContact | PlayerRecord::kInputLocked, 0, true, 0},
                        {PlayerRecord::kNpcContact, 0x10000000, true, 0},
                        {PlayerRecord::kNpcContact, 0, false, 0},
                        {0, 0, true, 0}};
  for (const Case& c : cases) {
    player.flags() = c.flags;
    player.encounter_npc() = c.npc ? kNpc : 0;
    NpcRecord(rdram, kNpc).flags() = c.npc_flags;
    EXPECT_EQ(player_npc_icon_allowed(rdram), c.allowed) << std::hex << c.flags << " " << c.npc_flags;
  }
}

}  // namespace
}  // namespace field_icons_test
}  // namespace game::player_testing
