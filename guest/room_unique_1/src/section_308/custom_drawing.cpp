// Room mac_01's own drawing: the specular highlight's set-up and its close, the lens
// that magnifies the frame around model 47, and the vertex shift of vertex copy 0; the
// tint fades of models 41 to 43 and the NPC placed on a turning offset.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "calls/vivezuzor.h"
#include "entities_models/vertex_copies.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/encounter_records.h"
#include "game_data/list_vertex.h"
#include "game_data/matrix.h"
#include "game_data/models.h"
#include "game_data/npc_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_unique_1/mac_01.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"
#include "system_library/view_matrix.h"

namespace game {

namespace mac_01_drawing {

// The frame's display context: the look-at records of the two lights, then the highlight.
constexpr uint32_t kContextLookAt = 0x00, kContextLookAtY = 0x10, kContextHighlight = 0x20;
constexpr int32_t kHighlightSide = 64;
constexpr uint32_t kHighlightSpan = 252;  // (64 - 1) x 4
constexpr int32_t kLensModel = 47;
constexpr int32_t kLensBlock = 32, kLensReach = 40, kScreenWidth = 320, kScreenHeight = 240;
constexpr int32_t kRoomVariable0 = ScriptArgWord::variable(VarSpace::ContextWords, 0).word;
constexpr int32_t kRoomVariable1 = ScriptArgWord::variable(VarSpace::ContextWords, 1).word;
constexpr int32_t kTintModels[] = {43, 42, 41};
constexpr int32_t kDimTintMode = 3, kNoTintMode = 0;
// The distance of 191 is not a multiple of 4, so both fades clamp their last step, which is the
// 48th.
constexpr int32_t kDimLevel = 64, kFullLevel = 255, kTintStep = 4;
constexpr int32_t kTurnEnemyNpc = 2;
constexpr uint32_t kFacingAnimation = 0x00A70001, kTurnedAnimation = 0x00A70002, kFlagAnimation = 0x00A70006;
constexpr uint32_t kEnemyTurnedFlag = 0x08000000, kNpcMirroredFlag = 0x2;
// Compared with the negated room variable, so it matches when that variable is 60.
constexpr int32_t kMirroredAngle = -60;

constexpr int16_t kShiftedColumns[] = {-78, -16};

// Packs two 12-bit values into one command word: (400, 524) gives 0x19020C. The masks keep a
// negative or oversized value from running into the opcode byte above.
uint32_t tile_pair(uint32_t x, uint32_t y) { return (x & 0xFFF) << 12 | (y & 0xFFF); }

void append(guest::Rdram rdram, std::initializer_list<gbi::Command> commands) {
  for (const gbi::Command& c : commands)
    gfx_append(rdram, c);
}

Model model_by_id(guest::Rdram rdram, int32_t id) {
  return call::model_lookup(rdram, call::model_index_for_id(rdram, id));
}

// Resolves with a script instance at address 0, because the draw functions have no script to pass.
// That suits the context words used here; a word naming a script's own variable would need a real
// instance.
int32_t room_variable(guest::Rdram rdram, int32_t word) {
  return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), word);
}

// The lens's texture-rectangle edge: 4 (position), not below 0; and its texture start,
// which grows by the part of the rectangle clipped away.
int32_t clipped_edge(int32_t quarter_pixels) {
  const auto e = static_cast<int16_t>(quarter_pixels);
  return e > 0 ? e : 0;
}
int32_t texture_start(int32_t corner) {
  // Keeps the corner modulo 32, in units of 1/32: corner 100 gives 3200, masked to 128, which is 4
  // x 32.
  int32_t s = (32 * corner) & 0x3E0;
  // How far the rectangle begins before the frame edge, in quarter pixels. For corner 3, s starts
  // at 96 and left is -20; -3500 >> 5 is -110, so s becomes 206. The factor 175 is a quarter of
  // 0x2BC (700), the step in draw_magnified_block's last command, so the two have to change
  // together.
  const int32_t left = 4 * (corner - 8);
  if (left < 0)
    s -= (left * 175) >> 5;
  return s;
}

void set_tint_level(guest::Rdram rdram, int32_t level) {
  const auto v = static_cast<uint8_t>(level);
  call::set_model_tint_color_b(rdram, v, v, v, 0, 0, 0);
}

}  // namespace mac_01_drawing

