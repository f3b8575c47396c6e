// The animated model slots run through the interpreter: the field and battle tables,
// creation with either loader, the script natives (restart, switch, ahead), the root
// setters and the float read-back, the draw's root matrix against an independent model,
// and the node readers and flag natives, with the animator services stood in for.

#include "script_api/anim_slots.h"

#include <gtest/gtest.h>

#include "entities_models/animators.h"
#include "entities_models/render_hooks.h"
#include "root_transform_model.h"
#include "script_api_fixture.h"
#include "script_interpreter/script_arg_word.h"

namespace game::testing {
namespace anim_slots_test {
namespace {

// The natives and the animator services (data written apart from the code).
namespace as {
inline constexpr addr_t select = 0x802CCCB0, create_model = 0x802CCCEC, create_mesh = 0x802CCDAC;
inline constexpr addr_t run = 0x802CCE6C, run_ahead = 0x802CCEDC, switch_script = 0x802CCF6C;
inline constexpr addr_t place = 0x802CCFE4, read_position = 0x802CD090, shift = 0x802CD12C;
inline constexpr addr_t orient = 0x802CD1F0, resize = 0x802CD29C, draw_mode = 0x802CD348, free_slot = 0x802CD3C0;
inline constexpr addr_t flags = 0x802CD418, node_position = 0x802CD5C0, node_rotation = 0x802CD6E0;
inline constexpr addr_t node_position_by_index = 0x802CD7D8, node_rotation_by_index = 0x802CD8F8;
inline constexpr addr_t node_flags = 0x802CD9F0, update_hook = 0x802CCAC0, draw_hook = 0x802CCB18;
inline constexpr addr_t animator_create = 0x8011E4B8, animator_free = 0x8011E438, animator_lookup = 0x8011FFE0;
inline constexpr addr_t load_static = 0x801203AC, load_mesh = 0x80120474, start_script = 0x80120148;
inline constexpr addr_t start_ahead = 0x80120198, update_with_matrix = 0x8011EA54, queue_render = 0x8011F304;
inline constexpr addr_t node_by_tag = 0x8011FF98, node_by_index = 0x8011FF74;
}  // namespace as

constexpr addr_t kAnimators = 0x80660000, kNode = 0x80668000, kTree = 0x80669000;
constexpr int32_t kTag = 0x55, kIndex = 4;

// The counter is returned by reference so that SetUp can reset it and create_stand_in can advance
// it. It is a static and outlives a single test, so the reset is what makes the ids predictable.
int32_t& next_animator() {
  static int32_t id = 0;
  return id;
}
// Logs the call, then returns the current id and steps the counter, so the first animator of a
// test is 2 and the second 3.
void create_stand_in(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, as::animator_create);
  ctx->r2 = next_animator()++;
}
// Turns an animator id into a record address. The mask 0xF keeps the result within the sixteen
// records that SetUp clears, and the address is sign-extended because a 64-bit register holds a
// 32-bit guest address in that form.
void lookup_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, as::animator_lookup);
  ctx->r2 = recomp::sign_extend32(kAnimators + ModelAnimator::kSize * (call.word[0] & 0xF));
}
// The node with tag kTag, or index kIndex; no other.
void node_by_tag_stand_in(uint8_t* rdram, recomp_context* ctx) {
  // The second argument is the tag. Any other tag returns 0, which is how the natives learn that
  // there is no such node.
  const Recorded call = record(rdram, ctx, as::node_by_tag);
  ctx->r2 = call.arg(1) == kTag ? recomp::sign_extend32(kNode) : 0;
}
void node_by_index_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, as::node_by_index);
  ctx->r2 = call.arg(1) == kIndex ? recomp::sign_extend32(kNode) : 0;
}

class AnimSlotTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    // Starting at 2 keeps animator ids apart from slot numbers: slot 0 gets animator 2, so a
    // native that passed the slot where the id belongs would fail the checks.
    next_animator() = 2;
    recomp::overlays::replace_function(as::animator_create, create_stand_in);
    recomp::overlays::replace_function(as::animator_lookup, lookup_stand_in);
    recomp::overlays::replace_function(as::node_by_tag, node_by_tag_stand_in);
    recomp::overlays::replace_function(as::node_by_index, node_by_index_stand_in);
    // From here on the services return nothing the tests depend on, so logging their arguments is
    // enough.
    recomp::overlays::replace_function(as::animator_free, recorder<as::animator_free>);
    recomp::overlays::replace_function(as::load_static, recorder<as::load_static>);
    recomp::overlays::replace_function(as::load_mesh, recorder<as::load_mesh>);
    recomp::overlays::replace_function(as::start_script, recorder<as::start_script>);
    recomp::overlays::replace_function(as::start_ahead, recorder<as::start_ahead>);
    recomp::overlays::replace_function(as::update_with_matrix, recorder<as::update_with_matrix>);
    recomp::overlays::replace_function(as::queue_render, recorder<as::queue_render>);
    // Sixteen records, to match the mask in lookup_stand_in.
    zero(kAnimators, ModelAnimator::kSize * 16);
    zero(kNode, AnimatorNode::kSize);
    render_hook_list_init(rdram);
    anim_slots_init(rdram);
  }
  // The same address arithmetic as lookup_stand_in but without the mask, so id must stay below 16.
  ModelAnimator animator(int32_t id) { return ModelAnimator(rdram, kAnimators + ModelAnimator::kSize * id); }
  // Appends a common tail to the caller's code, starts it and runs one frame. Word 9 becomes 1
  // only if no earlier native held the script up, and the long pause keeps the script alive so its
  // local words can still be read. Callers therefore leave word 9 alone and do not end the code
  // themselves.
  ScriptInstance run(Bytecode& code) {
    code.op(op::ASSIGN, LW(9), 1).op(op::PAUSE_FRAMES, 99).end();
    ScriptInstance script = start(code);
    frames(1);
    EXPECT_EQ(script.localWords(9), 1);  // every native goes on at once
    return script;
  }
};

TEST_F(AnimSlotTest, CreationFillsTheSlotOfTheCurrentTableWithEitherLoader) {
  EXPECT_EQ(data::current_anim_slots(rdram), 0x802DADF0u);
  for (int32_t i = 0; i < kAnimSlots; ++i)
    EXPECT_EQ(anim_slot(rdram, i).animatorId(), -1);
  // The table holds pointers, so its first word is loaded to reach the hook record itself.
  const DrawHook hook(rdram, guest::load<uint32_t>(rdram, data::draw_hook_table(rdram)));
  EXPECT_EQ(hook.update(), as::update_hook);
  EXPECT_EQ(hook.draw(), as::draw_hook);

  // Slot 3 is given a scale and a script that creation must replace. With fresh values the later
  // checks for 1.0 and 0 could pass without any reset.
  const AnimSlot three = anim_slot(rdram, 3);
  three.rootScale().set(7, 7, 7);
  three.animScript() = 9;
  Bytecode code = bytecode();
  // The two creations run in this order, so slot 3 gets animator 2 and slot 5 gets animator 3. The
  // differing tree addresses show which loader received which call.
  code.op(op::CALL_NATIVE, ADDR(as::create_model), 3, ADDR(kTree))
      .op(op::CALL_NATIVE, ADDR(as::create_mesh), 5, ADDR(kTree + 0x100));
  run(code);
  ASSERT_EQ(calls_to(as::animator_create).size(), 2u);
  EXPECT_EQ(calls_to(as::animator_create)[0].word[0], 0u);  // no script of its own
  ASSERT_EQ(calls_to(as::load_static).size(), 1u);
  EXPECT_EQ(calls_to(as::load_static)[0].arg(0), 2);
  EXPECT_EQ(calls_to(as::load_static)[0].word[1], kTree);
  ASSERT_EQ(calls_to(as::load_mesh).size(), 1u);
  EXPECT_EQ(calls_to(as::load_mesh)[0].arg(0), 3);
  EXPECT_EQ(calls_to(as::load_mesh)[0].word[1], kTree + 0x100);
  EXPECT_EQ(three.animatorId(), 2);
  EXPECT_EQ(anim_slot(rdram, 5).animatorId(), 3);
  EXPECT_EQ(three.rootScale().y(), 1.0f);
  EXPECT_EQ(three.rootPosition().x(), 0.0f);
  EXPECT_EQ(three.animScript(), 0u);
  // Zero and one have exact fixed-point forms, so the identity matrix can be compared without a
  // tolerance.
  const FixedRows identity = decode_fixed(rdram, three.rootMatrix().address());
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(identity[r][c], r == c ? 1.0 : 0.0);

  // Battle has its own table: slot 3 there is another, free record; the field's comes back.
  status.in_battle() = 1;
  // With the battle flag set, init picks and clears the other table. The field records must
  // survive this, which the id 2 read at the end of the test confirms.
  anim_slots_init(rdram);
  EXPECT_EQ(data::current_anim_slots(rdram), 0x802DADB0u);
  EXPECT_EQ(anim_slot(rdram, 3).animatorId(), -1);
  EXPECT_NE(anim_slot(rdram, 3).address(), three.address());
  status.in_battle() = 0;
  // Clearing the flag does not by itself change the current table; the select native does that.
  // The code goes to offset 0x1000 because the first script is still paused in its own code.
  Bytecode back = bytecode(0x1000);
  back.op(op::CALL_NATIVE, ADDR(as::select));
  run(back);
  EXPECT_EQ(anim_slot(rdram, 3).address(), three.address());
  EXPECT_EQ(anim_slot(rdram, 3).animatorId(), 2);
}

