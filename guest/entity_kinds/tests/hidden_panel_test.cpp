// The hidden panel: its set-up (the cleared spin-impact record, its pose and the floor
// piece it takes over), how an impact near it flips or bumps it over a table of
// distances and loads, the full flip frame by frame through a list of the test's own,
// the detector, the drawing, and the spin impact through the entity step, which clears
// the impact byte after its loop.

#include <gtest/gtest.h>

#include <vector>

#include "calls/entity_kinds.h"
#include "entities_models/entity_update.h"
#include "entity_kinds/hidden_panel.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/item_entities.h"
#include "game_data/npc_record.h"
#include "kind_fixture.h"

namespace game::kind_testing {
namespace hidden_panel_test {
namespace {

constexpr addr_t kKindData = 0x80464000, kNpc = 0x8046A000, kItems = 0x80459000, kItemRecord = 0x80459800;

class HiddenPanel : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    floor_at(0.0f);
    // These answers must come after KindTest::SetUp, which empties the results table.
    results()[kNpcByIndex] = [](const Recorded&) { return kNpc; };
    results()[kNpcOnEntity] = [](const Recorded&) { return 0xFFFFFFFFu; };  // nobody on the panel
    for (uint32_t i = 0; i < 4 * kItemEntitySlots; i += 4)
      guest::store<uint32_t>(rdram, kItems + i, 0);
    data::current_item_entity_table(rdram) = kItems;
    // The spawned item reports index 7, and the loop above left that slot of the item table empty.
    // A panel that looks its item up therefore finds nothing unless a test fills the slot.
    results()[kItemSpawn] = [](const Recorded&) { return 7u; };
  }
  // A panel at (50, 0, 80) over map model 12, with item argument `item`, whose list
  // waits in the idle step, then in the flip, then calls test function 1 and idles.
  Entity panel(uint32_t item = 0x80000000u) {
    // Each wait takes three words (command, 0, callback) and lasts until its callback resumes the
    // list. The call to test function 1 between the flip and the second idle wait marks that the
    // flip has finished; the tests use it to end their frame loops.
    const addr_t commands = list(
        0, {kWait, 0, call::entity_HiddenPanel_idle_step.address, kWait, 0, call::entity_HiddenPanel_flip_over.address,
            kCall, test_function(1), kWait, 0, call::entity_HiddenPanel_idle_step.address});
    const EntityKindDescriptor b = blueprint(0, {.type = 44,
                                                 .data_size = HiddenPanelData::kSize,
                                                 .init = call::entity_HiddenPanel_setup.address,
                                                 .commands = commands});
    // The low half of 0x0002000C is the map model, 12.
    const int32_t slot = call::create_entity(rdram, b, 50, 0, 80, 0, 0x0002000C, item, 0x80000000u);
    const Entity e = call::entity_lookup(rdram, slot);
    // Assigned after create_entity has run the set-up, so the vertex address stored by the set-up
    // is the bare offset 0x180 and not kKindData + 0x180. Drawing reads the kind data later and
    // does see kKindData.
    e.kind_data() = kKindData;
    start(e);
    return e;
  }
  // Call this after panel(). The height matters as well as the flag, since the idle step ignores
  // an impact too far from the panel's own height.
  void impact(float y) {
    player_contact(rdram).ground_impact() = 1;
    player_contact(rdram).ground_impact_y() = y;
  }
};

TEST_F(HiddenPanel, TheSetUpClearsTheImpactRecordAndPlacesThePanel) {
  // Fills the record with a non-zero pattern first, so that the zeros found afterwards can only
  // come from the panel's set-up.
  for (uint32_t i = 0; i < 16; ++i)
    guest::store<uint8_t>(rdram, player_contact.address + 0x28 + i, 0x5A);
  const Entity e = panel(0x31);
  for (uint32_t i = 0; i < 16; ++i)
    EXPECT_EQ(guest::load<uint8_t>(rdram, player_contact.address + 0x28 + i), 0) << i;
  const HiddenPanelData d = hidden_panel_data(rdram, e);
  EXPECT_EQ(e.render_setup(), call::entity_HiddenPanel_setup_render.address);
  EXPECT_EQ(d.save_flag(), 0xFFFF);
  EXPECT_EQ(d.model_id(), 12);
  EXPECT_EQ(d.item(), 0x31);
  EXPECT_EQ(d.item_pending(), 1);
  EXPECT_EQ(d.item_index(), -1);
  EXPECT_EQ(d.rest_y(), 0.0f);
  EXPECT_EQ(d.vertices(), 0x180u) << "its kind data's vertices (no kind data here)";
  // Unturned and at scale 1: the pose is the translation to the panel.
  for (int i = 0; i < 16; ++i) {
    // Entries 0, 5, 10 and 15 are the diagonal, and 12 to 14 hold the translation. Entry 13 stays
    // 0 because the panel's y is 0.
    const float expected = i == 12 ? 50.0f : i == 14 ? 80.0f : (i % 5 == 0 ? 1.0f : 0.0f);
    EXPECT_NEAR(d.pose().entry(i), expected, 1e-5) << i;
  }
  // Starts again with empty entity tables. The second panel passes 0x80000000 as its item
  // argument, which selects the default item.
  entities_init(rdram, 0);
  EXPECT_EQ(hidden_panel_data(rdram, panel()).item(), kHiddenPanelDefaultItem);
}

TEST_F(HiddenPanel, AnImpactFlipsOrBumpsByDistanceAndLoad) {
  struct Case {
    const char* what;
    float impact_y;
    float player_x;  // the panel is at x 50, z 80; the player at z 80
    bool stood_on, npc, item_on_panel;
    // The reaction chosen: 0 is the start of a flip and 10 the start of a bump. Zero is also the
    // resting value, and at distance 101 the state becomes 10 although nothing starts, so the
    // state alone does not show a reaction; strength and resumed do.
    uint8_t state;
    float strength;
    // The first tells whether the idle step moved the list on to the flip callback. The second is
    // set when an unloaded panel starts moving, and stays clear when something is on it or nothing
    // starts.
    bool resumed, no_bounds;
  } const cases[] = {
      {"at 60, nobody on it", 4.0f, 110.0f, false, false, false, 0, 10.0f, true, true},
      {"closer", -10.0f, 60.0f, false, false, false, 0, 10.0f, true, true},
      {"at 61", 0.0f, 111.0f, false, false, false, 10, 0.5f, true, true},
      {"at 100", 0.0f, 150.0f, false, false, false, 10, 0.5f, true, true},
      {"at 101", 0.0f, 151.0f, false, false, false, 10, 0.0f, false, false},
      {"another height", 10.5f, 50.0f, false, false, false, 0, 0.0f, false, false},
      {"the player on it", 0.0f, 50.0f, true, false, false, 10, 0.5f, true, false},
      {"an NPC on it", 0.0f, 50.0f, false, true, false, 10, 0.5f, true, false},
      {"the item on it", 0.0f, 50.0f, false, false, true, 10, 0.5f, true, false},
  };
  // Both z values are 80, so the distance is the difference in x: 110 - 50 = 60 still flips, 111 -
  // 50 = 61 bumps, 150 - 50 = 100 still bumps and 151 - 50 = 101 does nothing. A load turns a flip
  // into a bump even at distance 0.
  for (const Case& c : cases) {
    entities_init(rdram, 0);
    recorded().clear();
    const Entity e = panel();
    const HiddenPanelData d = hidden_panel_data(rdram, e);
    guest::store<uint32_t>(rdram, kNpc, 0x0000000F);
    // Captures the flag by value, because the function stays in the results table after this pass
    // of the loop.
    results()[kNpcOnEntity] = [npc = c.npc](const Recorded&) { return npc ? 4u : 0xFFFFFFFFu; };
    if (c.item_on_panel) {
      guest::store<uint32_t>(rdram, kItems + 4 * 7, kItemRecord);
      ItemEntity(rdram, kItemRecord).flags() = 0x10;
      // Gives the panel an item it already released, resting 10 away in x and 34 in z, which still
      // counts as lying on it.
      d.item_index() = 7;
      d.item_rest(0) = 60;
      d.item_rest(2) = 46;
    }
    e.contact_set() = c.stood_on ? 0x01 : 0;
    player().pos_x() = c.player_x;
    player().pos_z() = 80.0f;
    impact(c.impact_y);
    call::entity_HiddenPanel_idle_step(rdram, e);
    EXPECT_EQ(d.state(), c.state) << c.what;
    EXPECT_EQ(d.strength(), c.strength) << c.what;
    EXPECT_EQ(e.update_function() == call::entity_HiddenPanel_flip_over.address, c.resumed) << c.what;
    EXPECT_EQ((e.flags() & kEntityNoBounds) != 0, c.no_bounds) << c.what;
    EXPECT_EQ(d.npc_index(), c.npc ? 4 : -1) << c.what;
    // An NPC on the panel has bit 0x8 taken from its flags and 0x200 added: 0xF becomes 0x7, then
    // 0x207. The removed bit is kept in npc_bits so that the end of the motion can restore it.
    EXPECT_EQ(guest::load<uint32_t>(rdram, kNpc), c.npc ? 0x207u : 0xFu) << c.what;
    EXPECT_EQ(d.npc_bits(), c.npc ? 0x8u : 0u) << c.what;
    // Empties the slot again so that the next case starts without an item.
    guest::store<uint32_t>(rdram, kItems + 4 * 7, 0);
  }
}

TEST_F(HiddenPanel, TheFollowSubStateIsSetOncePerSteppingOn) {
  const Entity e = panel();
  // Stepping on, staying for two more steps, leaving and stepping on again. The value read below
  // is 1, not 2, although the panel was stepped on twice.
  for (const uint8_t contact : {1, 1, 1, 0, 1}) {
    e.contact_set() = contact;
    call::entity_HiddenPanel_idle_step(rdram, e);
  }
  EXPECT_EQ(guest::load<int16_t>(rdram, 0x8010CFCA), 1);
  EXPECT_EQ(hidden_panel_data(rdram, e).stood_on(), 1);
}

TEST_F(HiddenPanel, AFullFlipReleasesTheItemHoldsTheGameAndSettles) {
  cameras(rdram, 0).yaw() = 90.0f;  // 135: the panel turns about x
  const Entity e = panel(0x31);
  const HiddenPanelData d = hidden_panel_data(rdram, e);
  d.save_flag() = 77;
  player().pos_x() = 60.0f;
  player().pos_z() = 80.0f;
  impact(0.0f);
  call::entity_HiddenPanel_idle_step(rdram, e);
  ASSERT_EQ(d.state(), 0);
  std::vector<int> states;
  float top = 0.0f, max_turn = 0.0f;
  // The flip step resumes the list itself when it is done, which runs the marker call and ends the
  // loop. The limit of 200 lets a flip that never settles fail the checks below instead of
  // hanging.
  for (int frame = 0; frame < 200 && count(test_function(1)) == 0; ++frame) {
    call::entity_HiddenPanel_flip_over(rdram, e);
    if (states.empty() || states.back() != d.state())
      states.push_back(d.state());
    top = std::max(top, e.pos().y().get());
    max_turn = std::max(max_turn, e.rotation().x().get());
    EXPECT_EQ(e.rotation().z(), 0.0f);
    if (d.state() == 1 || d.state() == 2) {
      EXPECT_EQ(player().action_lock_count(), 1) << frame;
      EXPECT_NE(player().flags2() & 0x800u, 0u) << frame;
    }
  }
  // The flip goes from 5 to 11, joining the bump's states after its start at 10, and ends at 0,
  // ready for another impact. A state entered and left within one call would not be listed.
  EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 4, 5, 11, 12, 0}));
  EXPECT_EQ(count(test_function(1)), 1u);
  EXPECT_GT(top, 30.0f);
  EXPECT_LE(max_turn, 360.0f);
  EXPECT_EQ(e.pos().y(), 0.0f);
  EXPECT_EQ(e.rotation().x(), 0.0f);
  ASSERT_EQ(count(kItemSpawn), 1u);
  // With an integer first argument, the MIPS calling convention passes the following floats in
  // integer registers, hence fa(1) to fa(3) for the position. The height is the rest height plus
  // 2, and the second stack word carries the save flag set above.
  const Recorded item = calls_to(kItemSpawn)[0];
  EXPECT_EQ(item.ia(0), 0x31);
  EXPECT_EQ(item.fa(1), 50.0f);
  EXPECT_EQ(item.fa(2), 2.0f);
  EXPECT_EQ(item.fa(3), 80.0f);
  EXPECT_EQ(item.is(0), 5);
  EXPECT_EQ(item.is(1), 77);
  EXPECT_EQ(d.item_index(), -1) << "the item's slot was empty: forgotten";
  std::vector<int32_t> freezes;
  for (const Recorded& r : calls_to(kTimeFreeze))
    freezes.push_back(r.ia(0));
  EXPECT_EQ(freezes, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(player().action_lock_count(), 0);
  EXPECT_EQ(player().flags2() & 0x800u, 0u);
  std::vector<int32_t> sounds;
  for (const Recorded& r : calls_to(kSoundStart))
    sounds.push_back(r.ia(0));
  EXPECT_EQ(sounds, (std::vector<int32_t>{0x20AB, 0x20AC}));
  ASSERT_EQ(count(kBuiltinScript), 1u);
  const Recorded landing = calls_to(kBuiltinScript)[0];
  EXPECT_EQ((std::vector<uint32_t>{landing.a[0], landing.a[1], landing.a[2]}), (std::vector<uint32_t>{0, 2, 1}));
  EXPECT_EQ(landing.fa(3), 0.2f);
  EXPECT_EQ(e.flags() & (kEntityHidden | kEntityNoBounds), kEntityHidden);
}