// Works out where the highlights of two lights fall for the current camera, then appends commands
// that place two texture tiles there. mac_01_gfx_highlight_end takes back the mode bit set by the
// last command.
void mac_01_gfx_highlight_begin(guest::Rdram rdram) {
  using namespace mac_01_drawing;
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  const guest::addr_t context = data::display_list_pool(rdram);
  data::mac_01_highlight_frames(rdram) += 1;
  const HighlightCoords highlight(rdram, context + kContextHighlight);
  {
    // The matrix and light records are temporary and end with this block, while the highlight lies
    // in the display context and can still be read below.
    guest::Frame frame(rdram);
    const FloatMatrix view = frame.alloc<FloatMatrix>();
    const ViewAxisLights lights = frame.alloc<ViewAxisLights>();
    call::mtx_f_look_at_highlight(rdram, view, lights, highlight, camera.eye().x(), camera.eye().y(), camera.eye().z(),
                                  camera.look_at().x(), camera.look_at().y(), camera.look_at().z(), 0.0f, 1.0f, 0.0f,
                                  -50.0f, 63.0f, 95.0f, 31.0f, 63.0f, 95.0f, kHighlightSide, kHighlightSide);
  }
  const auto x1 = static_cast<uint32_t>(highlight.x1().get()), y1 = static_cast<uint32_t>(highlight.y1().get());
  const auto x2 = static_cast<uint32_t>(highlight.x2().get()), y2 = static_cast<uint32_t>(highlight.y2().get());
  append(rdram, {
                    {0xDC08000A, context + kContextLookAt},
                    {0xDC08030A, context + kContextLookAtY},
                    {0xF2000000 | tile_pair(x1, y1), tile_pair(x1 + kHighlightSpan, y1 + kHighlightSpan)},
                    {0xF2000000 | tile_pair(x2, y2), 0x01000000 | tile_pair(x2 + kHighlightSpan, y2 + kHighlightSpan)},
                    {0xD7000002, 0x10001000},
                    {0xD9FFFFFF, 0x00040000},
                });
}
GUEST_FUNCTION(kMac01Section, 0x802403C0, mac_01_gfx_highlight_begin)

void mac_01_gfx_highlight_end(guest::Rdram rdram) {
  // 0xFBFFFF is 0xFFFFFF without 0x040000, the bit set by the last command of
  // mac_01_gfx_highlight_begin, so that one bit is cleared and the rest are kept.
  mac_01_drawing::append(rdram, {{0xD9FBFFFF, 0x00000000}, {0xDF000000, 0x00000000}});
}
GUEST_FUNCTION(kMac01Section, 0x802405E8, mac_01_gfx_highlight_end)

namespace mac_01_drawing {

// The block of the frame around the lens, drawn back enlarged over it.
void draw_magnified_block(guest::Rdram rdram, uint32_t frame_image, int32_t ulx, int32_t uly) {
  const auto x = static_cast<uint32_t>(ulx), y = static_cast<uint32_t>(uly);
  const uint32_t far_x = 4 * (x + kLensBlock - 1), far_y = 4 * (y + kLensBlock - 1);
  // The rectangle runs from 8 pixels before the corner to 24 past it. The caller puts the corner 8
  // short of the model's point, so these 32 pixels are centred on that point.
  const auto xh = static_cast<uint32_t>(clipped_edge(4 * (ulx + 24)));
  const auto yh = static_cast<uint32_t>(clipped_edge(4 * (uly + 24)));
  const auto xl = static_cast<uint32_t>(clipped_edge(4 * (ulx - 8)));
  const auto yl = static_cast<uint32_t>(clipped_edge(4 * (uly - 8)));
  const auto s = static_cast<uint32_t>(texture_start(ulx)), t = static_cast<uint32_t>(texture_start(uly));
  // The block has to be loaded from the frame image before the rectangle is drawn, because the
  // rectangle lands on pixels of the same block.
  append(rdram, {
                    {0xFD10013F, frame_image},
                    {0xF5101000, 0x07014050},
                    {0xE6000000, 0},
                    {0xF4000000 | tile_pair(4 * x, 4 * y), 0x07000000 | tile_pair(far_x, far_y)},
                    {0xE7000000, 0},
                    {0xF5101000, 0x00014050},
                    {0xF2000000 | tile_pair(4 * x, 4 * y), tile_pair(far_x, far_y)},
                    {0xFCFFFFFF, 0xFFFCFE7F},
                    {0xE4000000 | tile_pair(xh, yh), tile_pair(xl, yl)},
                    {0xE1000000, s << 16 | (t & 0xFFFF)},
                    {0xF1000000, 0x02BC02BC},
                });
}

}  // namespace mac_01_drawing

