// The entity script functions called with argument words written by the test.

#include <gtest/gtest.h>

#include "entities_models/entity_script_functions.h"
#include "entity_fixture.h"
#include "script_interpreter/save_vars.h"
#include "script_interpreter_testing/bytecode.h"

namespace game::entity_testing {
namespace entity_script_functions_test {
namespace {

using game::testing::LW;

// Calls the entity script functions directly on a script record in guest memory, without running
// the interpreter. SpawnEntity leaves its slot in current_script_entity, and the visibility and
// link functions act on whatever entity that slot names, so a spawn or a write to that variable
// has to come first. The last argument of each function tells a first call from a repeat.
constexpr addr_t kScriptRecord = 0x80460000, kArgs = 0x80461000;

class EntityScriptFunctionsTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    // The record is plain guest memory, so it is zeroed before the tests use its local words.
    for (addr_t i = 0; i < ScriptInstance::kSize; i += 4)
      guest::store<uint32_t>(rdram, kScriptRecord + i, 0);
    // The link test relies on save flag 40 being clear at its start.
    save_vars_b_reset(rdram);
    // 0x30 bytes of data leave room for the halfwords the link functions write at 0x20 and 0x0A.
    blueprint = write_blueprint(rdram, kBlueprints, {.data_size = 0x30, .init = test_function(0), .type = 9});
  }
  // Each call overwrites kArgs from its start but clears nothing behind it, so words of an
  // earlier, longer list remain there. argCount marks where the current list ends. The returned
  // handle refers to the same record as script.
  ScriptInstance with_args(const std::vector<uint32_t>& words) {
    write_words(rdram, kArgs, words);
    script.argPointer() = kArgs;
    script.argCount() = static_cast<uint8_t>(words.size());
    return script;
  }
  Entity spawned() const { return entity_lookup(rdram, data::current_script_entity(rdram)); }

