// The virtual-entity list and its natives run through the interpreter: set-up, creation
// into the first empty slot, deletion and reuse, the full list, the field and battle
// lists, the two draw passes with a transform checked point by point against an
// independent rotation model, the flag and render-mode natives, and the three movers
// frame by frame against their own rules.

#include "script_api/virtual_entities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "entities_models/entity_models.h"
#include "entities_models/render_hooks.h"
#include "root_transform_model.h"
#include "script_api/anim_slots.h"
#include "script_api_fixture.h"
#include "script_interpreter/script_tables.h"

namespace game::testing {
namespace virtual_entities_test {
namespace {

// The natives and the entity-model services (data written apart from the code).
namespace ve {
inline constexpr addr_t select = 0x802D3398, make_in_slot = 0x802D33D4, make = 0x802D3474;
inline constexpr addr_t make_with_params = 0x802D354C, remove = 0x802D3624, place = 0x802D36E0;
inline constexpr addr_t orient = 0x802D3840, resize = 0x802D38EC, read_position = 0x802D378C;
inline constexpr addr_t speed = 0x802D3998, gravity = 0x802D39FC, command_list = 0x802D3674;
inline constexpr addr_t replace_flags = 0x802D3F74, toggle_flags = 0x802D3FC8, render_mode = 0x802D4050;
inline constexpr addr_t slide = 0x802D3A60, hop = 0x802D3C58, drop = 0x802D3EB8;
inline constexpr addr_t step_hook = 0x802D2FCC, world_hook = 0x802D3028, back_ui_hook = 0x802D31E0;
inline constexpr addr_t model_create_image = 0x80120DE4, model_tick = 0x80120F04;
inline constexpr addr_t model_queue_render = 0x80121CE8, model_draw_now = 0x80122288;
inline constexpr addr_t model_set_commandlist = 0x80122D7C, model_add_flags = 0x80122EE8;
inline constexpr addr_t model_remove_flags = 0x80122F24, hook_add_back_ui = 0x80123320;
}  // namespace ve

constexpr addr_t kCommands = 0x80650000;

// The 16.16 matrix handed to a draw, decoded.
struct Drawn {
  int32_t id;
  FixedRows m;
};
std::vector<Drawn>& drawn() {
  static std::vector<Drawn> d;
  return d;
}
template <addr_t Address>
void draw_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, Address);
  drawn().push_back(Drawn{call.arg(0), decode_fixed(rdram, call.word[1])});
}
// The image form makes an ordinary model with flag 0x400 added.
void create_image_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, ve::model_create_image);
  const int32_t id = entity_model_create(rdram, call.word[0]);
  entity_model_lookup(rdram, id).flags() |= 0x400;
  ctx->r2 = id;
}

class VirtualEntityTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    drawn().clear();
    for (const addr_t a :
         {ve::model_tick, ve::model_set_commandlist, ve::model_add_flags, ve::model_remove_flags, ve::hook_add_back_ui})
      recomp::overlays::replace_function(a, recorder_for(a));
    recomp::overlays::replace_function(ve::model_create_image, create_image_stand_in);
    recomp::overlays::replace_function(ve::model_queue_render, draw_stand_in<ve::model_queue_render>);
    recomp::overlays::replace_function(ve::model_draw_now, draw_stand_in<ve::model_draw_now>);
    entity_models_init(rdram);
    render_hook_list_init(rdram);
    virtual_entity_list_setup(rdram);
  }
  static recomp_func_t* recorder_for(addr_t a) {
    switch (a) {
      case ve::model_tick:
        return &recorder<ve::model_tick>;
      case ve::model_set_commandlist:
        return &recorder<ve::model_set_commandlist>;
      case ve::model_add_flags:
        return &recorder<ve::model_add_flags>;
      case ve::model_remove_flags:
        return &recorder<ve::model_remove_flags>;
      default:
        return &recorder<ve::hook_add_back_ui>;
    }
  }
  VirtualEntityRecord slot(int32_t i) { return VirtualEntityRecord(rdram, virtual_entity_slot(rdram, i)); }
  // Runs one command and then marks local word 9; returns the script.
  ScriptInstance run(Bytecode& code) {
    code.op(op::ASSIGN, LW(9), 1).op(op::PAUSE_FRAMES, 99).end();
    return start(code);
  }
  // Counts the frames until the command before the mark has finished.
  int frames_until_done(ScriptInstance script, int limit = 100) {
    for (int frame = 1; frame <= limit; ++frame) {
      frames(1);
      if (script.localWords(9) == 1)
        return frame;
    }
    return -1;
  }
};

