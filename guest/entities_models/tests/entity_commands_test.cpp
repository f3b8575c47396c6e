// Entity command lists written by the test with every opcode, run frame by frame by a
// driver that follows the entity step's rule: the per-frame function, then the wait
// counter, then the list until a command stops it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "entities_models/entity_commands.h"
#include "entity_fixture.h"

namespace game::entity_testing {
namespace entity_commands_test {
namespace {

constexpr uint32_t kEnd = 0, kJump = 1, kCall = 2, kWait = 3, kGoto = 4, kLabel = 5, kScript = 6, kSet = 7, kClear = 8,
                   kSound = 9;
constexpr addr_t kList = kLists, kOther = kLists + 0x400;

class EntityCommandsTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    entity = entity_lookup(rdram, create(write_blueprint(rdram, kBlueprints, {.commands = kList, .type = 3})));
    calls().clear();
  }

  // One frame of the entity step's list handling.
  void frame() {
    if (entity.update_function() != 0)
      guest::call_pointer<void(Entity)>(rdram, entity.update_function(), entity);
    if (entity.command_position() != 0 && entity.wait_counter() != 0) {
      entity.wait_counter() = static_cast<uint8_t>(entity.wait_counter() - 1);
      if (entity.wait_counter() == 0)
        run_entity_commandlist(rdram, entity);
    }
  }

  Call with_entity(addr_t address) const { return {address, entity.address(), 0, 0, 0}; }