TEST_F(AnimSlotTest, RunRestartsSwitchStartsOnlyANewScriptAndAheadStepsAtOnce) {
  Bytecode code = bytecode();
  // Seven calls follow the creation's pattern of slot first. Both runs of the same script start
  // it, the switch to that script does nothing, and the switch to 0x80670100 starts it, which
  // makes three starts. The ahead call goes to its own service and is counted apart.
  code.op(op::CALL_NATIVE, ADDR(as::create_model), 0, ADDR(kTree))
      .op(op::CALL_NATIVE, ADDR(as::run), 0, ADDR(0x80670000))
      .op(op::CALL_NATIVE, ADDR(as::run), 0, ADDR(0x80670000))
      .op(op::CALL_NATIVE, ADDR(as::switch_script), 0, ADDR(0x80670000))
      .op(op::CALL_NATIVE, ADDR(as::switch_script), 0, ADDR(0x80670100))
      .op(op::CALL_NATIVE, ADDR(as::run_ahead), 0, ADDR(0x80670200), 12)
      .op(op::CALL_NATIVE, ADDR(as::run), 1, ADDR(0x80670000));  // a free slot: nothing
  run(code);
  const auto starts = calls_to(as::start_script);
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[0].word[1], 0x80670000u);
  EXPECT_EQ(starts[1].word[1], 0x80670000u);
  EXPECT_EQ(starts[2].word[1], 0x80670100u);
  // The service gets animator id 2, not slot number 0.
  EXPECT_EQ(starts[2].arg(0), 2);
  const auto ahead = calls_to(as::start_ahead);
  ASSERT_EQ(ahead.size(), 1u);
  EXPECT_EQ(ahead[0].word[1], 0x80670200u);
  EXPECT_EQ(ahead[0].arg(2), 12);
  // The slot remembers the last script given, also when it came through the ahead native. A later
  // switch compares against this word.
  EXPECT_EQ(anim_slot(rdram, 0).animScript(), 0x80670200u);
}

TEST_F(AnimSlotTest, TheRootSettersTheFloatReadBackAndTheDrawnRootMatrix) {
  Bytecode code = bytecode();
  // Fixed-point and plain integer arguments are mixed on purpose, since the setters take both. The
  // shift adds to the placed position: 1.5 + 0.25 = 1.75, -2 + 1 = -1 and 10 - 20 = -10. The
  // read-back stands last so that it sees the sum.
  code.op(op::CALL_NATIVE, ADDR(as::create_model), 0, ADDR(kTree))
      .op(op::CALL_NATIVE, ADDR(as::place), 0, FX(1.5), -2, 10)
      .op(op::CALL_NATIVE, ADDR(as::shift), 0, FX(0.25), 1, -20)
      .op(op::CALL_NATIVE, ADDR(as::orient), 0, -30, 60, FX(12.5))
      .op(op::CALL_NATIVE, ADDR(as::resize), 0, FX(0.5), 3, 1)
      .op(op::CALL_NATIVE, ADDR(as::read_position), 0, LW(0), LW(1), LW(2));
  const ScriptInstance script = run(code);
  // Written as fixed-point numbers by the float store.
  EXPECT_EQ(script.localWords(0), FX(1.75));
  EXPECT_EQ(script.localWords(1), FX(-1.0));
  EXPECT_EQ(script.localWords(2), FX(-10.0));

  const AnimSlot slot = anim_slot(rdram, 0);
  anim_slots_update(rdram);
  ASSERT_EQ(calls_to(as::update_with_matrix).size(), 1u);
  EXPECT_EQ(calls_to(as::update_with_matrix)[0].word[1], slot.rootMatrix().address());
  // The draw has to come before the matrix is decoded, because it is the draw that builds the root
  // matrix from position, rotation and scale.
  anim_slots_draw(rdram);
  ASSERT_EQ(calls_to(as::queue_render).size(), 1u);
  EXPECT_EQ(calls_to(as::queue_render)[0].arg(0), 2);
  EXPECT_EQ(calls_to(as::queue_render)[0].word[1], slot.rootMatrix().address());
  const FixedRows m = decode_fixed(rdram, slot.rootMatrix().address());
  // Scale, angles in degrees and translation as the script set them; t is the sum of the place and
  // the shift.
  const double s[3] = {0.5, 3, 1}, a[3] = {-30, 60, 12.5}, t[3] = {1.75, -1, -10};
  // The three unit points test each axis by itself, and the last point tests them together with
  // mixed signs. The tolerance of 0.02 leaves room for fixed-point rounding.
  for (const Point p : {Point{1, 0, 0}, Point{0, 1, 0}, Point{0, 0, 1}, Point{-4, 2, 6}}) {
    const Point want = transform_point(p, s, a, t), got = apply_fixed(m, p);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[c], want[c], 2e-2) << p[0] << " " << p[1] << " " << p[2] << " axis " << c;
  }
}

