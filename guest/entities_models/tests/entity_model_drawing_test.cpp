// Entity models: their command lists, the display-list words their render task appends
// by flags, fog, segment, set-up callback and mirroring, the image variant, and what the
// queue routines queue for which camera and mode.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calls/hud_sprites.h"
#include "data/entities_models.h"
#include "entities_models/animators.h"
#include "entities_models/entity_model_drawing.h"
#include "entities_models/entity_update.h"
#include "entities_models/render_queue.h"
#include "entity_frame_fixture.h"
#include "game_data/camera.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game::testing {
namespace entity_model_drawing_test {
namespace {

using gbi::Command;
using guest::addr_t;

// kModelList is only ever compared as an operand in the drawn words, so nothing needs to be stored
// there. kCommands is the memory where the tests write a model's command list, one 32-bit word at
// a time.
constexpr addr_t kModelList = 0x80640000, kCommands = 0x80641000, kMatrix = 0x80642000, kMarker = 0x12345678;
// Matrix slot n lies at kSlot0 + 64 * n, since a fixed-point matrix takes 64 bytes: slot 3 is
// kSlot0 + 0xC0.
constexpr uint32_t kSlot0 = EntityTest::kPool + 0x11630;

// The callback the tests install: it appends one marker command with its argument.
void marker_callback(uint8_t* rdram, recomp_context* ctx) {
  // The second word repeats the argument in r4, so the expected lists check both where the
  // callback ran and what it was given.
  gfx_append(rdram, Command{kMarker, static_cast<uint32_t>(ctx->r4)});
}
// No code is stored at this address; SetUp maps it to marker_callback, and a model's set-up
// callback then names it like any guest function.
constexpr addr_t kMarkerCallback = 0x80650000;

class EntityModelDrawing : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    recomp::overlays::replace_function(kMarkerCallback, marker_callback);
    static constexpr uint32_t kRecorded[] = {call::render_queue_push.address, call::imgfx_render_image.address};
    stand_in_at<kRecorded>();
  }
  void TearDown() override {
    recomp::overlays::replace_function(call::render_queue_push.address, guest::entry<&render_queue_push>);
    EntityTest::TearDown();
  }

  // A model whose matrix is a translation by (3, -2, 37.75) with x scaled by 2.
  EntityModel model_with_list(uint32_t extra_flags = 0) {
    // Creation returns an id, not an address; the lookup turns it into the record. In a fresh test
    // the first id is 0, which is why the tests below can name the model as 0.
    const EntityModel m = entity_model_lookup(rdram, entity_model_create(rdram, kCommands));
    m.flags() |= extra_flags;
    m.display_list() = kModelList;
    guest::Frame frame(rdram);
    const FloatMatrix f = frame.alloc<FloatMatrix>();
    mtx_f_identity(rdram, f);
    f.m(0, 0) = 2.0f;
    f.m(3, 0) = 3.0f;
    f.m(3, 1) = -2.0f;
    // The fraction .75 has an exact fixed-point form, and it tells truncation from rounding: the
    // queue test expects a distance part of 37, not 38.
    f.m(3, 2) = 37.75f;
    mtx_f_to_fixed(rdram, f, m.transform());
    return m;
  }

  // Rewinds the list head first, so that the result holds this draw's commands alone. The matrix
  // slot count is not rewound: each matrix drawn takes the next slot, so the expected matrix
  // addresses grow by 64 from one draw to the next.
  std::vector<Command> draw(EntityModel m) {
    data::display_list_head(rdram) = kList;
    appendGfx_entity_model(rdram, m);
    return commands_since();
  }

  // Reads a slot back as 16 floats in row order, so the translation stands in entries 12 to 14.
  std::vector<float> slot_matrix(uint32_t slot) {
    guest::Frame frame(rdram);
    const FloatMatrix f = frame.alloc<FloatMatrix>();
    mtx_fixed_to_f(rdram, f, FixedMatrix(rdram, kSlot0 + 64 * slot));
    std::vector<float> out;
    for (int i = 0; i < 16; ++i)
      out.push_back(f.entry(i));
    return out;
  }
};