  Entity entity{nullptr, 0};
};

// A list with every opcode: flags, labels, a call, a sound, the bound script, waits
// with a per-frame function, a loop back to a label, an unknown opcode and the end.
TEST_F(EntityCommandsTest, AListWithEveryOpcodeRunsFrameByFrame) {
  const addr_t f0 = test_function(0), f1 = test_function(1), per_frame = test_function(2);
  entity.bound_script_source() = 0x80440000;
  write_words(rdram, kList, {kSet,       0x00100001,             // +0x00
                             kClear,     0x00000001,             // +0x08
                             kLabel,     1,                      // +0x10: label 1 := +0x18
                             kCall,      f0,                     // +0x18
                             kSound,     77,                     // +0x20
                             kScript,                            // +0x28
                             kWait,      0x102,      per_frame,  // +0x2C: two frames (only the low byte counts)
                             0x40,       0xAAAA,                 // +0x38: unknown, skips its word
                             0xFFFFFFFF, 0xBBBB,                 // +0x40: negative counts as unknown too
                             kJump,      kOther});               // +0x48
  write_words(rdram, kOther, {kCall, f1, kWait, 1, 0, kEnd});

  // The list starts in the first step, when the counter goes from 1 to 0.
  frame();
  EXPECT_EQ(one_argument_calls(), (std::vector<Call>{with_entity(f0), {call::sound_start.address, 77, 0, 0, 0}}));
  EXPECT_EQ(entity.flags() & 0x00100001, 0x00100000u);
  EXPECT_NE(entity.flags() & kEntityStartScript, 0u);
  EXPECT_EQ(entity.labels(1), kList + 0x18);
  EXPECT_EQ(entity.wait_counter(), 2);
  EXPECT_EQ(entity.update_function(), per_frame);
  EXPECT_EQ(entity.command_position(), kList + 0x38);

  calls().clear();
  frame();  // the per-frame function alone
  EXPECT_EQ(one_argument_calls(), (std::vector<Call>{with_entity(per_frame)}));
  calls().clear();
  frame();  // the wait ends: the unknown opcodes, the jump, then f1 and a one-frame wait
  EXPECT_EQ(one_argument_calls(), (std::vector<Call>{with_entity(per_frame), with_entity(f1)}));
  EXPECT_EQ(entity.labels(0), kOther);
  EXPECT_EQ(entity.update_function(), 0u);
  calls().clear();
  frame();  // the end
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(entity.wait_counter(), 255);
  EXPECT_EQ(entity.command_position(), 0u);
  frame();
  EXPECT_TRUE(calls().empty());
}

TEST_F(EntityCommandsTest, AJumpOverwritesLabelZeroSoAGotoZeroReturnsToTheTarget) {
  write_words(rdram, kList, {kJump, kOther});
  write_words(rdram, kOther, {kCall, test_function(0), kWait, 1, 0, kGoto, 0});
  frame();
  frame();
  frame();
  EXPECT_EQ(one_argument_calls(), std::vector<Call>(3, with_entity(test_function(0))));
  EXPECT_EQ(entity.labels(0), kOther);
}

TEST_F(EntityCommandsTest, WaitCountsOnlyTheLowByteAndACountOfZeroNeverResumes) {
  write_words(rdram, kList, {kWait, 0x1FF, 0});
  frame();
  EXPECT_EQ(entity.wait_counter(), 255);

  entity_start_commandlist(rdram, entity, kOther);
  write_words(rdram, kOther, {kWait, 0, test_function(3), kCall, test_function(0)});
  EXPECT_EQ(entity.labels(0), kOther);
  EXPECT_EQ(entity.wait_counter(), 1);
  frame();
  calls().clear();
  for (int i = 0; i < 5; ++i)
    frame();
  EXPECT_EQ(one_argument_calls(), std::vector<Call>(5, with_entity(test_function(3))));
  EXPECT_EQ(entity.command_position(), kOther + 12);
}

TEST_F(EntityCommandsTest, StartingTheScriptNeedsBytecodeAndACallMayMoveTheList) {
  write_words(rdram, kList, {kScript, kWait, 1, 0});
  frame();
  EXPECT_EQ(entity.flags() & kEntityStartScript, 0u);
  EXPECT_EQ(entity.command_position(), kList + 16);

  // A called function that restarts the list elsewhere: stepping goes on from there.
  recomp::overlays::replace_function(test_function(4), [](uint8_t* mem, recomp_context* ctx) {
    entity_start_commandlist(mem, Entity(mem, static_cast<uint32_t>(ctx->r4)), kOther);
  });
  write_words(rdram, kList + 0x100, {kCall, test_function(4), kCall, test_function(0), kEnd});
  write_words(rdram, kOther, {kCall, test_function(1), kWait, 7, 0});
  entity.command_position() = kList + 0x100;
  run_entity_commandlist(rdram, entity);
  EXPECT_EQ(one_argument_calls(), (std::vector<Call>{with_entity(test_function(1))}));
  EXPECT_EQ(entity.wait_counter(), 7);
}

// Broken lists (cartridge data the game trusts) neither overwrite the entity nor hang:
// a label outside 0 to 2 is skipped, a run that never waits is cut off, each warned of.
TEST_F(EntityCommandsTest, ABrokenListIsWarnedOfAndCutShort) {
  const addr_t blueprint = entity.blueprint_ptr();
  write_words(rdram, kList, {kLabel, 3, kGoto, 7, kWait, 4, 0});
  ::testing::internal::CaptureStderr();
  frame();
  const std::string labels = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(entity.blueprint_ptr(), blueprint);
  EXPECT_EQ(entity.wait_counter(), 4);
  EXPECT_EQ(entity.command_position(), kList + 28);
  EXPECT_EQ(labels,
            "[WARN] Entity 0: the command at 0x80430000 names label 3; the command is skipped\n"
            "[WARN] Entity 0: the command at 0x80430008 names label 7; the command is skipped\n");

  write_words(rdram, kOther, {kSet, 0x10, kJump, kOther});
  entity.command_position() = kOther;
  ::testing::internal::CaptureStderr();
  run_entity_commandlist(rdram, entity);
  const std::string loop = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(loop.find("[WARN] Entity 0: its command list ran 10000 commands without a wait"), std::string::npos)
      << loop;
  EXPECT_EQ(std::count(loop.begin(), loop.end(), '\n'), 1);
}

}  // namespace
}  // namespace entity_commands_test
}  // namespace game::entity_testing