TEST_F(VirtualEntityTest, SetUpEmptiesEverySlotAndCreationTakesTheFirstEmptyOne) {
  EXPECT_EQ(data::current_virtual_entities(rdram), 0x802DB6C0u);
  for (int32_t i = 0; i < kVirtualEntitySlots; ++i) {
    ASSERT_NE(virtual_entity_slot(rdram, i), 0u);
    EXPECT_EQ(slot(i).modelId(), -1);
    if (i > 0) {
      EXPECT_NE(virtual_entity_slot(rdram, i), virtual_entity_slot(rdram, i - 1));
    }
  }
  // The two hooks: the world hook steps and queues, the back-UI hook only draws.
  const DrawHook hook(rdram, guest::load<uint32_t>(rdram, data::draw_hook_table(rdram)));
  EXPECT_EQ(hook.update(), ve::step_hook);
  EXPECT_EQ(hook.draw(), ve::world_hook);
  ASSERT_EQ(calls_to(ve::hook_add_back_ui).size(), 1u);
  EXPECT_EQ(calls_to(ve::hook_add_back_ui)[0].word[0], 0u);
  EXPECT_EQ(calls_to(ve::hook_add_back_ui)[0].word[1], ve::back_ui_hook);

  slot(0).scaling().set(5, 5, 5);  // left over from before: creation resets it
  Bytecode code = bytecode();
  for (int i = 0; i < 5; ++i)
    code.op(op::CALL_NATIVE, ADDR(ve::make), ADDR(kCommands), LW(i));
  code.op(op::CALL_NATIVE, ADDR(ve::remove), 3);
  code.op(op::CALL_NATIVE, ADDR(ve::make_with_params), ADDR(kCommands), LW(5));
  const ScriptInstance script = run(code);
  frames(1);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(script.localWords(i), i);
  EXPECT_EQ(script.localWords(5), 3);  // the deleted slot is reused
  EXPECT_EQ(script.localWords(9), 1);  // every native went on at once
  for (const int32_t i : {0, 1, 2, 3, 4}) {
    const VirtualEntityRecord r = slot(i);
    const EntityModel model = entity_model_lookup(rdram, r.modelId());
    ASSERT_FALSE(model.is_null()) << i;
    EXPECT_EQ(model.command_position(), kCommands);
    EXPECT_EQ(r.position().x(), 0.0f);
    EXPECT_EQ(r.angles().z(), 0.0f);
    EXPECT_EQ(r.scaling().x(), 1.0f);
    EXPECT_EQ(r.scaling().z(), 1.0f);
  }
  EXPECT_EQ(entity_model_lookup(rdram, slot(3).modelId()).flags() & 0x400u, 0x400u);
  EXPECT_EQ(data::entity_model_count(rdram), 5);  // one destroyed, one made
  // Each model ran its first step when it was made: six steps for six creations.
  const auto ticks = calls_to(ve::model_tick);
  ASSERT_EQ(ticks.size(), 6u);
  EXPECT_EQ(ticks[5].arg(0), slot(3).modelId());

  // The step hook steps only the occupied slots.
  recorded().clear();
  virtual_entity_remove(rdram, 1);
  virtual_entities_step(rdram);
  EXPECT_EQ(calls_to(ve::model_tick).size(), 4u);
}

TEST_F(VirtualEntityTest, AFullListLeavesTheOutVariableAndThePlainFunctionsAnswerZero) {
  for (int32_t i = 0; i < kVirtualEntitySlots; ++i)
    ASSERT_EQ(virtual_entity_make(rdram, kCommands), i);
  EXPECT_EQ(virtual_entity_make(rdram, kCommands), 0);
  EXPECT_TRUE(virtual_entity_make_with_params(rdram, kCommands).is_null());
  Bytecode code = bytecode();
  code.op(op::ASSIGN, LW(0), 77).op(op::CALL_NATIVE, ADDR(ve::make), ADDR(kCommands), LW(0));
  const ScriptInstance script = run(code);
  frames(1);
  EXPECT_EQ(script.localWords(0), 77);
  EXPECT_EQ(script.localWords(9), 1);
  // The record form finds its slot; an address in no slot and an empty slot change nothing.
  virtual_entity_remove_record(rdram, slot(10));
  EXPECT_EQ(slot(10).modelId(), -1);
  virtual_entity_remove_record(rdram, VirtualEntityRecord(rdram, kCommands));
  virtual_entity_remove(rdram, 10);
  virtual_entity_remove(rdram, 64);
  EXPECT_EQ(data::entity_model_count(rdram), 63);
}