TEST_F(EntityModelDrawing, AModelDrawsItsMatrixStateAndListAsTheConsoleCommands) {
  // Three slots count as taken, so the first draw must use slot 3 and leave the count at 4.
  data::matrix_slot_count(rdram) = 3;
  const EntityModel m = model_with_list();
  // The checks below edit copies of this list by position: entry 0 holds the matrix slot, entry 7
  // the render mode's own list and entry 9 the combine that fog replaces. A new command before
  // entry 9 means moving those indices too.
  const std::vector<Command> plain = {
      {0xDA380002, kSlot0 + 3 * 64}, {0xE7000000, 0},          {0xE200001C, 0x0F0A7008},
      {0xFA000000, 0xFFFFFFFF},      {0xFC119623, 0xFF2FFFFF}, {0xE2001E01, 0},
      {0xE3000A11, 0x00000CF0},      {0xDE000000, 0x8014B7F8}, {0xD9FDFFFF, 0},
      {0xFC121824, 0xFF33FFFF},      {0xE7000000, 0},          {0xE7000000, 0},
      {0xDE000000, kModelList},      {0xD8380002, 0x40},       {0xE7000000, 0},
  };
  EXPECT_EQ(draw(m), plain);
  EXPECT_EQ(data::matrix_slot_count(rdram), 4);
  const std::vector<float> expected = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, -2, 37.75f, 1};
  EXPECT_EQ(slot_matrix(3), expected);

  // Fog: the fog column's list, the colour and the factor (near 800, far 1000), and the
  // fog combine; a model excluded from fog draws as without it.
  data::entity_model_fog_enabled(rdram) = 1;
  for (int i = 0; i < 4; ++i)
    data::entity_model_fog_color(rdram, i) = 0x100 + i + 1;  // only the low bytes count
  std::vector<Command> fogged = plain;
  fogged[0].w1 = kSlot0 + 4 * 64;
  fogged[7].w1 = 0x8014BE78;
  // The two fog commands go in after the mode's list, which moves the combine from entry 9 to
  // entry 11. The factor follows from near 800 and far 1000: 128000 / 200 = 640 = 0x0280, and (500
  // - 800) * 256 / 200 = -384 = 0xFE80.
  fogged.insert(fogged.begin() + 8, {{0xF8000000, 0x01020304}, {0xDB080000, 0x0280FE80}});
  fogged[11] = {0xFC121E04, 0xFFFFF3F8};
  EXPECT_EQ(draw(m), fogged);
  m.flags() |= kEntityModelNoFog;
  std::vector<Command> unfogged = plain;
  // Slots 3 and 4 went to the two draws before, so this one lands in slot 5.
  unfogged[0].w1 = kSlot0 + 5 * 64;
  EXPECT_EQ(draw(m), unfogged);

  // Render modes without a list of their own draw the standard state alone; with fog
  // mode 4 has none either, while without fog it has one.
  m.flags() &= ~kEntityModelNoFog;
  for (const auto& [mode, list] : std::vector<std::pair<uint8_t, uint32_t>>{{2, 0}, {4, 0}, {38, 0x8014BF68}}) {
    m.render_mode() = mode;
    const std::vector<Command> out = draw(m);
    // When a mode has no list, the command after it moves up into entry 7, so the opcode there
    // tells the two cases apart.
    const bool has_list = out[7].w0 == 0xDE000000;
    EXPECT_EQ(has_list, list != 0) << int{mode};
    if (has_list) {
      EXPECT_EQ(out[7].w1, list) << int{mode};
    }
  }
  data::entity_model_fog_enabled(rdram) = 0;
  m.render_mode() = 4;
  EXPECT_EQ(draw(m)[7], (Command{0xDE000000, 0x8014BA48}));
}

