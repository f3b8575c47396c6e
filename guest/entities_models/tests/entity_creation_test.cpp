// Entity creation from a blueprint written by the test, the full table, the extra
// creation words, destruction, the kind type, and the field and battle tables kept apart.

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "boot_core/heap.h"
#include "data/entities_models.h"
#include "data/game_data.h"
#include "entities_models/animators.h"
#include "entities_models/entity_contacts.h"
#include "entities_models/render_hooks.h"
#include "entity_fixture.h"

namespace game::entity_testing {
namespace entity_creation_test {
namespace {

// Addresses for the blueprints to name. No list is written at either of them, so the tests can
// compare only where a list position points.
constexpr addr_t kModelList = 0x80431000, kCommandList = 0x80432000;

// Float arguments are recorded as raw 32-bit words, so expected values must be compared by their
// bit pattern.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// The tests write a blueprint into guest memory, create an entity from it, and then read back the
// tables, the record, the heap headers and the recorded calls. The calls are recorded in order,
// which lets a test check the sequence of creation steps as well as their results.
class EntityCreationTest : public EntityTest {
 protected:
  // Fills every part that makes creation do extra work: a data buffer, a model, an init function,
  // a command list and kind data to load. Type 5 adds no flag of its own, so the resulting flags
  // stay easy to predict.
  EntityKindDescriptor full_blueprint() {
    return write_blueprint(rdram, kBlueprints,
                           {.flags = 0x0104,
                            .data_size = 24,
                            .model_commands = kModelList,
                            .init = test_function(0),
                            .commands = kCommandList,
                            .contact_handler = test_function(1),
                            .data_start = 0x00E10000,
                            .data_end = 0x00E10100,
                            .type = 5,
                            .size_x = 20,
                            .height = 10,
                            .size_z = 30});
  }
};

TEST_F(EntityCreationTest, AnEntityIsFilledFromItsBlueprintAndItsKindIsCalledInOrder) {
  const EntityKindDescriptor blueprint = full_blueprint();
  // The last argument is the turn about y in degrees; the other two angles start at zero.
  const int32_t slot = create(blueprint, 10, -20, 30, 90);
  ASSERT_EQ(slot, 0);
  const Entity e = entity_lookup(rdram, slot);
  ASSERT_FALSE(e.is_null());
  EXPECT_EQ(guest::load<uint32_t>(rdram, data::kFieldEntityTable), e.address());
  // The blueprint's 0x0104 is kept, and creation adds the top bit.
  EXPECT_EQ(e.flags(), 0x80000104u);
  EXPECT_EQ(e.slot(), 0);
  EXPECT_EQ(e.byte_05(), 1);
  EXPECT_EQ(e.byte_08(), 255);
  EXPECT_EQ(e.alpha(), 255);
  EXPECT_EQ(e.type(), 5);
  // A counter of 1 makes the first entity step count down to zero and start the list. Zero would
  // mean that the list never runs.
  EXPECT_EQ(e.wait_counter(), 1);
  EXPECT_EQ(e.command_position(), kCommandList);
  // Label 0 begins at the list's start, so a goto 0 before any jump restarts the whole list.
  EXPECT_EQ(e.labels(0), kCommandList);
  EXPECT_EQ(e.update_function(), 0u);
  EXPECT_EQ(e.blueprint_ptr(), blueprint.address());
  EXPECT_EQ(e.box_size_x(), 20);
  EXPECT_EQ(e.box_height(), 10);
  EXPECT_EQ(e.box_size_z(), 30);
  EXPECT_EQ(e.pos().x(), 10.0f);
  EXPECT_EQ(e.pos().y(), -20.0f);
  EXPECT_EQ(e.pos().z(), 30.0f);
  EXPECT_EQ(e.rotation().x(), 0.0f);
  EXPECT_EQ(e.rotation().y(), 90.0f);
  EXPECT_EQ(e.rotation().z(), 0.0f);
  EXPECT_EQ(e.scale().x(), 1.0f);
  EXPECT_EQ(e.scale().z(), 1.0f);
  EXPECT_EQ(e.shadow_index(), -1);  // the stand-in made none
  // The data buffer is the blueprint's size, zero-filled.
  ASSERT_NE(e.data_buffer(), 0u);
  // The heap keeps a header directly in front of each block. The block may be larger than
  // requested, so only the lower bound is checked.
  EXPECT_GE(HeapBlockHeader(rdram, e.data_buffer() - HeapBlockHeader::kSize).size(), 24u);
  for (addr_t i = 0; i < 24; i += 4)
    EXPECT_EQ(guest::load<uint32_t>(rdram, e.data_buffer() + i), 0u);
  // The model: the first entity model, ticked once already (its list stepped).
  EXPECT_EQ(e.model_id(), 0);
  const EntityModel model = entity_model_lookup(rdram, 0);
  ASSERT_FALSE(model.is_null());
  EXPECT_EQ(model.command_position(), kModelList);
  // The transform: a translation to the position after the rotation.
  EXPECT_NEAR(e.transform().element(3, 0), 10.0f, 1e-4);
  // Row 3 holds the position unchanged in spite of the 90 degree turn, because the move is applied
  // after the rotation.
  EXPECT_NEAR(e.transform().element(3, 1), -20.0f, 1e-4);
  EXPECT_NEAR(e.transform().element(3, 2), 30.0f, 1e-4);

  // Each call with the argument words it has.
  struct Expected {
    addr_t address;
    std::vector<uint32_t> words;
  };
  // The order matters: the overlay comes before anything that may need the kind's code or data,
  // and the blueprint's init function comes last, when the record, model and shadow step are
  // already done.
  const Expected expected[] = {
      {call::entity_variant_overlay_load.address, {}},
      {call::entity_load_kind_data.address, {e.address(), blueprint.address()}},
      {call::step_entity_model_commandlist.address, {model.address()}},
      {call::entity_create_shadow.address, {e.address(), bits(10.0f), bits(-20.0f), bits(30.0f)}},
      {test_function(0), {e.address()}},
  };
  // The count is asserted first because the loop below indexes the recorded calls without
  // checking.
  ASSERT_EQ(calls().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Call& c = calls()[i];
    EXPECT_EQ(c.address, expected[i].address) << i;
    const uint32_t words[] = {c.a0, c.a1, c.a2, c.a3};
    for (size_t w = 0; w < expected[i].words.size(); ++w)
      EXPECT_EQ(words[w], expected[i].words[w]) << i << " word " << w;
  }
}

// Which kind types get a shadow and flag 0x4000, and what each blueprint part brings.
TEST_F(EntityCreationTest, KindTypesAndBlueprintPartsDecideShadowModelDataAndFlag4000) {
  struct Case {
    uint8_t type;
    uint16_t flags;
    bool shadow, flag_4000;
  };
  // Type 2 gets a shadow with either 0x100 or 0x200 but not without them, while type 1 gets none
  // even with them. Type 48 lies between two types that get flag 0x4000 and does not get it, so
  // the rule is no simple range.
  const Case cases[] = {
      {1, 0x100, false, false}, {1, 0x200, false, false}, {2, 0x100, true, false}, {2, 0x200, true, false},
      {2, 0x000, false, false}, {7, 0, false, true},      {8, 0, false, true},     {46, 0, false, true},
      {47, 0, false, true},     {49, 0, false, true},     {48, 0, false, false},   {6, 0, false, false},
  };
  for (const Case& c : cases) {
    calls().clear();
    // Emptying the tables puts every case's entity in slot 0 and keeps the earlier entities from
    // filling the table.
    entities_init(rdram, 0);
    const EntityKindDescriptor b = write_blueprint(rdram, kBlueprints, {.flags = c.flags, .type = c.type});
    const Entity e = entity_lookup(rdram, create(b));
    // The overlay load is expected in every case, as creation calls it whatever the blueprint
    // holds.
    std::vector<addr_t> expected = {call::entity_variant_overlay_load.address};
    if (c.shadow)
      expected.push_back(call::entity_create_shadow.address);
    EXPECT_EQ(called_addresses(), expected) << int(c.type) << " " << c.flags;
    EXPECT_EQ((e.flags() & kEntityKindFlag4000) != 0, c.flag_4000) << int(c.type);
    // No data size, list, model or data: none of them.
    EXPECT_EQ(e.data_buffer(), 0u);
    EXPECT_EQ(e.model_id(), -1);
    EXPECT_EQ(e.wait_counter(), 0);
    EXPECT_EQ(e.command_position(), 0u);
  }

  // Split data goes to its own loader, and no entity model is made for it.
  calls().clear();
  // The blueprint does name a model list, so the missing entity model below comes from the
  // animator flag and not from an empty field.
  const EntityKindDescriptor split = write_blueprint(
      rdram, kBlueprints, {.flags = kEntityAnimatorModel, .model_commands = kModelList, .data_start = 0x80433000});
  const Entity e = entity_lookup(rdram, create(split));
  EXPECT_EQ(called_addresses(),
            (std::vector<addr_t>{call::entity_variant_overlay_load.address, call::load_split_entity_data.address}));
  EXPECT_EQ(e.model_id(), -1);
  EXPECT_TRUE(entity_model_lookup(rdram, 0).is_null());
}

TEST_F(EntityCreationTest, ExtraCreationWordsStopAtTheEndMarkerOrAfterThree) {
  const EntityKindDescriptor b = write_blueprint(rdram, kBlueprints, {.type = 3});
  // Old values are planted so that the zeros checked below prove the words were cleared and not
  // merely untouched.
  data::entity_creation_arguments(rdram, 0) = 0x11;
  data::entity_creation_arguments(rdram, 1) = 0x22;
  data::entity_creation_arguments(rdram, 2) = 0x33;
  // 0x80000000 ends the extra words: 5 is stored in the first place and the remaining two are
  // zeroed.
  call::create_entity(rdram, b, 0, 0, 0, 0, 5, 0x80000000u);
  EXPECT_EQ(data::entity_creation_arguments(rdram, 0), 5u);
  EXPECT_EQ(data::entity_creation_arguments(rdram, 1), 0u);
  EXPECT_EQ(data::entity_creation_arguments(rdram, 2), 0u);
  // Four words come before the marker, but there is room for three, so the 4 is dropped.
  call::create_entity(rdram, b, 0, 0, 0, 0, 1, 2, 3, 4, 0x80000000u);
  EXPECT_EQ(data::entity_creation_arguments(rdram, 0), 1u);
  EXPECT_EQ(data::entity_creation_arguments(rdram, 1), 2u);
  EXPECT_EQ(data::entity_creation_arguments(rdram, 2), 3u);
  // With the marker first there are no extra words, and the 1 left by the previous call must not
  // survive.
  call::create_entity(rdram, b, 0, 0, 0, 0, 0x80000000u);
  EXPECT_EQ(data::entity_creation_arguments(rdram, 0), 0u);
}

TEST_F(EntityCreationTest, AFullTableRefusesTheThirtyFirstEntityAndAllocatesNothing) {
  const EntityKindDescriptor b =
      write_blueprint(rdram, kBlueprints, {.data_size = 8, .init = test_function(0), .type = 3});
  addr_t records[kEntitySlots];
  for (int32_t i = 0; i < kEntitySlots; ++i) {
    // Using the slot number as x marks each entity, so a record overwritten by the refused
    // creation would show up below.
    ASSERT_EQ(create(b, i), i);
    records[i] = guest::load<uint32_t>(rdram, data::kFieldEntityTable + 4u * static_cast<addr_t>(i));
  }
  calls().clear();
  // Allocating and freeing a block reveals where the heap would place the next 16 bytes. The same
  // request after the refusal must return the same address, or something was allocated and kept.
  const addr_t probe = game_alloc(rdram, 16);
  game_free(rdram, probe);
  EXPECT_EQ(create(b, 99), -1);
  for (int32_t i = 0; i < kEntitySlots; ++i) {
    EXPECT_EQ(guest::load<uint32_t>(rdram, data::kFieldEntityTable + 4u * static_cast<addr_t>(i)), records[i]) << i;
    EXPECT_EQ(entity_lookup(rdram, i).pos().x(), static_cast<float>(i)) << i;
  }
  // The overlay is loaded before the table is searched, so that call happens even for a refused
  // entity. The init function does not run.
  EXPECT_EQ(called_addresses(), (std::vector<addr_t>{call::entity_variant_overlay_load.address}));
  // The heap is as it was: the next block is the one the probe had.
  EXPECT_EQ(game_alloc(rdram, 16), probe);
}

TEST_F(EntityCreationTest, DestructionFreesTheRecordItsDataAndModelAndFadesItsShadow) {
  const EntityKindDescriptor b =
      write_blueprint(rdram, kBlueprints, {.data_size = 8, .model_commands = kModelList, .type = 3});
  const int32_t slot = create(b);
  const Entity e = entity_lookup(rdram, slot);
  // A shadow of its own (the kind's shadow blueprints: an entity model with no init).
  ShadowBlueprint(rdram, data::kShadowBlueprintSquare).flags() = 0;
  ShadowBlueprint(rdram, data::kShadowBlueprintSquare).model_commands() = kModelList;
  ShadowBlueprint(rdram, data::kShadowBlueprintSquare).animator_data() = 0;
  ShadowBlueprint(rdram, data::kShadowBlueprintSquare).init() = 0;
  e.shadow_index() = static_cast<int16_t>(create_shadow_type(rdram, 1, 0.0f, 0.0f, 0.0f));
  // Both addresses are saved now because the table entry that leads to them is cleared by the
  // destruction.
  const addr_t record = e.address(), buffer = e.data_buffer();
  // One model belongs to the entity and one to its shadow.
  ASSERT_EQ(data::entity_model_count(rdram), 2);

  entity_destroy(rdram, slot);
  EXPECT_EQ(guest::load<uint32_t>(rdram, data::kFieldEntityTable), 0u);
  // Freed blocks are recognised by the header in front of them, so this checks the heap itself and
  // not just the cleared table entry.
  EXPECT_EQ(HeapBlockHeader(rdram, record - HeapBlockHeader::kSize).in_use(), 0);
  EXPECT_EQ(HeapBlockHeader(rdram, buffer - HeapBlockHeader::kSize).in_use(), 0);
  EXPECT_TRUE(entity_model_lookup(rdram, 0).is_null());
  // The remaining model is the shadow's. The shadow is only marked as fading, so it still needs
  // its model until it is freed later.
  EXPECT_EQ(data::entity_model_count(rdram), 1);
  const Shadow shadow = shadow_lookup(rdram, 0);
  ASSERT_FALSE(shadow.is_null());
  EXPECT_NE(shadow.flags() & kShadowFading, 0u);

  // An empty slot, or one past the table, destroys nothing (the game does not test).
  entity_destroy(rdram, slot);
  // The table has slots 0 to 29, so 31 lies beyond it, while the call before it names a slot that
  // is now empty. The shadow calls below pair up the same way: 59 is the last shadow slot and
  // 0x1FF is out of range.
  entity_destroy(rdram, 31);
  EXPECT_EQ(data::entity_model_count(rdram), 1);
  shadow_free(rdram, 59);
  shadow_free(rdram, 0x1FF);
  entity_model_destroy(rdram, 300);
  EXPECT_EQ(data::entity_model_count(rdram), 1);

  // Nothing to free: no data buffer, no model, no shadow.
  const int32_t bare = create(write_blueprint(rdram, kBlueprints, {.type = 3}));
  entity_destroy(rdram, bare);
  EXPECT_EQ(data::entity_model_count(rdram), 1);
  // A shadow index of -1 must not be taken for a slot: the shadow still fading in slot 0 stays in
  // use.
  EXPECT_EQ(shadow_lookup(rdram, 0).flags() & kShadowFree, 0u);
}

// With flag 0x8 the entity's and the shadow's model ids name model animators, which go
// with them.
TEST_F(EntityCreationTest, AnimatorModelsGoWithTheirEntityAndShadow) {
  animators_init(rdram);
  // Each animator gets one node with no display list, so deleting it has to deal with a node as
  // well as the animator's own record.
  const auto animator_with_a_node = [&] {
    const int32_t id = create_model_animator(rdram, 0);
    const AnimatorNodeDesc desc(rdram, 0x80434000);
    desc.display_list() = 0;
    desc.base_position().set(0.0f, 0.0f, 0.0f);
    desc.rotation().set(0.0f, 0.0f, 0.0f);
    animator_add_node(rdram, animator_lookup(rdram, id), 0, desc);
    return id;
  };
  const int32_t slot = create(write_blueprint(rdram, kBlueprints, {.type = 3}));
  const Entity e = entity_lookup(rdram, slot);
  // The flag is set after creation, so the entity is made in the ordinary way and only its
  // destruction sees an animator id. The flag decides in which table the model id is looked up.
  e.flags() |= kEntityAnimatorModel;
  e.model_id() = static_cast<int16_t>(animator_with_a_node());
  // A second animator that belongs to nobody yet shows that destruction removes the one named and
  // not simply all of them.
  const int32_t kept = animator_with_a_node();
  ASSERT_EQ(data::animator_count(rdram), 2);
  entity_destroy(rdram, slot);
  EXPECT_EQ(data::animator_count(rdram), 1);
  EXPECT_TRUE(animator_lookup(rdram, e.model_id()).is_null());
  EXPECT_FALSE(animator_lookup(rdram, kept).is_null());

  ShadowBlueprint(rdram, data::kShadowBlueprintRound).model_commands() = kModelList;
  const Shadow shadow = shadow_lookup(rdram, create_shadow_type(rdram, 0, 0.0f, 0.0f, 0.0f));
  // The shadow's own entity model must go before its id is overwritten, or nothing would refer to
  // it any more.
  entity_model_destroy(rdram, shadow.model());
  shadow.flags() |= kShadowAnimatorModel;
  shadow.model() = static_cast<int16_t>(kept);
  // Freeing a shadow takes effect at once, unlike the fading that an entity's destruction starts:
  // its slot is empty and its animator is gone.
  shadow_free(rdram, shadow.slot());
  EXPECT_EQ(data::animator_count(rdram), 0);
  EXPECT_TRUE(shadow_lookup(rdram, 0).is_null());
}

// The set-up resets the bookkeeping, the blueprint list and the data area of its mode
// and empties the mode's entity and shadow tables without freeing their records.
TEST_F(EntityCreationTest, TheSetUpResetsTheBookkeepingOfItsMode) {
  struct Case {
    bool battle;
    int32_t keep;
  };
  // Each mode runs with and without the keep argument, because some values depend on the mode and
  // one on the argument.
  for (const Case c : {Case{false, 0}, Case{false, 1}, Case{true, 0}, Case{true, 1}}) {
    // 77 is a value the set-up never stores, so afterwards a 77 means untouched and anything else
    // means reset.
    for (const guest::Global<int32_t>& g :
         {data::entities_flag_16fc, data::entity_step_count, data::shadow_step_count, data::entity_step_counter,
          data::entity_visibility_mode, data::entity_kind_code_loaded, data::entity_alpha, data::field_kind_words_used,
          data::battle_kind_words_used})
      g(rdram) = 77;
    data::entities_word_1304(rdram) = 77;
    data::entities_word_1344(rdram) = 77;
    for (int32_t i = 0; i < 30; ++i)
      data::field_kind_blueprints(rdram, i) = 0x80420000;
    for (int32_t i = 0; i < 4; ++i)
      data::battle_kind_blueprints(rdram, i) = 0x80420000;
    for (addr_t a = 0; a < 4; ++a)
      guest::store<uint8_t>(rdram, data::kEntitySharedBytes + a, 9);
    const addr_t entities = c.battle ? data::kBattleEntityTable : data::kFieldEntityTable;
    const addr_t shadows = c.battle ? data::kBattleShadowTable : data::kFieldShadowTable;
    // The last entries of both tables, 29 and 59, are filled to show that the clearing reaches the
    // end.
    guest::store<uint32_t>(rdram, entities + 4 * 29, 0x80421000);
    guest::store<uint32_t>(rdram, shadows + 4 * 59, 0x80421000);
    // The flag has to be set before the set-up runs, since it selects the tables, the blueprint
    // list and the data area.
    status.in_battle() = c.battle ? 1 : 0;
    entities_init(rdram, c.keep);

    const std::string what = std::string(c.battle ? "battle" : "field") + " keep " + std::to_string(c.keep);
    EXPECT_EQ(data::entities_flag_16fc(rdram), 1) << what;
    EXPECT_EQ(data::entity_step_count(rdram), 0) << what;
    EXPECT_EQ(data::shadow_step_count(rdram), 0) << what;
    EXPECT_EQ(data::entity_step_counter(rdram), 0) << what;
    EXPECT_EQ(data::entities_word_1304(rdram), 0u) << what;
    // Only the field's set-up resets the visibility mode; in battle the value stays as it was.
    EXPECT_EQ(data::entity_visibility_mode(rdram), c.battle ? 77 : 0) << what;
    EXPECT_EQ(data::entity_kind_code_loaded(rdram), 0) << what;
    // This is the one value the keep argument protects: any nonzero argument leaves it alone, in
    // both modes.
    EXPECT_EQ(data::entities_word_1344(rdram), c.keep != 0 ? 77u : 0u) << what;
    EXPECT_EQ(data::entity_alpha(rdram), 255) << what;
    // Of the four shared bytes only the middle two are cleared. The 9s on either side check that
    // the clearing does not spread to its neighbours.
    EXPECT_EQ(guest::load<uint8_t>(rdram, data::kEntitySharedBytes + 0), 9) << what;
    EXPECT_EQ(guest::load<uint8_t>(rdram, data::kEntitySharedBytes + 1), 0) << what;
    EXPECT_EQ(guest::load<uint8_t>(rdram, data::kEntitySharedBytes + 2), 0) << what;
    EXPECT_EQ(guest::load<uint8_t>(rdram, data::kEntitySharedBytes + 3), 9) << what;
    // Each mode resets its own count of kind words and its own blueprint list and leaves the other
    // mode's, so starting a battle does not lose what the field has loaded.
    EXPECT_EQ(data::field_kind_words_used(rdram), c.battle ? 77 : 0) << what;
    EXPECT_EQ(data::battle_kind_words_used(rdram), c.battle ? 0 : 77) << what;
    EXPECT_EQ(data::field_kind_blueprints(rdram, 29), c.battle ? 0x80420000u : 0u) << what;
    EXPECT_EQ(data::battle_kind_blueprints(rdram, 3), c.battle ? 0u : 0x80420000u) << what;
    // The data area spans 0x17FF0 bytes for the field and 0x3000 for a battle.
    EXPECT_EQ(data::entity_data_area_start(rdram), c.battle ? 0x801A7000u : 0x80250000u) << what;
    EXPECT_EQ(data::entity_data_area_end(rdram), c.battle ? 0x801AA000u : 0x80267FF0u) << what;
    EXPECT_EQ(data::current_entity_table(rdram), entities) << what;
    EXPECT_EQ(data::current_shadow_table(rdram), shadows) << what;
    EXPECT_EQ(guest::load<uint32_t>(rdram, entities + 4 * 29), 0u) << what;
    EXPECT_EQ(guest::load<uint32_t>(rdram, shadows + 4 * 59), 0u) << what;
  }
}

TEST_F(EntityCreationTest, TheKindTypeOfASlotIsItsBlueprintsOrMinusOne) {
  EXPECT_EQ(entity_type_of(rdram, 4), -1);
  // 30 is the first slot past the table and 0xFFF is far beyond it. Both answer -1 like the empty
  // slot 4, so a caller need not check the range first.
  EXPECT_EQ(entity_type_of(rdram, 30), -1);
  EXPECT_EQ(entity_type_of(rdram, 0xFFF), -1);
  const int32_t slot = create(write_blueprint(rdram, kBlueprints, {.type = 0x2A}));
  EXPECT_EQ(entity_type_of(rdram, slot), 0x2A);
  EXPECT_EQ(call::entity_type_of(rdram, slot), 0x2A);
}

// A battle selects the battle tables: its entities and shadows are plain slot numbers
// in its own tables, its entity models and hooks carry 0x800, and the field's stay.
TEST_F(EntityCreationTest, FieldAndBattleTablesAreKeptApart) {
  const EntityKindDescriptor b = write_blueprint(rdram, kBlueprints, {.model_commands = kModelList, .type = 3});
  render_hook_list_init(rdram);
  ASSERT_EQ(create(b), 0);
  ASSERT_EQ(render_hook_add_world(rdram, 0, 0), 0);
  // The field's pointers are saved before the switch, to be compared once the battle has filled
  // its own tables.
  const addr_t field_entity = guest::load<uint32_t>(rdram, data::kFieldEntityTable);
  const addr_t field_model = guest::load<uint32_t>(rdram, data::kFieldEntityModelTable);

  status.in_battle() = 1;
  // The battle flag is already set, so this and the next two calls empty the battle's tables. Run
  // before the flag was set, they would clear the field's records.
  entities_init(rdram, 1);
  entity_models_init(rdram);
  render_hook_list_init(rdram);
  EXPECT_EQ(data::current_entity_table(rdram), data::kBattleEntityTable);
  EXPECT_EQ(data::current_shadow_table(rdram), data::kBattleShadowTable);
  EXPECT_EQ(data::entity_data_area_start(rdram), 0x801A7000u);
  EXPECT_EQ(data::entity_data_area_end(rdram), 0x801AA000u);
  // Slot numbers start again at 0 although the field's entity also has slot 0, so a slot number
  // means something only together with the current mode.
  EXPECT_EQ(create(b), 0);
  const Entity battle = entity_lookup(rdram, 0);
  EXPECT_EQ(guest::load<uint32_t>(rdram, data::kBattleEntityTable), battle.address());
  // The bit 0x800 marks the id as a battle id; the rest is the index, here 0. The id must be
  // passed on with its bit, as in the lookup below.
  EXPECT_EQ(battle.model_id(), 0x800);
  EXPECT_EQ(guest::load<uint32_t>(rdram, data::kBattleEntityModelTable), entity_model_lookup(rdram, 0x800).address());
  EXPECT_EQ(render_hook_add_world(rdram, 0, 0), 0x800);

  // The field's tables still hold the field's records.
  EXPECT_EQ(guest::load<uint32_t>(rdram, data::kFieldEntityTable), field_entity);
  EXPECT_EQ(guest::load<uint32_t>(rdram, data::kFieldEntityModelTable), field_model);
  EXPECT_NE(guest::load<uint32_t>(rdram, data::kFieldDrawHooks), 0u);
  status.in_battle() = 0;
  // The current tables are stored pointers, so after the flag changes they have to be selected
  // again before slot 0 leads back to the field's entity.
  entity_tables_select(rdram);
  EXPECT_EQ(entity_lookup(rdram, 0).address(), field_entity);
}

}  // namespace
}  // namespace entity_creation_test
}  // namespace game::entity_testing