TEST_F(VirtualEntityTest, TheBattleListIsSeparateAndTheFieldListComesBackUntouched) {
  virtual_entity_make(rdram, kCommands);
  slot(0).position().set(4, 5, 6);
  const addr_t field_record = virtual_entity_slot(rdram, 0);
  status.in_battle() = 1;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(ve::select));
  run(code);
  frames(1);
  EXPECT_EQ(data::current_virtual_entities(rdram), 0x802DB5C0u);
  virtual_entity_list_setup(rdram);  // the battle's own records
  EXPECT_EQ(slot(0).modelId(), -1);
  status.in_battle() = 0;
  virtual_entity_list_select(rdram);
  EXPECT_EQ(virtual_entity_slot(rdram, 0), field_record);
  EXPECT_EQ(slot(0).modelId(), 0);
  EXPECT_EQ(slot(0).position().y(), 5.0f);
}

// The script tables carry the API's per-context state with them: a reset gives the
// context fresh virtual entities and animated model slots, a reselect switches both lists
// with the context and leaves the other context's records as they were.
TEST_F(VirtualEntityTest, TheScriptTablesResetAndReselectCarryTheListsWithTheContext) {
  virtual_entity_make(rdram, kCommands);
  const addr_t field_record = virtual_entity_slot(rdram, 0);
  ASSERT_EQ(slot(0).modelId(), 0);
  reset_script_tables(rdram);
  EXPECT_NE(virtual_entity_slot(rdram, 0), field_record);
  EXPECT_EQ(slot(0).modelId(), -1);
  const addr_t fresh_field_record = virtual_entity_slot(rdram, 0);
  virtual_entity_make(rdram, kCommands);
  const int32_t field_model = slot(0).modelId();
  ASSERT_GE(field_model, 0);
  const addr_t field_anim_slot = guest::load<uint32_t>(rdram, data::current_anim_slots(rdram));
  EXPECT_EQ(AnimSlot(rdram, field_anim_slot).animatorId(), -1);

  status.in_battle() = 1;
  select_script_tables(rdram);
  EXPECT_EQ(data::current_virtual_entities(rdram), data::battle_virtual_entities.address);
  EXPECT_EQ(data::current_anim_slots(rdram), data::battle_anim_slots.address);
  reset_script_tables(rdram);  // the battle's own records
  EXPECT_EQ(slot(0).modelId(), -1);

  status.in_battle() = 0;
  select_script_tables(rdram);
  EXPECT_EQ(data::current_virtual_entities(rdram), data::field_virtual_entities.address);
  EXPECT_EQ(data::current_anim_slots(rdram), data::field_anim_slots.address);
  EXPECT_EQ(virtual_entity_slot(rdram, 0), fresh_field_record);
  EXPECT_EQ(slot(0).modelId(), field_model);
  EXPECT_EQ(guest::load<uint32_t>(rdram, data::current_anim_slots(rdram)), field_anim_slot);
}

TEST_F(VirtualEntityTest, EachDrawPassDrawsItsOwnSlotsWithTheScaledTurnedAndMovedMatrix) {
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(ve::make), ADDR(kCommands), LW(0))
      .op(op::CALL_NATIVE, ADDR(ve::make_in_slot), 5, ADDR(kCommands))
      .op(op::ASSIGN_FLOAT, LW(1), FX(-12.5))
      .op(op::CALL_NATIVE, ADDR(ve::place), 0, FX(30.25), LW(1), 7)
      .op(op::CALL_NATIVE, ADDR(ve::orient), 0, 30, FX(45.5), -60)
      .op(op::CALL_NATIVE, ADDR(ve::resize), 0, 2, FX(0.5), FX(1.5))
      .op(op::CALL_NATIVE, ADDR(ve::place), 5, 1, 2, 3)
      .op(op::CALL_NATIVE, ADDR(ve::toggle_flags), 5, 8, 1);
  run(code);
  frames(1);
  EXPECT_EQ(slot(0).position().y(), -12.5f);
  EXPECT_EQ(slot(0).angles().y(), 45.5f);
  ASSERT_EQ(calls_to(ve::model_add_flags).size(), 1u);
  EXPECT_EQ(calls_to(ve::model_add_flags)[0].arg(0), slot(5).modelId());
  EXPECT_EQ(calls_to(ve::model_add_flags)[0].word[1], 8u);
  entity_model_lookup(rdram, slot(5).modelId()).flags() |= 8;  // what the service does
  slot(7).modelId() = -1;

  virtual_entities_queue_world(rdram);
  ASSERT_EQ(drawn().size(), 1u);
  EXPECT_EQ(calls_to(ve::model_queue_render)[0].arg(0), slot(0).modelId());
  const double s[3] = {2, 0.5, 1.5}, a[3] = {30, 45.5, -60}, t[3] = {30.25, -12.5, 7};
  for (const Point p : {Point{1, 0, 0}, Point{0, 1, 0}, Point{0, 0, 1}, Point{3, -2, 5}}) {
    const auto want = transform_point(p, s, a, t), got = apply_fixed(drawn()[0].m, p);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[c], want[c], 2e-2) << p[0] << " " << p[1] << " " << p[2] << " axis " << c;
  }
  EXPECT_NEAR(drawn()[0].m[3][3], 1.0, 1e-6);

  drawn().clear();
  virtual_entities_draw_back_ui(rdram);
  ASSERT_EQ(drawn().size(), 1u);
  EXPECT_EQ(drawn()[0].id, slot(5).modelId());
  EXPECT_NEAR(drawn()[0].m[3][0], 1.0, 1e-4);
  EXPECT_NEAR(drawn()[0].m[3][2], 3.0, 1e-4);
  EXPECT_NEAR(drawn()[0].m[0][0], 1.0, 1e-4);
}