// Projects the centre of model 47 to the screen, draws that model's display list into the depth
// buffer, and then redraws the frame around the point enlarged. It appends nothing when the
// projected depth is zero or less.
void mac_01_draw_magnified_view(guest::Rdram rdram) {
  using namespace mac_01_drawing;
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  const Model model = model_by_id(rdram, kLensModel);
  float X, Y, Z, W;
  {
    guest::Frame frame(rdram);
    const guest::addr_t out = frame.bytes(16);
    call::transform_point_homogeneous(rdram, camera.projection(), model.center().x(), model.center().y(),
                                      model.center().z(), 1.0f, out, out + 4, out + 8, out + 12);
    // The results are copied out while the guest frame that holds them is still open.
    X = guest::load<float>(rdram, out);
    Y = guest::load<float>(rdram, out + 4);
    Z = guest::load<float>(rdram, out + 8);
    W = guest::load<float>(rdram, out + 12);
  }
  const float q = 1.0f / W;
  // Maps the divided Z from -1..1 to 0..1, so a value of -1 or below leads to the early return.
  const auto depth = static_cast<float>((static_cast<double>(Z * q) + 1.0) * 0.5);
  if (depth <= 0.0f)
    return;
  const auto vw = static_cast<float>(camera.screen_width().get());
  const auto vh = static_cast<float>(camera.screen_height().get());
  // X * q from -1 to 1 covers 0 to the view width, so 0 in a 320-wide view gives 160. Y is negated
  // because it grows upwards in projected space and downwards on the screen.
  float sx = (vw * X * q + vw) * 0.5f;
  float sy = (vh * (-q * Y) + vh) * 0.5f;
  sx = sx < 0.0f ? 0.0f : sx;
  sy = sy < 0.0f ? 0.0f : sy;
  if (sx >= vw - 4.0f)
    sx = vw - 5.0f;
  if (sy >= vh - 4.0f)
    sy = vh - 5.0f;
  // The view's own offset is added after the limits, which are relative to the view.
  sx += static_cast<float>(camera.screen_x().get());
  sy += static_cast<float>(camera.screen_y().get());
  const int32_t ulx = guest::trunc_w(sx - 8.0f), uly = guest::trunc_w(sy - 8.0f);

  const uint32_t depth_image = call::osVirtualToPhysical_recomp(rdram, data::depth_buffer(rdram));
  const uint32_t frame_image = call::osVirtualToPhysical_recomp(rdram, data::drawn_frame_buffer(rdram));
  // The target image is first the depth buffer, where the model's list is drawn, and then the
  // frame again. The switch back must come before anything meant for the visible frame.
  append(rdram, {
                    {0xE3000A01, 0},
                    {0xE200001C, 0x0F0A4010},
                    {0xFF10013F, depth_image},
                    {0xFCFFFFFF, 0xFFFDFEFF},
                    {0xFA000000, 0xF8F0F000},
                    {0xE7000000, 0},
                    {0xDE000000, model.node().display_data().display_list()},
                    {0xE7000000, 0},
                    {0xFF10013F, frame_image},
                    {0xE2001D00, 4},
                    {0xEE000000, 0x7FDE0000},
                    {0xE200001C, 0x00552E10},
                    {0xE3001201, 0},
                    {0xE3000C00, 0},
                    {0xD7000002, 0xFFFFFFFF},
                    {0xE3001001, 0},
                    {0xE3000D01, 0},
                    {0xE3000F00, 0},
                    {0xE7000000, 0},
                });
  // The corner may lie from 0 to 279 across and 0 to 199 down; otherwise the block is left out,
  // but the state commands around it still go in. A corner below 8 passes with a rectangle that
  // begins before the frame, the case clipped_edge handles.
  if (ulx >= 0 && uly >= 0 && ulx + kLensReach < kScreenWidth && uly + kLensReach < kScreenHeight) {
    draw_magnified_block(rdram, frame_image, ulx, uly);
  }
  append(rdram, {
                    {0xE7000000, 0},
                    {0xE2001D00, 0},
                    {0xE200001C, 0x005049D8},
                    {0xFCFFFFFF, 0xFFFE793C},
                    {0xE3000C00, 0x00080000},
                    {0xD7000000, 0xFFFFFFFF},
                });
}
GUEST_FUNCTION(kMac01Section, 0x80240628, mac_01_draw_magnified_view)

