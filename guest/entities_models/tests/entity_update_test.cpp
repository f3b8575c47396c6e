// The entities' frame step: what runs for an entity and in which order by its flags,
// the contact cycle with its cool-downs, bound scripts that hold their entity, deletion,
// and the triggers the kinds and the partners pull.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "calls/entities_models.h"
#include "entities_models/animators.h"
#include "entities_models/entity_update.h"
#include "entity_frame_fixture.h"
#include "game_data/camera.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"

namespace game::testing {
namespace entity_update_test {
namespace {

using guest::addr_t;

constexpr addr_t kHandler = 0x80660100, kUpdateCallback = 0x80660200;
constexpr uint32_t kKindRoutines[] = {kHandler, kUpdateCallback, call::update_model_animator.address};

class EntityUpdate : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    stand_in_at<kKindRoutines>();
    kind = blueprint(0, 5);
    kind.contact_handler() = kHandler;
  }
  void TearDown() override {
    recomp::overlays::replace_function(call::update_model_animator.address, guest::entry<&update_model_animator>);
    EntityTest::TearDown();
  }

  // The stand-ins the step reached, in order, with the entity ones named.
  std::vector<uint32_t> reached() {
    std::vector<uint32_t> out;
    for (const StandInCall& c : stand_in_calls())
      out.push_back(c.address);
    stand_in_calls().clear();
    return out;
  }
  void contacts(uint32_t bits) {
    stand_in_results()[call::entity_collect_contacts.address] = [bits](const StandInCall&) { return bits; };
  }
  void handler_accepts(bool accepts) {
    stand_in_results()[kHandler] = [accepts](const StandInCall&) { return accepts ? 1u : 0u; };
  }