TEST_F(VirtualEntityTest, FlagCommandListAndRenderModeNativesReachTheModel) {
  virtual_entity_make(rdram, kCommands);
  const EntityModel model = entity_model_lookup(rdram, slot(0).modelId());
  Bytecode code = bytecode();
  code.op(op::ASSIGN, LW(3), 99)
      .op(op::CALL_NATIVE, ADDR(ve::replace_flags), 0, LW(3))  // the word itself, not 99
      .op(op::CALL_NATIVE, ADDR(ve::toggle_flags), 0, 0x20, 0)
      .op(op::CALL_NATIVE, ADDR(ve::command_list), 0, ADDR(kCommands + 0x40))
      .op(op::CALL_NATIVE, ADDR(ve::replace_flags), 1, 5)  // an empty slot: nothing
      .op(op::CALL_NATIVE, ADDR(ve::read_position), 0, LW(4), LW(5), LW(6));
  slot(0).position().set(1.9f, -1.9f, 0.5f);
  const ScriptInstance script = run(code);
  frames(1);
  EXPECT_EQ(model.flags(), static_cast<uint32_t>(LW(3)));
  ASSERT_EQ(calls_to(ve::model_remove_flags).size(), 1u);
  EXPECT_EQ(calls_to(ve::model_remove_flags)[0].word[1], 0x20u);
  ASSERT_EQ(calls_to(ve::model_set_commandlist).size(), 1u);
  EXPECT_EQ(calls_to(ve::model_set_commandlist)[0].word[1], kCommands + 0x40);
  EXPECT_EQ(script.localWords(4), 1);
  EXPECT_EQ(script.localWords(5), -1);
  EXPECT_EQ(script.localWords(6), 0);

  // Each mode's byte; modes 1 and others leave it as it was.
  struct Case {
    int32_t mode;
    uint8_t byte;
  };
  for (const Case c : {Case{-1, 1}, {0, 1}, {1, 7}, {2, 13}, {3, 22}, {4, 22}, {7, 7}}) {
    model.render_mode() = 7;
    Bytecode modes = bytecode(0x1000);
    modes.op(op::CALL_NATIVE, ADDR(ve::render_mode), 0, c.mode, 1, 2, 3, 4);
    run(modes);
    frames(1);
    EXPECT_EQ(model.render_mode(), c.byte) << c.mode;
  }
}

class VirtualEntityMoverTest : public VirtualEntityTest {
 protected:
  void SetUp() override {
    VirtualEntityTest::SetUp();
    virtual_entity_make(rdram, kCommands);
  }
};