// With its own-state flag a model skips the standard state commands: only the matrix, segment,
// callback, list, pop and syncs are left.
TEST_F(EntityModelDrawing, OwnStateSegmentCallbackAndMirrorAddTheirCommands) {
  const EntityModel m = model_with_list(kEntityModelOwnState);
  // The base is given without its top bit and must come out as 0x80123000. The segment number
  // appears in the command as a byte offset, 10 * 4 = 0x28.
  m.segment_base() = 0x00123000;
  data::entity_model_segment_number(rdram) = 10;
  entity_model_set_render_setup(rdram, 0, 7, kMarkerCallback);
  const std::vector<Command> own = {
      {0xDA380002, kSlot0}, {0xDB060028, 0x80123000}, {0xE7000000, 0},    {kMarker, 7},
      {0xE7000000, 0},      {0xDE000000, kModelList}, {0xD8380002, 0x40}, {0xE7000000, 0},
  };
  EXPECT_EQ(draw(m), own);

  // Mirrored: a second copy under the matrix mirrored in z, which the model keeps.
  m.flags() |= kEntityModelMirroredZ;
  // A zero segment base and a zero callback each drop their command, so the list below differs
  // from the one above only by those two and by the mirrored copy.
  m.segment_base() = 0;
  entity_model_set_render_setup(rdram, 0, 0, 0);
  const std::vector<Command> mirrored = {
      {0xDA380002, kSlot0 + 64},
      {0xE7000000, 0},
      {0xE7000000, 0},
      {0xDE000000, kModelList},
      {0xD8380002, 0x40},
      {0xE7000000, 0},
      {0xDA380002, kSlot0 + 128},
      {0xDE000000, kModelList},
      {0xD8380002, 0x40},
      {0xE7000000, 0},
  };
  EXPECT_EQ(draw(m), mirrored);
  // Mirroring negates the third column, so the translation 37.75 becomes -37.75. The -0.0f entries
  // compare equal to 0.0f, so the sign of a zero is not checked.
  const std::vector<float> flipped = {2, 0, -0.0f, 0, 0, 1, -0.0f, 0, 0, 0, -1, 0, 3, -2, -37.75f, 1};
  EXPECT_EQ(slot_matrix(2), flipped);
}

TEST_F(EntityModelDrawing, AnImageModelDrawsItsRasterThroughTheImageEffects) {
  const int32_t id = entity_model_create_image(rdram, kCommands);
  const EntityModel m = entity_model_lookup(rdram, id);
  EXPECT_EQ(m.flags(), 0x417u);
  // Opcode 7 fills the image record and waits its frames.
  const uint32_t list[] = {7, 5, 0x80660000, 0x80661000, 31, 20, 0x99};
  for (uint32_t i = 0; i < std::size(list); ++i)
    guest::store<uint32_t>(rdram, kCommands + 4 * i, list[i]);
  // One step reads six words, the opcode and five operands, hence the position 6 * 4 = 24. The
  // seventh word, 0x99, must stay unread. The result 0 means that the list now waits.
  EXPECT_EQ(step_entity_model_commandlist(rdram, m), 0);
  EXPECT_EQ(m.time_left(), 5.0f);
  EXPECT_EQ(m.command_position(), kCommands + 24);

  addr_t raster = 0, matrix = 0;
  std::vector<uint8_t> descriptor;
  std::vector<float> placed;
  // Copies the descriptor and the matrix during the call, so that the checks after the draw do not
  // depend on that memory keeping its contents. The marker it appends shows where in the list the
  // image is rendered.
  stand_in_results()[call::imgfx_render_image.address] = [&](const StandInCall& c) {
    raster = c.a1;
    matrix = c.a3;
    // 0x11 bytes are two 4-byte addresses, four halfwords and the alpha byte: 8 + 8 + 1 = 17.
    for (uint32_t i = 0; i < 0x11; ++i)
      descriptor.push_back(guest::load<uint8_t>(rdram, c.a1 + i));
    for (int i = 0; i < 16; ++i)
      placed.push_back(FloatMatrix(rdram, c.a3).entry(i));
    gfx_append(rdram, Command{kMarker, 0});
    return 0u;
  };
  guest::Frame frame(rdram);
  const FloatMatrix f = frame.alloc<FloatMatrix>();
  mtx_f_identity(rdram, f);
  f.m(3, 1) = 12.5f;
  mtx_f_to_fixed(rdram, f, m.transform());
  // The marker must come after the image state and before the matrix pop, so that the image is
  // drawn under the model's matrix.
  const std::vector<Command> expected = {
      {0xDA380002, kSlot0},
      {0xE7000000, 0},
      {0xD9C0F9FA, 0},
      {0xD9FFFFFF, 0x00220005},
      {0xDB020000, 0x18},
      {0xDC08060A, 0x8014C270},
      {0xDC08090A, 0x8014C268},
      {0xD7000002, 0xFFFFFFFF},
      {0xE2001E01, 0},
      {0xE3000A11, 0x00082CF0},
      {kMarker, 0},
      {0xD8380002, 0x40},
      {0xE7000000, 0},
  };
  EXPECT_EQ(draw(m), expected);
  // Raster, palette, width 31, height 20, x offset -15, y offset 10, alpha 255.
  const std::vector<uint8_t> words = {0x80, 0x66, 0x00, 0x00, 0x80, 0x66, 0x10, 0x00, 0x00,
                                      0x1F, 0x00, 0x14, 0xFF, 0xF1, 0x00, 0x0A, 0xFF};
  // The offsets centre the image: half of 31 is cut to 15 and negated to 0xFFF1, and half of 20
  // gives 10.
  EXPECT_EQ(descriptor, words);
  // The renderer gets the model's own transform as floats, with the 12.5 in y at entry 13.
  EXPECT_EQ(placed, (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 12.5f, 0, 1}));
  EXPECT_NE(raster, 0u);
  EXPECT_NE(matrix, 0u);
}