TEST_F(AnimSlotTest, NodeReadersFlagsAndDrawMode) {
  const AnimatorNode node(rdram, kNode);
  node.position().set(1, 2, 3);
  // The fractions tell truncation from other rounding: -20.5 must read back as -20, where rounding
  // down would give -21.
  node.rotation().set(10.9f, -20.5f, 0.4f);
  node.flags() = 0x0101;
  Bytecode code = bytecode();
  // A scale of 2 and a shift of 10 along x make the node's own position differ from its world
  // position. The node at (1, 2, 3) should be read as (2 * 1 + 10, 2 * 2, 2 * 3) = (12, 4, 6).
  code.op(op::CALL_NATIVE, ADDR(as::create_model), 0, ADDR(kTree))
      .op(op::CALL_NATIVE, ADDR(as::resize), 0, 2, 2, 2)
      .op(op::CALL_NATIVE, ADDR(as::place), 0, 10, 0, 0);
  run(code);
  anim_slots_draw(rdram);  // the readers use the root matrix of the last draw

  Bytecode reads = bytecode(0x1000);
  // Word 12 is given a value of its own first, so that the failed lookup at kIndex + 1 can be seen
  // to leave it alone. The flag natives take a last argument of 1 to set bits and 0 to clear them.
  reads.op(op::ASSIGN, LW(12), 77)
      .op(op::CALL_NATIVE, ADDR(as::node_position), 0, kTag, LW(0), LW(1), LW(2))
      .op(op::CALL_NATIVE, ADDR(as::node_rotation), 0, kTag, LW(3), LW(4), LW(5))
      .op(op::CALL_NATIVE, ADDR(as::node_position_by_index), 0, kIndex, LW(6), LW(7), LW(8))
      .op(op::CALL_NATIVE, ADDR(as::node_rotation_by_index), 0, kIndex + 1, LW(12), LW(12), LW(12))
      .op(op::CALL_NATIVE, ADDR(as::node_flags), 0, kTag, 0x0100, 0)
      .op(op::CALL_NATIVE, ADDR(as::node_flags), 0, kTag, 0x0030, 1)
      .op(op::CALL_NATIVE, ADDR(as::flags), 0, 0x40, 1)
      .op(op::CALL_NATIVE, ADDR(as::flags), 0, 0x2, 0)
      .op(op::CALL_NATIVE, ADDR(as::draw_mode), 0, FX(2.9));
  // Set before the script runs: 0x3 with 0x40 set is 0x43, and with 0x2 cleared it is 0x41.
  animator(2).flags() = 0x3;
  const ScriptInstance script = run(reads);
  const int32_t want[9] = {12, 4, 6, 10, -20, 0, 12, 4, 6};
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(script.localWords(i), want[i]) << i;
  EXPECT_EQ(script.localWords(12), 77);  // no node at that index: nothing written
  // From 0x0101, clearing 0x0100 leaves 0x0001, and setting 0x0030 gives 0x0031.
  EXPECT_EQ(node.flags(), 0x0031);
  EXPECT_EQ(animator(2).flags(), 0x41u);
  // The mode is given as the fixed-point 2.9 and loses its fraction.
  EXPECT_EQ(animator(2).render_mode(), 2);

  Bytecode free_it = bytecode(0x2000);
  free_it.op(op::CALL_NATIVE, ADDR(as::free_slot), 0).op(op::CALL_NATIVE, ADDR(as::free_slot), 0);
  run(free_it);
  ASSERT_EQ(calls_to(as::animator_free).size(), 1u);  // the second finds the slot free
  // Unlike the loaders, the free service takes the record's address, so the slot's id has been
  // looked up first.
  EXPECT_EQ(calls_to(as::animator_free)[0].word[0], animator(2).address());
  EXPECT_EQ(anim_slot(rdram, 0).animatorId(), -1);
}

}  // namespace
}  // namespace anim_slots_test
}  // namespace game::testing