TEST_F(VirtualEntityMoverTest, ASlideMovesOnTheGroundAndSnapsToTheGoalOnItsLastCall) {
  slot(0).position().set(0, 5, 0);
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(ve::slide), 0, 30, 50, -40, 4);  // 50 units in 4 frames
  const ScriptInstance script = run(code);
  const double heading = std::atan2(30.0, 40.0) * 180.0 / std::numbers::pi;  // 0 = -z, 90 = +x
  double x = 0, z = 0;
  for (int frame = 1; frame <= 4; ++frame) {
    frames(1);
    EXPECT_EQ(script.localWords(9), 0) << frame;
    // Each step is 12.5 along the stored heading (the guest's arc tangent and sine are
    // table-based, so both are checked to their precision).
    const double h = slot(0).travelHeading() * 2 * std::numbers::pi / 360.0;
    x += 12.5 * std::sin(h);
    z -= 12.5 * std::cos(h);
    if (frame < 4) {
      EXPECT_NEAR(slot(0).position().x(), x, 1.2e-2 * frame) << frame;
      EXPECT_NEAR(slot(0).position().z(), z, 1.2e-2 * frame) << frame;
    }
    EXPECT_EQ(slot(0).position().y(), 5.0f);
    EXPECT_NEAR(slot(0).travelHeading(), heading, 0.1);
    EXPECT_EQ(slot(0).travelSpeed(), 12.5f);
    EXPECT_EQ(slot(0).framesLeft(), static_cast<float>(4 - frame));
  }
  EXPECT_EQ(slot(0).position().x(), 30.0f);  // snapped
  EXPECT_EQ(slot(0).position().z(), -40.0f);
  EXPECT_EQ(slot(0).goal().y(), 50.0f);
  EXPECT_EQ(slot(0).travelDistance(), 50.0f);
  EXPECT_EQ(script.scratch(1), 0u);
  frames(1);
  EXPECT_EQ(script.localWords(9), 1);

  // Without frames the speed set before decides: 10 units at 2 a frame is 5 calls.
  Bytecode again = bytecode(0x1000);
  again.op(op::CALL_NATIVE, ADDR(ve::speed), 0, FX(2.0)).op(op::CALL_NATIVE, ADDR(ve::slide), 0, 40, 0, -40, 0);
  EXPECT_EQ(frames_until_done(run(again)), 6);
  EXPECT_EQ(slot(0).position().x(), 40.0f);
}

TEST_F(VirtualEntityMoverTest, AHopFliesItsParabolaAndLandsOnTheGoal) {
  slot(0).position().set(0, 10, 0);
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(ve::gravity), 0, FX(1.5)).op(op::CALL_NATIVE, ADDR(ve::hop), 0, 0, 4, 24, 6);
  const ScriptInstance script = run(code);
  // v0 = T g / 2 + dy / T; each frame y += v, v -= g; z += 24 / 6 (heading 180: +z).
  double y = 10, v = 6 * 1.5 * 0.5 + (4.0 - 10.0) / 6;
  for (int frame = 1; frame <= 5; ++frame) {
    frames(1);
    y += v;
    v -= 1.5;
    EXPECT_NEAR(slot(0).position().y(), y, 1e-4) << frame;
    EXPECT_NEAR(slot(0).verticalSpeed(), v, 1e-4) << frame;
    EXPECT_NEAR(slot(0).position().z(), 4.0 * frame, 2e-2) << frame;
    EXPECT_NEAR(slot(0).position().x(), 0.0, 2e-2) << frame;
    EXPECT_EQ(script.localWords(9), 0);
  }
  frames(1);
  EXPECT_EQ(slot(0).position().x(), 0.0f);
  EXPECT_EQ(slot(0).position().y(), 4.0f);
  EXPECT_EQ(slot(0).position().z(), 24.0f);
  EXPECT_EQ(frames_until_done(script), 1);
}

TEST_F(VirtualEntityMoverTest, ADropFallsUntilBelowGroundThenRestsOnIt) {
  struct Case {
    float y, speed;
    int calls;
  };
  // From 0 with speed 0 and gravity 1: y = 0 is not below; then -1, set to 0.
  // From 10 with speed 3: 13, 15, 16, 16, 15, 13, 10, 6, 1, -5.
  for (const Case c : {Case{0, 0, 2}, {10, 3, 10}}) {
    slot(0).position().set(2, c.y, 0);
    slot(0).verticalSpeed() = c.speed;
    slot(0).fallAccel() = 1.0f;
    slot(0).travelSpeed() = 0.5f;
    slot(0).travelHeading() = 90.0f;
    Bytecode code = bytecode(0x2000);
    code.op(op::CALL_NATIVE, ADDR(ve::drop), 0);
    EXPECT_EQ(frames_until_done(run(code)), c.calls + 1) << c.y;
    EXPECT_EQ(slot(0).position().y(), 0.0f);
    EXPECT_NEAR(slot(0).position().x(), 2 + 0.5 * c.calls, 2e-2);
  }
}

}  // namespace
}  // namespace virtual_entities_test
}  // namespace game::testing