// The default set-up draws the entity alpha: opaque at 255 and above, else blended
// with the alpha's low byte.
TEST_F(EntityModelDrawing, TheAlphaRenderStatesFollowTheEntityAlpha) {
  const std::vector<Command> opaque = {{0xE200001C, 0x00552078}, {0xFC121824, 0xFF33FFFF}};
  // 0x180 has the low byte 0x80 and must still be opaque: the whole value is compared with 255,
  // and only a blended alpha is cut to its byte.
  const struct {
    int32_t alpha;
    std::vector<Command> commands;
  } cases[] = {{255, opaque},
               {0x180, opaque},
               {0x80, {{0xFCFFB3FF, 0xFF2CFE7F}, {0xFA000000, 0x80}}},
               {0, {{0xFCFFB3FF, 0xFF2CFE7F}, {0xFA000000, 0}}}};
  for (const auto& c : cases) {
    data::display_list_head(rdram) = kList;
    data::entity_alpha(rdram) = c.alpha;
    // The argument 99 must not show in the commands; the alpha comes from the global value alone.
    entity_default_render_setup(rdram, 99);
    EXPECT_EQ(commands_since(), c.commands) << c.alpha;
  }
}

// The command list: each opcode's effect, the waits, the restart point and the end.
TEST_F(EntityModelDrawing, TheCommandListSwitchesListsAndStateOverTime) {
  const int32_t id = entity_model_create(rdram, kCommands);
  const EntityModel m = entity_model_lookup(rdram, id);
  // By word: opcode 4 at 0 sets the mode, 5 at 2 sets flags, 3 at 4 marks the restart point, 1 at
  // 5 shows a list for a time, 6 at 8 clears flags, 1 at 10 shows the second list, 2 at 13
  // restarts, and 9 at 14 is unknown. The byte offsets checked below are these indices times 4.
  const uint32_t list[] = {4, 0x1234, 5, 0x200, 3, 1, 0, 0x80670000, 6, 0x10, 1, 0xFFFFFFFF, 0x80671000, 2, 9};
  for (uint32_t i = 0; i < std::size(list); ++i)
    guest::store<uint32_t>(rdram, kCommands + 4 * i, list[i]);
  // Steps until the list waits and counts the steps that asked for another one. The step that
  // returns 0 is not counted, though it had its effect.
  const auto run = [&] {
    int steps = 0;
    while (step_entity_model_commandlist(rdram, m) != 0)
      ++steps;
    return steps;
  };
  EXPECT_EQ(run(), 3);  // mode, flags, restart point; then the first frame
  // The operand is 0x1234, and only its low byte is kept as the mode.
  EXPECT_EQ(m.render_mode(), 0x34);
  EXPECT_EQ(m.flags(), 0x217u);
  // The restart point is the word after opcode 3, index 5, so 5 * 4 = 20.
  EXPECT_EQ(m.restart_position(), kCommands + 20);
  EXPECT_EQ(m.display_list(), 0x80670000u);
  EXPECT_EQ(m.time_left(), 0.0f);
  EXPECT_EQ(run(), 1);  // flags off, then a frame of 4294967295
  EXPECT_EQ(m.flags(), 0x207u);
  // The wait is read as unsigned, not as -1, and 4294967295 has no exact float, so it rounds up to
  // 4294967296.
  EXPECT_EQ(m.time_left(), 4294967296.0f);
  EXPECT_EQ(m.display_list(), 0x80671000u);
  EXPECT_EQ(run(), 1);  // back to the restart point, then its frame again
  // The restart went to word 5, and the three words of that frame were read again, which leaves
  // the position at word 8.
  EXPECT_EQ(m.command_position(), kCommands + 32);
  // An unknown opcode changes nothing and is read again.
  m.command_position() = kCommands + 56;
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(m.command_position(), kCommands + 56);
  // Opcode 0 frees the model through its slot.
  guest::store<uint32_t>(rdram, kCommands + 60, 0);
  // Word 15 lies just past the list above, so the end opcode stored there disturbs none of the
  // earlier words.
  m.command_position() = kCommands + 60;
  const int32_t before = data::entity_model_count(rdram);
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(entity_model_lookup(rdram, id).is_null());
  EXPECT_EQ(data::entity_model_count(rdram), before - 1);
}