  EntityKindDescriptor kind{nullptr, 0};
};

TEST_F(EntityUpdate, EachEntityRunsItsPartsInOrderByItsFlags) {
  const Entity e = place_entity(4, kind);
  e.model_id() = 9;
  e.shadow_index() = 2;
  e.update_function() = kUpdateCallback;
  e.command_position() = 0x80670000;
  e.wait_counter() = 1;
  int steps = 0;
  stand_in_results()[call::step_entity_commandlist.address] = [&](const StandInCall&) { return ++steps < 3 ? 1u : 0u; };
  entities_step_all(rdram);
  const uint32_t contacts = call::entity_collect_contacts.address, transform = call::entity_build_transform.address,
                 bounds = call::entity_calc_unrotate_radius.address, tick = call::entity_model_tick.address,
                 follow = call::entity_shadow_follow.address, commands = call::step_entity_commandlist.address,
                 shadows = call::shadows_step_all.address;
  EXPECT_EQ(reached(), (std::vector<uint32_t>{contacts, kUpdateCallback, commands, commands, commands, transform,
                                              bounds, tick, follow, shadows}));
  EXPECT_EQ(calls_to(0).size(), 0u);
  EXPECT_EQ(e.wait_counter(), 0);

  // A wait counter of 0 never steps the list; flags leave parts out.
  const struct {
    uint32_t flags;
    bool frozen;
    std::vector<uint32_t> parts;
  } cases[] = {
      {0, false, {contacts, kUpdateCallback, transform, bounds, tick, follow, shadows}},
      {kEntityNoTransform, false, {contacts, kUpdateCallback, bounds, tick, follow, shadows}},
      {kEntityNoBounds, false, {contacts, kUpdateCallback, transform, tick, follow, shadows}},
      {kEntityAnimatorModel,
       false,
       {contacts, kUpdateCallback, transform, bounds, call::update_model_animator.address, follow, shadows}},
      {0, true, {contacts, transform, bounds, tick, follow, shadows}},
      {kEntitySkipped, false, {shadows}},
  };
  for (const auto& c : cases) {
    e.flags() = 0x80000000 | c.flags;
    status.freeze_state() = c.frozen ? 1 : 0;
    entities_step_all(rdram);
    EXPECT_EQ(reached(), c.parts) << std::hex << c.flags << c.frozen;
    EXPECT_EQ(data::entity_step_count(rdram), 1);  // a skipped entity is counted too
  }
  status.freeze_state() = 0;
  e.flags() = 0x80000000;
  e.shadow_index() = -1;
  e.update_function() = 0;
  entities_step_all(rdram);
  EXPECT_EQ(reached(), (std::vector<uint32_t>{contacts, transform, bounds, tick, shadows}));
}

TEST_F(EntityUpdate, TheStepKeepsItsCountersAndFacesTheCamera) {
  const Entity e = place_entity(0, kind);
  place_entity(7, kind);
  e.flags() |= kEntityFacesCamera;
  data::current_camera_id(rdram) = 2;
  cameras(rdram, 2).yaw() = 30.0f;
  data::entity_step_counter(rdram) = 41;
  data::entities_word_12bc(rdram) = 5;
  player_contact(rdram).ground_impact() = 1;
  entities_step_all(rdram);
  EXPECT_EQ(data::entity_step_counter(rdram), 42);
  EXPECT_EQ(data::entity_step_count(rdram), 2);
  EXPECT_EQ(data::entities_word_12bc(rdram), 0);
  EXPECT_EQ(player_contact(rdram).ground_impact(), 0);
  EXPECT_EQ(e.rotation().y(), -30.0f);
}

// Accepted contacts start a cool-down of 10 steps in which no contact is taken; its end
// clears the acceptance, a pending partner mark and the contact bits.
TEST_F(EntityUpdate, AcceptedContactsCoolDownForTenSteps) {
  const Entity e = place_entity(3, kind);
  contacts(0x04);
  handler_accepts(true);
  entities_step_all(rdram);
  EXPECT_EQ(calls_to(kHandler).size(), 1u);
  EXPECT_EQ(calls_to(kHandler)[0].a0, e.address());
  EXPECT_EQ(e.contact_set(), 0x04);
  EXPECT_EQ(e.contact_timer(), 10);
  EXPECT_NE(e.flags() & kEntityCollisionAccepted, 0u);
  for (int i = 0; i < 9; ++i) {
    if (i == 4)
      e.flags() |= kEntityHitRequest;  // dropped when the cool-down ends
    entities_step_all(rdram);
  }
  EXPECT_EQ(e.contact_timer(), 1);
  EXPECT_EQ(calls_to(call::entity_collect_contacts.address).size(), 1u);
  EXPECT_EQ(e.contact_set(), 0x04);
  entities_step_all(rdram);  // the cool-down ends; nothing is taken in that step
  EXPECT_EQ(e.contact_timer(), 0);
  EXPECT_EQ(e.contact_set(), 0);
  EXPECT_EQ(e.flags() & (kEntityCollisionAccepted | kEntityHitRequest), 0u);
  EXPECT_EQ(calls_to(call::entity_collect_contacts.address).size(), 1u);
  // A refused contact leaves the entity idle, so the handler is asked again.
  handler_accepts(false);
  entities_step_all(rdram);
  entities_step_all(rdram);
  EXPECT_EQ(calls_to(kHandler).size(), 3u);
  EXPECT_EQ(e.contact_timer(), 0);
  // No contact, or no handler: no call.
  contacts(0);
  entities_step_all(rdram);
  contacts(0x10);
  kind.contact_handler() = 0;
  entities_step_all(rdram);
  EXPECT_EQ(calls_to(kHandler).size(), 3u);
  EXPECT_EQ(e.contact_set(), 0x10);

  // In hold mode the cool-down holds the bounds and keeps the bits at its end.
  kind.contact_handler() = kHandler;
  handler_accepts(true);
  entities_step_all(rdram);
  e.flags() |= kEntityCooldownHold;
  for (int i = 0; i < 9; ++i) {
    entities_step_all(rdram);
    EXPECT_NE(e.flags() & kEntityNoBounds, 0u) << i;
  }
  entities_step_all(rdram);
  EXPECT_EQ(e.flags() & (kEntityCooldownHold | kEntityNoBounds), 0u);
  EXPECT_NE(e.flags() & kEntityCollisionAccepted, 0u);
  EXPECT_EQ(e.contact_set(), 0x10);
  entity_clear_collision_cooldown(rdram, e);
  EXPECT_EQ(e.flags() & kEntityCollisionAccepted, 0u);
}

// A bound script holds its entity (model, facing and transform only) until it ends;
// beside it the entity goes on.
TEST_F(EntityUpdate, ABoundScriptHoldsItsEntityUntilItEnds) {
  const Bytecode script = bytecode().op(op::PAUSE_FRAMES, 2).op(op::FINISH).end();
  const Entity e = place_entity(1, kind);
  EXPECT_EQ(entity_mark_if_bound(rdram, e), 0);
  e.bound_script_source() = script.start();
  EXPECT_EQ(entity_mark_if_bound(rdram, e), 1);
  contacts(0x01);
  handler_accepts(false);
  entities_step_all(rdram);
  EXPECT_EQ(e.flags() & kEntityStartScript, 0u);
  EXPECT_NE(e.flags() & kEntityWaitsForScript, 0u);
  EXPECT_NE(e.bound_script(), 0u);
  EXPECT_EQ(ScriptInstance(rdram, e.bound_script()).runPriority(), 10);
  EXPECT_EQ(ScriptInstance(rdram, e.bound_script()).nextCommand(), script.start());
  reached();
  int held = 0;
  while ((e.flags() & kEntityWaitsForScript) != 0 && held < 10) {
    frames(1);
    entities_step_all(rdram);
    const std::vector<uint32_t> parts = reached();
    if ((e.flags() & kEntityWaitsForScript) != 0) {
      EXPECT_EQ(parts, (std::vector<uint32_t>{call::entity_model_tick.address, call::entity_build_transform.address,
                                              call::shadows_step_all.address}));
      ++held;
    }
  }
  EXPECT_GE(held, 1);
  EXPECT_LT(held, 10);
  EXPECT_EQ(calls_to(kHandler).size(), 0u);

  // Beside: the entity is not held.
  e.flags() |= kEntityScriptBeside;
  entity_mark_if_bound(rdram, e);
  entities_step_all(rdram);
  EXPECT_EQ(e.flags() & kEntityWaitsForScript, 0u);
  EXPECT_EQ(calls_to(kHandler).size(), 1u);
}

TEST_F(EntityUpdate, DeletionFreesTheEntityOnceAtTheEndOfItsStep) {
  const Entity plain = place_entity(2, kind);
  plain.flags() |= kEntityDestroy | kEntityDeleteReleasing;
  entities_step_all(rdram);
  EXPECT_EQ(calls_to(call::entity_destroy.address).size(), 1u);
  EXPECT_EQ(calls_to(call::entity_destroy.address)[0].a0, 2u);
  EXPECT_TRUE(calls_to(call::entity_data_release.address).empty());

  // With the kind's data: the data buffer, the model and the record freed, the shadow
  // set fading, the slot empty, the kind's data released.
  guest::store<uint32_t>(rdram, data::current_entity_table(rdram) + 8, 0);
  const Entity e = place_entity(5, kind);
  e.data_buffer() = game_alloc(rdram, 32);
  e.model_id() = static_cast<int16_t>(entity_model_create(rdram, 0));
  e.shadow_index() = static_cast<int16_t>(create_shadow_type(rdram, 0, 0, 0, 0));
  const int32_t models = data::entity_model_count(rdram);
  e.flags() |= kEntityDeleteReleasing;
  bool emptied_before_release = false;
  stand_in_results()[call::entity_data_release.address] = [&](const StandInCall&) {
    emptied_before_release = call::entity_lookup(rdram, 5).is_null();
    return 0u;
  };
  entities_step_all(rdram);
  EXPECT_TRUE(call::entity_lookup(rdram, 5).is_null());
  EXPECT_TRUE(entity_model_lookup(rdram, 0).is_null());
  EXPECT_EQ(data::entity_model_count(rdram), models - 1);
  EXPECT_NE(shadow_lookup(rdram, 0).flags() & kShadowFading, 0u);
  ASSERT_EQ(calls_to(call::entity_data_release.address).size(), 1u);
  EXPECT_EQ(calls_to(call::entity_data_release.address)[0].a0, kind.address());
  EXPECT_TRUE(emptied_before_release);
  EXPECT_EQ(calls_to(call::entity_destroy.address).size(), 1u);
}

// The kind types each partner's interaction reaches, written out from the table.
TEST_F(EntityUpdate, PartnerInteractionsMarkTheKindsOfTheirPartner) {
  const std::set<int32_t> second = {7, 8, 11, 13, 14, 15, 16, 17, 18, 20, 27, 28, 32, 34};
  const std::set<int32_t> third = {7, 8, 11, 13, 14, 15, 16, 17, 18, 20, 21, 24, 34, 38};
  const Entity e = place_entity(6, kind);
  int32_t type = 0;
  stand_in_results()[call::entity_type_of.address] = [&](const StandInCall&) { return static_cast<uint32_t>(type); };
  for (const int8_t partner : {0, 1, 2, 3, 4, 9}) {
    player_stats(rdram).current_partner() = partner;
    for (type = -1; type < 64; ++type) {
      e.flags() = 0x80000000;
      const bool expected = (partner == 2 && second.count(type) != 0) || (partner == 3 && third.count(type) != 0);
      EXPECT_EQ(entity_try_partner_interaction_trigger(rdram, 6), expected ? 1 : 0) << int{partner} << " " << type;
      EXPECT_EQ((e.flags() & kEntityHitRequest) != 0, expected);
    }
  }
  EXPECT_EQ(calls_to(call::entity_type_of.address).back().a0, 6u);
  // The mark is a contact at the next step.
  e.flags() = 0x80000000 | kEntityHitRequest;
  stand_in_results()[call::entity_collect_contacts.address] = [&](const StandInCall&) {
    return (e.flags() & kEntityHitRequest) != 0 ? 0x80u : 0u;
  };
  handler_accepts(true);
  entities_step_all(rdram);
  EXPECT_EQ(e.contact_set(), 0x80);
  EXPECT_EQ(calls_to(kHandler).size(), 1u);
}

TEST_F(EntityUpdate, AssignEntityScriptBindsTheCurrentScriptEntity) {
  const Entity e = place_entity(9, kind);
  data::current_script_entity(rdram) = 9;
  start(bytecode()
            .op(op::ASSIGN, LW(1), 0x80671230)
            .op(op::CALL_NATIVE, ADDR(call::AssignEntityScript.address), LW(1))
            .op(op::FINISH)
            .end());
  frames(1);
  EXPECT_EQ(e.bound_script_source(), 0x80671230u);
}

}  // namespace
}  // namespace entity_update_test
}  // namespace game::testing