TEST_F(HiddenPanel, ABumpTakesNothingAndGivesTheNpcItsFlagsBack) {
  const Entity e = panel();
  const HiddenPanelData d = hidden_panel_data(rdram, e);
  guest::store<uint32_t>(rdram, kNpc, 0x0000000F);
  results()[kNpcOnEntity] = [](const Recorded&) { return 2u; };
  player().pos_x() = 50.0f;
  player().pos_z() = 80.0f;
  impact(0.0f);
  call::entity_HiddenPanel_idle_step(rdram, e);
  ASSERT_EQ(d.state(), 10);
  std::vector<float> heights;
  for (int frame = 0; frame < 20 && count(test_function(1)) == 0; ++frame) {
    call::entity_HiddenPanel_flip_over(rdram, e);
    heights.push_back(e.pos().y());
  }
  // The first frame lifts the panel by 6, and it then sinks by 1 a frame. It stays at 0 for two
  // further frames before the list moves on.
  EXPECT_EQ(heights, (std::vector<float>{6, 5, 4, 3, 2, 1, 0, 0, 0}));
  EXPECT_EQ(count(kTimeFreeze), 0u);
  EXPECT_EQ(count(kItemSpawn), 0u);
  // The flags are whole again: 0x200 is gone and the saved 0x8 is back.
  EXPECT_EQ(guest::load<uint32_t>(rdram, kNpc), 0x0000000Fu);
}