// A request as the queue routines push it: render mode, distance, record, draw function.
struct Request {
  // The mode is a signed 32-bit value here, so that the byte 0xFE shows up as -2 once it has been
  // sign-extended.
  int32_t mode, distance;
  uint32_t record, draw;
  bool operator==(const Request&) const = default;
};

TEST_F(EntityModelDrawing, TheQueueRoutinesTakeLiveModelsOfTheCameraAndTheMode) {
  std::vector<Request> pushed;
  stand_in_results()[call::render_queue_push.address] = [&](const StandInCall& c) {
    const DrawQueueRequest r(rdram, c.a0);
    pushed.push_back({r.render_mode(), r.distance(), r.argument(), r.draw_function()});
    return 0u;
  };
  // The bias is held in the flags above the low byte: 0x3000 gives 0x30, which is 48.
  const EntityModel m = model_with_list(0x3000);  // depth bias 0x30
  m.render_mode() = 0xFE;                         // sign-extended
  guest::Frame frame(rdram);
  const FixedMatrix matrix = frame.alloc<FixedMatrix>();
  for (uint32_t i = 0; i < 64; i += 4)
    guest::store<uint32_t>(rdram, matrix.address() + i, guest::load<uint32_t>(rdram, m.transform().address() + i));
  const uint32_t draw = call::appendGfx_entity_model.address;
  data::active_camera_index(rdram) = 1;

  entity_model_queue_render_segment(rdram, 0, matrix.address(), 9, 0x00200000);
  // The distance is the bias plus the z translation cut to a whole number: 48 + 37 = 85. The
  // mirrored request below carries the bias alone, 48.
  EXPECT_EQ(pushed, (std::vector<Request>{{-2, 48 + 37, m.address(), draw}}));
  EXPECT_EQ(data::entity_model_segment_number(rdram), 9);
  EXPECT_EQ(m.segment_base(), 0x00200000u);
  // The routine without a segment must also clear the base left by the call before, or the model
  // would be drawn with old data.
  entity_model_queue_render_mirrored(rdram, 0, matrix.address());
  EXPECT_EQ(pushed.back(), (Request{-2, 48, m.address(), draw}));
  EXPECT_EQ(m.segment_base(), 0u);
  EXPECT_NE(m.flags() & kEntityModelMirroredZ, 0u);
  entity_model_queue_render_mirrored_segment(rdram, 0, matrix.address(), 3, 0x00300000);
  EXPECT_EQ(pushed.size(), 3u);
  EXPECT_EQ(m.segment_base(), 0x00300000u);

  // Refused: another camera, hidden until its update, inactive; flag 0x40 only by the
  // routines that honour it.
  pushed.clear();
  // The low four flags are the camera mask, and a new model has 0x7 there: cameras 0 and 1 are
  // accepted in this test, and camera 3, whose bit is 0x8, is refused.
  data::active_camera_index(rdram) = 3;
  entity_model_queue_render_segment(rdram, 0, matrix.address(), 9, 1);
  data::active_camera_index(rdram) = 0;
  // Each flag is set alone and cleared again, so each has to refuse the model by itself.
  for (const uint32_t flag : {kEntityModelHiddenUntilTick, kEntityModelStopped}) {
    m.flags() |= flag;
    entity_model_queue_render_segment(rdram, 0, matrix.address(), 9, 1);
    m.flags() &= ~flag;
  }
  m.flags() |= kEntityModelNotDrawn;
  entity_model_queue_render_mirrored(rdram, 0, matrix.address());
  EXPECT_TRUE(pushed.empty());
  // The same model with the same flag is taken here, which also shows that nothing left over from
  // the refusals above was blocking it.
  entity_model_queue_render_segment(rdram, 0, matrix.address(), 9, 1);
  EXPECT_EQ(pushed.size(), 1u);
}