void mac_01_gfx_shift_vertices(guest::Rdram rdram) {
  using namespace mac_01_drawing;
  const int32_t shift = room_variable(rdram, kRoomVariable0) / 4;
  const VertexCopyView vertices = get_vertex_copy(rdram, 0);
  for (int32_t i = 0; i < vertices.count; ++i) {
    // Positions are read from the source and written to the copy, so the shift does not build up
    // from call to call.
    const ListVertex from = ListVertex(rdram, vertices.source).at(i);
    const int16_t x = from.x();
    if (x != kShiftedColumns[0] && x != kShiftedColumns[1])
      continue;
    const int16_t y = from.y();
    // Vertices at y = 0 move against the others: a variable of 40 gives a shift of 10, so 0
    // becomes -10 and 50 becomes 60.
    ListVertex(rdram, vertices.copy).at(i).y() = static_cast<int16_t>(y == 0 ? y - shift : y + shift);
  }
  gfx_append(rdram, gbi::call_list(call::model_vertex_copy_flip(rdram, 0)));
}
GUEST_FUNCTION(kMac01Section, 0x80244B98, mac_01_gfx_shift_vertices)

int32_t mac_01_DimModelTint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace mac_01_drawing;
  // The full level is set first, but the step below runs on the same call, which therefore ends at
  // 251.
  if (isInitialCall) {
    for (const int32_t id : kTintModels)
      call::model_set_tint_modes(rdram, model_by_id(rdram, id), -1, kDimTintMode);
    set_tint_level(rdram, kFullLevel);
    script.scratch(0) = kFullLevel;
  }
  int32_t level = static_cast<int32_t>(script.scratch(0)) - kTintStep;
  level = level < kDimLevel ? kDimLevel : level;
  script.scratch(0) = static_cast<uint32_t>(level);
  set_tint_level(rdram, level);
  return level == kDimLevel ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x802440FC, mac_01_DimModelTint)

int32_t mac_01_RestoreModelTint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace mac_01_drawing;
  // Starts from the level DimModelTint ends on. The tint mode set there has to stay on while this
  // fade runs, so it is removed only at the end.
  if (isInitialCall)
    script.scratch(0) = kDimLevel;
  int32_t level = static_cast<int32_t>(script.scratch(0)) + kTintStep;
  level = level > kFullLevel ? kFullLevel : level;
  script.scratch(0) = static_cast<uint32_t>(level);
  set_tint_level(rdram, level);
  if (level != kFullLevel)
    return kScriptBlocked;
  for (const int32_t id : kTintModels)
    call::model_set_tint_modes(rdram, model_by_id(rdram, id), -1, kNoTintMode);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x80244308, mac_01_RestoreModelTint)

int32_t mac_01_PlaceTurningNpc(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace mac_01_drawing;
  // Local words 0 and 1 hold the offset, 2 and 3 the pivot, and 7 the address of an NPC record.
  // The position comes back in words 4 and 5; the NPC is not moved here.
  const int32_t angle = -room_variable(rdram, kRoomVariable1);
  const int32_t flagged = room_variable(rdram, kRoomVariable0);
  const NpcRecord npc(rdram, static_cast<guest::addr_t>(script.localWords(7).get()));
  const EnemyRecord enemy = call::find_enemy_by_npc_id(rdram, kTurnEnemyNpc);
  const float theta = static_cast<float>(angle) / 180.0f * 3.141592f;
  const float s = call::sine_radians(rdram, theta), c = call::cosine_radians(rdram, theta);
  const auto x = static_cast<float>(script.localWords(0).get()), z = static_cast<float>(script.localWords(1).get());
  // Rotates the offset about the pivot: a room variable of 90 gives angle -90 and turns (50, 0)
  // into about (0, -50). The rotated offset is truncated toward zero before the pivot is added.
  script.localWords(4) = script.localWords(2) + guest::trunc_w(x * c - z * s);
  script.localWords(5) = script.localWords(3) + guest::trunc_w(x * s + z * c);
  if (angle == 0) {
    npc.animation() = kFacingAnimation;
    enemy.flags() &= ~kEnemyTurnedFlag;
  } else {
    npc.animation() = kTurnedAnimation;
    enemy.flags() |= kEnemyTurnedFlag;
  }
  // Also cleared at other angles, so the flag does not linger once the turn leaves -60.
  if (angle == kMirroredAngle)
    npc.flags() |= kNpcMirroredFlag;
  else
    npc.flags() &= ~kNpcMirroredFlag;
  // Comes last because it overrides the animation chosen by the angle; the enemy and mirror flags
  // keep what the angle gave them.
  if (flagged != 0)
    npc.animation() = kFlagAnimation;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMac01Section, 0x802449F8, mac_01_PlaceTurningNpc)

}  // namespace game