TEST_F(HiddenPanel, TheEntityStepClearsTheSpinImpactAfterItsLoop) {
  const Entity e = panel();
  entities_step_all(rdram);  // the list's first step: the idle callback is installed
  player().pos_x() = 50.0f;
  player().pos_z() = 80.0f;
  // Raised between the two steps, since a step clears the impact byte when its loop ends.
  impact(0.0f);
  entities_step_all(rdram);
  // State 0 is also the resting value, so the check of the update function below is what proves
  // that the flip began.
  EXPECT_EQ(hidden_panel_data(rdram, e).state(), 0) << "the panel saw the impact in the loop";
  EXPECT_EQ(e.update_function(), call::entity_HiddenPanel_flip_over.address);
  EXPECT_EQ(player_contact(rdram).ground_impact(), 0);
  EXPECT_EQ(player_contact(rdram).ground_impact_y(), 0.0f) << "only the impact byte is cleared";
}

TEST_F(HiddenPanel, TheDetectorAnnouncesAnUncollectedItem) {
  const Entity e = panel();
  hidden_panel_data(rdram, e).save_flag() = 40;
  for (const bool active : {false, true}) {
    // Answers 1 for ability 41 alone, so asking about a different ability would leave the trigger
    // at 0.
    results()[kAbilityActive] = [active](const Recorded& r) { return active && r.ia(0) == 41 ? 1u : 0u; };
    call::entity_HiddenPanel_check_detector(rdram, e);
    EXPECT_EQ(player_contact(rdram).ispy_trigger(), active ? 1 : 0);
  }
  player_contact(rdram).ispy_trigger() = 0;
  guest::store<uint32_t>(rdram, 0x800DBC70 + 4, 1u << 8);  // flag 40: collected
  call::entity_HiddenPanel_check_detector(rdram, e);
  EXPECT_EQ(player_contact(rdram).ispy_trigger(), 0);
}