// The field's and the battle's entity models are apart: battle ids carry 0x800 and only
// they are queued in battle, while the lookup and the setters reach the slot either way.
TEST_F(EntityModelDrawing, BattleIdsCarryTheirBitAndOnlyTheyAreQueuedInBattle) {
  std::vector<uint32_t> pushed;
  stand_in_results()[call::render_queue_push.address] = [&](const StandInCall& c) {
    pushed.push_back(DrawQueueRequest(rdram, c.a0).argument());
    return 0u;
  };
  const int32_t field_id = entity_model_create(rdram, 0);
  EXPECT_EQ(field_id, 0);
  EXPECT_EQ(data::current_entity_model_table(rdram), data::kFieldEntityModelTable);
  select_mode(true);
  EXPECT_EQ(data::current_entity_model_table(rdram), data::kBattleEntityModelTable);
  const int32_t battle_id = entity_model_create(rdram, 0);
  // The battle table starts empty, so this is slot 0 with the bit 0x800 added.
  EXPECT_EQ(battle_id, 0x800);
  const int32_t world_id_in_battle = 1;  // a slot filled as the field does it
  // The second battle model takes slot 1 and has the id 0x801. The lookup ignores the bit, so the
  // plain id 1 reaches the same record.
  const EntityModel plain = entity_model_lookup(rdram, entity_model_create(rdram, 0));
  EXPECT_EQ(plain.address(), entity_model_lookup(rdram, world_id_in_battle).address());
  guest::Frame frame(rdram);
  const FixedMatrix matrix = frame.alloc<FixedMatrix>();
  mtx_identity(rdram, matrix);
  data::active_camera_index(rdram) = 0;
  // Same slot, same camera and same matrix as the accepted call below; only the missing 0x800
  // makes the difference.
  entity_model_queue_render_segment(rdram, world_id_in_battle, matrix.address(), 10, 1);
  EXPECT_TRUE(pushed.empty());
  entity_model_queue_render_segment(rdram, 0x801, matrix.address(), 10, 1);
  EXPECT_EQ(pushed, (std::vector<uint32_t>{plain.address()}));
  entity_model_add_flags(rdram, world_id_in_battle, 0x20000);
  EXPECT_EQ(plain.flags() & 0x20000, 0x20000u);
  entity_model_remove_flags(rdram, 0x801, 0x20000);
  EXPECT_EQ(plain.flags() & 0x20000, 0u);
  // The mask replaces the four camera bits instead of adding to them: 0x7 becomes 0x8, not 0xF.
  entity_model_set_camera_mask(rdram, 0x801, 0x8);
  EXPECT_EQ(plain.flags() & 0xF, 0x8u);
  // The field's table kept its model.
  EXPECT_NE(guest::load<uint32_t>(rdram, data::kFieldEntityModelTable), 0u);
}