  ScriptInstance script{rdram, kScriptRecord};
  EntityKindDescriptor blueprint{nullptr, 0};
};

TEST_F(EntityScriptFunctionsTest, SpawnEntityCreatesFromItsArgumentsAndRemembersTheSlot) {
  // With slot 0 occupied, the spawned entity must land in slot 1, which cannot be mistaken for a
  // zeroed variable.
  create(blueprint);  // slot 0 taken
  calls().clear();
  // After the blueprint come x, y, z and the y rotation, then the extra values up to the
  // 0x80000000 end marker. -6 travels as its two's complement word and arrives as -6.0.
  EXPECT_EQ(
      SpawnEntity(rdram, with_args({blueprint.address(), 5, static_cast<uint32_t>(-6), 7, 45, 11, 22, 0x80000000u}),
                  true),
      kScriptDoneGoOn);
  EXPECT_EQ(data::current_script_entity(rdram), 1);
  EXPECT_EQ(script.localWords(0), 1);
  const Entity e = spawned();
  EXPECT_EQ(e.pos().y(), -6.0f);
  EXPECT_EQ(e.rotation().y(), 45.0f);
  EXPECT_EQ(data::entity_creation_arguments(rdram, 0), 11u);
  EXPECT_EQ(data::entity_creation_arguments(rdram, 1), 22u);
  EXPECT_EQ(data::entity_creation_arguments(rdram, 2), 0u);
  // a1 to a3 are compared with themselves, so only the routine and the entity's address are
  // checked.
  EXPECT_EQ(calls().back(),
            (Call{test_function(0), e.address(), calls().back().a1, calls().back().a2, calls().back().a3}));

  // No extra values: 0, 0, 0; more than three: the first three. A variable resolves.
  script.localWords(3) = 99;
  SpawnEntity(rdram, with_args({blueprint.address(), 0, 0, 0, 0, 1, 2, 3, static_cast<uint32_t>(LW(3)), 0x80000000u}),
              true);
  EXPECT_EQ(data::entity_creation_arguments(rdram, 2), 3u);
  SpawnEntity(rdram, with_args({blueprint.address(), 0, 0, 0, 0, 0x80000000u}), true);
  EXPECT_EQ(data::entity_creation_arguments(rdram, 0), 0u);
  EXPECT_EQ(data::current_script_entity(rdram), 3);
  // A repeat call does nothing; a list without its end marker stops at the last argument.
  EXPECT_EQ(SpawnEntity(rdram, with_args({blueprint.address(), 0, 0, 0, 0}), false), kScriptDoneGoOn);
  // Still slot 3: the repeat call created nothing. The next first call therefore takes slot 4.
  EXPECT_EQ(data::current_script_entity(rdram), 3);
  SpawnEntity(rdram, with_args({blueprint.address(), 0, 0, 0, 0, 8}), true);
  EXPECT_EQ(data::entity_creation_arguments(rdram, 0), 8u);
  EXPECT_EQ(data::current_script_entity(rdram), 4);
}

TEST_F(EntityScriptFunctionsTest, VisibilityGroupsOnlyAddFlags) {
  SpawnEntity(rdram, with_args({blueprint.address(), 0, 0, 0, 0, 0x80000000u}), true);
  const Entity e = spawned();
  const uint32_t base = e.flags();
  struct Case {
    int32_t group;
    uint32_t flags;
  };
  // Groups 0 and 1 each have a flag of their own, group 2 has both, and 3 adds 0x80000. 7 and -1
  // give the same result as 3.
  for (const Case c :
       {Case{0, 0x2}, Case{1, 0x40000}, Case{2, 0x40002}, Case{3, 0xC0002}, Case{7, 0xC0002}, Case{-1, 0xC0002}}) {
    // The function never clears a flag, so without this reset the flags of one group would carry
    // over to the next.
    e.flags() = base;
    // Passing false shows that this function works on a repeat call too, unlike the spawn and link
    // functions.
    EXPECT_EQ(SetEntityVisibilityGroup(rdram, with_args({static_cast<uint32_t>(c.group)}), false), kScriptDoneGoOn);
    EXPECT_EQ(e.flags(), base | c.flags) << c.group;
  }
  e.flags() = base;
  SetEntityVisibilityGroup(rdram, with_args({0}), true);
  // Group 1 after group 0 gives 0x2 | 0x40000, the same flags as group 2.
  SetEntityVisibilityGroup(rdram, with_args({1}), true);
  EXPECT_EQ(e.flags(), base | 0x40002);
}

TEST_F(EntityScriptFunctionsTest, LinksWriteTheKindsDataAndASetFlagDestroysTheEntity) {
  SpawnEntity(rdram, with_args({blueprint.address(), 0, 0, 0, 0, 0x80000000u}), true);
  const Entity e = spawned();
  EXPECT_EQ(LinkEntitySaveFlag(rdram, with_args({40}), true), kScriptDoneGoOn);
  EXPECT_EQ(guest::load<int16_t>(rdram, e.data_buffer() + 0x20), 40);
  EXPECT_EQ(e.flags() & kEntityDestroy, 0u);
  // The flag is set before linking, so the link itself marks the entity for destruction. The
  // record stays in place, and the calls below still use it.
  save_flag_b_set(rdram, 41);
  LinkEntitySaveFlag(rdram, with_args({41}), true);
  EXPECT_NE(e.flags() & kEntityDestroy, 0u);
  // A repeat call returns kScriptDone and leaves 41 in the data.
  EXPECT_EQ(LinkEntitySaveFlag(rdram, with_args({42}), false), kScriptDone);
  EXPECT_EQ(guest::load<int16_t>(rdram, e.data_buffer() + 0x20), 41);

  EXPECT_EQ(LinkEntityVariable(rdram, with_args({static_cast<uint32_t>(LW(6))}), true), kScriptDoneGoOn);
  // The variable's index is stored, 6 for LW(6), not the encoded argument word.
  EXPECT_EQ(guest::load<int16_t>(rdram, e.data_buffer() + 0x0A), 6);
  EXPECT_EQ(LinkEntityVariable(rdram, with_args({static_cast<uint32_t>(LW(9))}), false), kScriptDone);
  EXPECT_EQ(guest::load<int16_t>(rdram, e.data_buffer() + 0x0A), 6);
}

// After a refused spawn (-1) or with no entity in the slot, the configuring functions
// change nothing; a kind without a data buffer gets no halfwords written.
TEST_F(EntityScriptFunctionsTest, ConfiguringWithoutALiveEntityChangesNothing) {
  // Fills every slot so that the spawn is refused and -1 reaches both current_script_entity and
  // local word 0.
  for (int32_t i = 0; i < kEntitySlots; ++i)
    create(blueprint);
  SpawnEntity(rdram, with_args({blueprint.address(), 0, 0, 0, 0, 0x80000000u}), true);
  EXPECT_EQ(data::current_script_entity(rdram), -1);
  EXPECT_EQ(script.localWords(0), -1);
  const uint32_t flags = entity_lookup(rdram, 29).flags();
  // With flag 5 set, a link that wrongly reached an entity would mark it for destruction; slot 29
  // is compared to catch that.
  save_flag_b_set(rdram, 5);
  EXPECT_EQ(SetEntityVisibilityGroup(rdram, with_args({0}), true), kScriptDoneGoOn);
  EXPECT_EQ(LinkEntitySaveFlag(rdram, with_args({5}), true), kScriptDoneGoOn);
  EXPECT_EQ(LinkEntityVariable(rdram, with_args({static_cast<uint32_t>(LW(1))}), true), kScriptDoneGoOn);
  EXPECT_EQ(entity_lookup(rdram, 29).flags(), flags);

  // Frees one slot for the next creation. That blueprint sets no data size, so its entity has no
  // data buffer.
  entity_destroy(rdram, 29);
  const int32_t slot = create(write_blueprint(rdram, kBlueprints + 0x40, {.type = 2}));
  data::current_script_entity(rdram) = slot;
  EXPECT_EQ(LinkEntitySaveFlag(rdram, with_args({5}), true), kScriptDoneGoOn);
  // The destroy mark does not depend on the data buffer: flag 5 is still set, so the entity is
  // marked although no halfword can be stored.
  EXPECT_NE(entity_lookup(rdram, slot).flags() & kEntityDestroy, 0u);
  EXPECT_EQ(entity_lookup(rdram, slot).data_buffer(), 0u);
}

}  // namespace
}  // namespace entity_script_functions_test
}  // namespace game::entity_testing