TEST_F(HiddenPanel, ALiftedPanelDrawsTheHoleAtRestThenTheFloorPiece) {
  const Entity e = panel();
  const addr_t head = 0x80466000, pool = 0x80470000;
  data::display_list_pool(rdram) = pool;
  for (const float y : {0.0f, 7.0f}) {
    recorded().clear();
    e.pos().y() = y;
    data::display_list_head(rdram) = head;
    // With the head and the matrix count reset in each pass, the commands start at a known address
    // and the matrix lands in the pool's first slot.
    data::matrix_slot_count(rdram) = 0;
    call::entity_HiddenPanel_setup_render(rdram, e.slot());
    ASSERT_EQ(count(kProjectTexCoords), 1u);
    const Recorded p = calls_to(kProjectTexCoords)[0];
    EXPECT_EQ(p.a[0], 12u);
    EXPECT_EQ(p.a[1], hidden_panel_data(rdram, e).vertices());
    EXPECT_EQ(p.a[2], hidden_panel_data(rdram, e).pose().address());
    EXPECT_EQ(p.a[3], kKindData);
    ASSERT_EQ(count(kModelDrawInto), 1u);
    EXPECT_EQ(calls_to(kModelDrawInto)[0].a[0], data::display_list_head.address);
    EXPECT_EQ(calls_to(kModelDrawInto)[0].a[1], 12u);
    if (y == 0.0f) {
      EXPECT_EQ(data::display_list_head(rdram), head);
      continue;
    }
    // Three commands of 8 bytes each: the first points at the matrix slot and the second at the
    // list inside the kind data.
    ASSERT_EQ(data::display_list_head(rdram), head + 24);
    const addr_t slot0 = pool + 0x11630;
    EXPECT_EQ(guest::load<uint32_t>(rdram, head), 0xDA380002u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, head + 4), slot0);
    EXPECT_EQ(guest::load<uint32_t>(rdram, head + 8), 0xDE000000u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, head + 12), kKindData + 0x230);
    EXPECT_EQ(guest::load<uint32_t>(rdram, head + 16), 0xD8380002u);
    EXPECT_EQ(guest::load<uint32_t>(rdram, head + 20), 0x40u);
    // A fixed-point matrix stores its integer halves first, two to a word, so entries 12 and 13
    // are at 12 * 2 = 0x18. The y is 1 while the panel is at 7: this piece stays by the floor and
    // does not rise with the panel.
    EXPECT_EQ(guest::load<uint32_t>(rdram, slot0 + 0x18), 0x00320001u) << "translation x 50, y 1 (rest + 1)";
  }
}

}  // namespace
}  // namespace hidden_panel_test
}  // namespace game::kind_testing