// Shows which routine queued a model. The segment routine runs for real, so its models land in
// pushed; the plain routine and the animator routines are recorded, so theirs are found with
// calls_to and never reach pushed.
class EntityQueueing : public EntityModelDrawing {
 protected:
  static constexpr uint32_t kAnimatorQueueing[] = {call::animators_queue_render.address,
                                                   call::animators_queue_render_segment.address,
                                                   call::animator_set_render_callback.address};
  void SetUp() override {
    EntityModelDrawing::SetUp();
    stand_in_at<kAnimatorQueueing>();
    stand_in_results()[call::render_queue_push.address] = [this](const StandInCall& c) {
      pushed.push_back(DrawQueueRequest(rdram, c.a0).argument());
      return 0u;
    };
    data::active_camera_index(rdram) = 0;
    // The visibility modes measure the distance to the player through this pointer, so it must
    // name the record that the test fills in.
    guest::store<uint32_t>(rdram, player_record_ptr.address, player_record.address);
  }
  void TearDown() override {
    recomp::overlays::replace_function(call::animators_queue_render.address, guest::entry<&animators_queue_render>);
    recomp::overlays::replace_function(call::animators_queue_render_segment.address,
                                       guest::entry<&animators_queue_render_segment>);
    recomp::overlays::replace_function(call::animator_set_render_callback.address,
                                       guest::entry<&animator_set_render_callback>);
    EntityModelDrawing::TearDown();
  }
  Entity with_model(int32_t slot, float x = 0, float z = 0) {
    const Entity e = place_entity(slot, blueprint(slot, 5), x, 0, z);
    e.model_id() = static_cast<int16_t>(entity_model_create(rdram, 0));
    // A mark, not a function: if it is still there after queueing, the entity was skipped before
    // its set-up was stored.
    entity_model_lookup(rdram, e.model_id()).setup_callback() = 0x80669999;
    return e;
  }
  EntityModel model_of(Entity e) { return entity_model_lookup(rdram, e.model_id()); }
  std::vector<uint32_t> pushed;
};

TEST_F(EntityQueueing, EntitiesQueueTheirModelsWithTheirSetUpThenTheShadows) {
  const Entity with_data = with_model(0);
  with_data.kind_data() = 0x80250000;
  with_data.data_segment() = 10;
  // At full alpha the entity's own set-up is passed on to the model with argument 0; an entity
  // without one clears the model's callback to 0.
  with_data.render_setup() = 0x80660300;
  const Entity plain = with_model(1);
  plain.data_segment() = 10;  // no kind data: the plain routine all the same
  const Entity hidden = with_model(2);
  hidden.flags() |= kEntityHidden;
  const Entity animated = place_entity(3, blueprint(3, 5));
  animated.flags() |= kEntityAnimatorModel;
  // For an entity with the animator flag this is an animator's id, so no entity model is created
  // for it.
  animated.model_id() = 4;
  animated.kind_data() = 0x80251000;
  animated.data_segment() = 10;
  data::entity_alpha(rdram) = 255;
  entities_queue_render(rdram);
  EXPECT_EQ(model_of(with_data).setup_callback(), 0x80660300u);
  EXPECT_EQ(model_of(with_data).setup_argument(), 0u);
  EXPECT_EQ(model_of(with_data).segment_base(), 0x80250000u);
  EXPECT_EQ(data::entity_model_segment_number(rdram), 10);
  // Only the entity with both kind data and a data segment goes through the segment routine, with
  // the kind data as the segment's base.
  EXPECT_EQ(pushed, (std::vector<uint32_t>{model_of(with_data).address()}));
  EXPECT_EQ(model_of(plain).setup_callback(), 0u);
  // The hidden entity's model keeps the mark, so it was neither set up nor queued.
  EXPECT_EQ(model_of(hidden).setup_callback(), 0x80669999u);
  const std::vector<StandInCall> plain_queued = calls_to(call::entity_model_queue_draw.address);
  ASSERT_EQ(plain_queued.size(), 1u);
  EXPECT_EQ(plain_queued[0].a0, static_cast<uint32_t>(plain.model_id()));
  EXPECT_EQ(plain_queued[0].a1, plain.transform().address());
  const std::vector<StandInCall> animator_queued = calls_to(call::animators_queue_render_segment.address);
  ASSERT_EQ(animator_queued.size(), 1u);
  EXPECT_EQ(animator_queued[0], (StandInCall{call::animators_queue_render_segment.address, 4,
                                             animated.transform().address(), 10, 0x80251000}));
  EXPECT_TRUE(calls_to(call::animator_set_render_callback.address).empty());

  // Below full alpha every model takes the default set-up with its slot.
  data::entity_alpha(rdram) = 100;
  entities_queue_render(rdram);
  EXPECT_EQ(model_of(with_data).setup_callback(), call::entity_default_render_setup.address);
  EXPECT_EQ(model_of(plain).setup_callback(), call::entity_default_render_setup.address);
  EXPECT_EQ(model_of(plain).setup_argument(), 1u);
  // at(0) throws if no call was recorded, so the test fails there instead of reading past an empty
  // vector. The argument 3 is the entity's slot, not its animator id 4.
  const StandInCall animator_setup = calls_to(call::animator_set_render_callback.address).at(0);
  EXPECT_EQ(animator_setup.a1, 3u);
  EXPECT_EQ(animator_setup.a2, call::entity_default_render_setup.address);
}

// The field's visibility modes: near the player (unless the entity ignores distance)
// and of the mode's group; battle filters nothing.
TEST_F(EntityQueueing, TheVisibilityModesFilterByDistanceAndGroup) {
  player_record(rdram).pos_x() = 0;
  player_record(rdram).pos_z() = 0;
  // The distance limit lies between 100 and 300. The third row passes at 300 only through its
  // never-culled flag, and still only in its own group's mode; the last row has no group and is
  // shown in neither mode.
  const struct {
    float x;
    uint32_t flags;
    bool mode1, mode2;
  } cases[] = {{100, kEntityVisibilityGroup1, true, false},
               {300, kEntityVisibilityGroup1, false, false},
               {300, kEntityVisibilityGroup1 | kEntityNeverCulled, true, false},
               {100, kEntityVisibilityGroup2, false, true},
               {100, 0, false, false}};
  for (int32_t i = 0; i < 5; ++i)
    with_model(i, cases[i].x, 0).flags() |= cases[i].flags;
  for (const int32_t mode : {1, 2}) {
    data::entity_visibility_mode(rdram) = mode;
    // Without this the calls recorded under mode 1 would count as queued under mode 2.
    stand_in_calls().clear();
    entities_queue_render(rdram);
    for (int32_t i = 0; i < 5; ++i) {
      const Entity e = call::entity_lookup(rdram, i);
      bool queued = false;
      for (const StandInCall& c : calls_to(call::entity_model_queue_draw.address))
        queued = queued || c.a0 == static_cast<uint32_t>(e.model_id());
      EXPECT_EQ(queued, mode == 1 ? cases[i].mode1 : cases[i].mode2) << mode << " " << i;
    }
  }
  // Sets the flag directly instead of calling select_mode, which would also switch to the battle's
  // empty tables. Visibility mode 2 is still set, yet all five entities must be queued.
  status.in_battle() = 1;
  stand_in_calls().clear();
  entities_queue_render(rdram);
  EXPECT_EQ(calls_to(call::entity_model_queue_draw.address).size(), 5u);
}

TEST_F(EntityQueueing, ShadowsFadeWhileHiddenAndDrawWithTheirAlpha) {
  const int32_t fading = create_shadow_type(rdram, 0, 0, 0, 0);
  const Shadow f = shadow_lookup(rdram, fading);
  f.flags() |= kShadowHidden | kShadowFading;
  const int32_t drawn = create_shadow_type(rdram, 0, 0, 0, 0);
  const Shadow d = shadow_lookup(rdram, drawn);
  d.alpha() = 90;
  // Each queueing takes 20 off the alpha of the hidden shadow. At 8 another 20 would go below
  // zero, and the shadow is freed in that same pass, not one later.
  const std::vector<int> alphas = {108, 88, 68, 48, 28, 8};
  for (size_t i = 0; i < alphas.size(); ++i) {
    shadows_queue_render(rdram);
    EXPECT_EQ(f.alpha(), alphas[i]);
    EXPECT_EQ((f.flags() & kShadowFree) != 0, i == alphas.size() - 1) << i;
  }
  const EntityModel model = entity_model_lookup(rdram, d.model());
  EXPECT_EQ(model.setup_callback(), call::shadow_gfx_setup.address);
  EXPECT_EQ(model.setup_argument(), 90u);
  // One call for each pass: the visible shadow is queued every time and the fading one not at all.
  EXPECT_EQ(calls_to(call::entity_model_queue_draw.address).size(), alphas.size());
  EXPECT_EQ(calls_to(call::entity_model_queue_draw.address)[0].a1, d.transform().address());
  // With a segment base the segment routine queues it.
  d.segment() = 11;
  // The non-zero word serves as the segment base. Until now the visible shadow went through the
  // recorded plain routine, so the one entry in pushed comes from this pass.
  d.draw_word() = 0x80252000;
  shadows_queue_render(rdram);
  EXPECT_EQ(pushed, (std::vector<uint32_t>{model.address()}));
  EXPECT_EQ(data::entity_model_segment_number(rdram), 11);
}

}  // namespace
}  // namespace entity_model_drawing_test
}  // namespace game::testing
