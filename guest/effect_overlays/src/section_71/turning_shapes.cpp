// Effect 0x32, the turning shapes: the entry, update, render and draw of its overlay.

#include "effect_overlays/turning_shapes.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// The update lowers the life before testing it, so an instance that starts at 60 lives through 60
// updates and is destroyed on the 61st. The fade starts on the eighth update, when the age becomes
// 8.
constexpr int32_t kTurningShapesLife = 60, kFadeAge = 8;
constexpr int32_t kKindZeroParts = 5, kOtherParts = 2;  // the header and four shapes, or one
constexpr int32_t kShapeStagger = 4;
constexpr float kShapeYawStep = 30.0f;
// The start scroll serves as both the first offset and the first speed of each tile.
constexpr float kShapeStartWidth = 0.5f, kShapeStartHeight = 10.0f, kShapeStartScroll = 32.0f;
constexpr float kTile0Stop = 128.0f;
constexpr uint16_t kTileExtent = 124;  // the t extent of both tiles, in quarter texels
constexpr uint16_t kTile0Width = 252, kTile1Width = 124;
constexpr uint32_t kTurningShapeList = 0x09000540;
constexpr uint8_t kShapesPrim[3] = {0, 255, 122}, kShapesEnv[3] = {240, 255, 250};

// Part 0 is the header, with the life, kind, position, colours and alpha of the group; parts from
// 1 up are the shapes. Both use the same record type.
Effect32Data shapes_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect32Data>(rdram, effect, i);
}

// The sum is made in double and rounded to float once, so a step read as a double keeps its
// precision until then.
float grown(float v, double step) { return static_cast<float>(static_cast<double>(v) + step); }

// Only t moves: s runs from 0 to the width. The fraction of t is dropped, so t = 64.5 gives a tile
// from 64 to 188.
gbi::Command shape_tile(uint8_t tile, uint16_t width, float t) {
  const auto top = static_cast<uint32_t>(guest::trunc_w(t));
  return gbi::set_tile_size({tile, 0, tile_field(top), width, tile_field(top + kTileExtent)});
}

// Packs red into the top byte, then green, then blue, and leaves the low byte 0 for an alpha. The
// starting primitive bytes 0, 255, 122 give 0x00FF7A00.
uint32_t shapes_rgb(const Effect32Data& h, bool environment) {
  uint32_t word = 0;
  for (uint32_t k = 0; k < 3; ++k)
    word |= uint32_t{(environment ? h.env_rgb(k) : h.prim_rgb(k)).get()} << (24 - 8 * k);
  return word;
}

// The group's colours, then both cull bits cleared and `cull` set, then the sub-list.
void draw_pass(guest::Rdram rdram, const Effect32Data& h, uint32_t cull, guest::addr_t sub_list) {
  // The mask keeps the alpha within the low byte, so it can't spill into the colour above it.
  gfx_append(rdram, gbi::set_prim_color(shapes_rgb(h, false) | (static_cast<uint32_t>(h.alpha()) & 0xFF)));
  gfx_append(rdram, gbi::set_env_color(shapes_rgb(h, true)));
  // The pass before this one left its own cull bit set. Without the clear, the second pass would
  // cull both faces and draw nothing.
  gfx_append(rdram, gbi::clear_geometry_mode(gbi::kGeometryCullFront | gbi::kGeometryCullBack));
  gfx_append(rdram, gbi::set_geometry_mode(cull));
  gfx_append(rdram, gbi::call_list(sub_list));
}

}  // namespace

EffectObject effect_32_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float roll) {
  // Kind 0 alone gets four shapes; any other value, negative ones included, gets one.
  const int32_t parts = kind != 0 ? kOtherParts : kKindZeroParts;
  const EffectObject effect =
      spawn_effect(rdram, kTurningShapesEffectId,
                   {call::effect_32_init.address, call::effect_32_update.address, call::effect_32_render.address});
  // The shapes' positions, scales and tile fields are not filled in here. The update sets them
  // when a shape's start counter reaches 0.
  const Effect32Data h = alloc_effect_parts<Effect32Data>(rdram, effect, parts, EffectBlock::kCleared);
  h.life() = kTurningShapesLife;
  h.age() = 0;
  h.kind() = static_cast<uint16_t>(kind);
  h.x() = x;
  h.y() = y;
  h.z() = z;
  h.alpha() = 255;
  for (uint32_t k = 0; k < 3; ++k) {
    h.prim_rgb(k) = kShapesPrim[k];
    h.env_rgb(k) = kShapesEnv[k];
  }
  for (int32_t i = 1; i < parts; ++i) {
    const Effect32Data s = shapes_part(rdram, effect, i);
    // The counters start at -1, -5, -9 and -13. As the update adds 1 before it looks, the shapes
    // start on updates 1, 5, 9 and 13.
    s.start_counter() = -1 - kShapeStagger * (i - 1);
    s.roll() = roll;
    // The four shapes are turned to 30, 60, 90 and 120, while the roll is the same for all of
    // them.
    s.yaw() = kShapeYawStep * static_cast<float>(i);
  }
  return effect;
}
GUEST_FUNCTION(kTurningShapesSection, 0xE0064000, effect_32_main)

void effect_32_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kTurningShapesSection, 0xE006419C, effect_32_init)

void effect_32_update(guest::Rdram rdram, EffectObject effect) {
  const Effect32Data h = shapes_part(rdram, effect, 0);
  const int32_t age = h.age() + 1, life = h.life() - 1;
  h.age() = age;
  h.life() = life;
  // The return matters: the parts belong to the instance and must not be touched after it is
  // destroyed.
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // The factor is applied to the stored alpha and the result truncated, so the fade compounds from
  // update to update instead of falling in even steps.
  if (age >= kFadeAge)
    h.alpha() = guest::trunc_w(static_cast<double>(h.alpha()) * data::turning_shapes_fade(rdram));
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect32Data s = shapes_part(rdram, effect, i);
    const int32_t counter = s.start_counter() + 1;
    s.start_counter() = counter;
    // A shape still waiting keeps its fields untouched, and the draw skips it by the same sign
    // test.
    if (counter < 0)
      continue;
    // The counter goes on rising past 0, so this set-up runs once per shape. Control then falls
    // through to the step below, so a shape is never drawn with its bare start values: its tiles
    // already stand at 32 + 32 = 64.
    if (counter == 0) {
      s.x() = 0.0f;
      s.y() = 0.0f;
      s.z() = 0.0f;
      s.scale_x() = kShapeStartWidth;
      s.scale_y() = kShapeStartHeight;
      s.scale_z() = kShapeStartWidth;
      s.tile0_t() = kShapeStartScroll;
      s.tile0_speed() = kShapeStartScroll;
      s.tile1_t() = kShapeStartScroll;
      s.tile1_speed() = kShapeStartScroll;
    }
    // The same number is used in two ways: as a fixed amount added to x and z, and as the fraction
    // of the remaining distance that y covers.
    const double growth = data::turning_shapes_growth(rdram);
    // The offset moves before the speed is slowed, so the first step is the full 32. Tile 1's
    // speed is not slowed, and it moves 32 on each update.
    s.tile0_t() = s.tile0_t() + s.tile0_speed();
    s.scale_x() = grown(s.scale_x(), growth);
    s.scale_z() = grown(s.scale_z(), growth);
    s.tile1_t() = s.tile1_t() + s.tile1_speed();
    s.tile0_speed() =
        static_cast<float>(static_cast<double>(s.tile0_speed()) * data::turning_shapes_tile_slowing(rdram));
    // The height closes in on its target by a share of what is left, so its steps depend on the
    // current height, unlike those of the width.
    s.scale_y() = grown(s.scale_y(), (data::turning_shapes_height(rdram) - static_cast<double>(s.scale_y())) * growth);
    // Tile 0 is held at 128 once it passes it; tile 1 has no such stop.
    if (s.tile0_t() > kTile0Stop)
      s.tile0_t() = kTile0Stop;
  }
}
GUEST_FUNCTION(kTurningShapesSection, 0xE00641A4, effect_32_update)

// Queued as it comes: no sub-list of the executor's.
DrawQueueEntry effect_32_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_32_appendGfx.address, false});
}
GUEST_FUNCTION(kTurningShapesSection, 0xE00643DC, effect_32_render)

void effect_32_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect32Data h = shapes_part(rdram, effect, 0);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::turning_shapes_setup_lists, h.kind())));

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  // The negated camera yaw turns the whole group with the camera about the vertical axis. The
  // shapes' own turns are added to this.
  fxlib::mtx_position(rdram, m.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, 1.0f, h.x(), h.y(), h.z());
  // This matrix stays in force for both passes; the last pop of the function is its pair.
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));

  // The shapes go into a sub-list that the main stream branches past and both passes call.
  const guest::addr_t branch = data::display_list_head(rdram);
  // Leaves room for one 8-byte command. It can't be written yet, because the address to branch to
  // is known only when the sub-list is complete.
  data::display_list_head(rdram) = branch + 8;
  const guest::addr_t sub_list = data::display_list_head(rdram);
  const double d = data::turning_shapes_draw_scale(rdram);
  const auto scaled = [d](float v) { return static_cast<float>(static_cast<double>(v) * d); };
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect32Data s = shapes_part(rdram, effect, i);
    if (s.start_counter() < 0)
      continue;
    // Each step below is multiplied in front of m, so a vertex meets them in reverse order: yaw,
    // scale, roll, then the move. Changing the order would, for example, stretch the shape along
    // other axes.
    fxlib::mtx_translate(rdram, m.address(), s.x(), s.y(), s.z());
    fxlib::mtx_rotate(rdram, step.address(), s.roll(), 0.0f, 0.0f, 1.0f);
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    fxlib::mtx_scale(rdram, step.address(), scaled(s.scale_x()), scaled(s.scale_y()), scaled(s.scale_z()));
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    fxlib::mtx_rotate(rdram, step.address(), s.yaw(), 0.0f, 1.0f, 0.0f);
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    // m is rebuilt for the next shape, so the commands refer to the converted copy in the slot and
    // not to m.
    const guest::addr_t slot = fix_into_next_slot(rdram, m);
    gfx_append(rdram, shape_tile(0, kTile0Width, s.tile0_t()));
    gfx_append(rdram, shape_tile(1, kTile1Width, s.tile1_t()));
    gfx_append(rdram, gbi::matrix(0, slot));
    gfx_append(rdram, gbi::call_list(kTurningShapeList));
    // Takes off this shape's matrix, so the next one again builds on the group's.
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // Ends the sub-list so that each call returns. If no shape has started, the list holds this
  // command alone and both passes draw nothing.
  gfx_append(rdram, gbi::end_list());
  // Fills the gap left above with a jump to the current head, just past the sub-list, where the
  // main stream goes on with the two passes.
  gfx_store(rdram, branch, gbi::branch_list(data::display_list_head(rdram)));

  // With front faces culled, the far sides are drawn first; the second pass then lays the near
  // sides over them.
  draw_pass(rdram, h, gbi::kGeometryCullFront, sub_list);
  draw_pass(rdram, h, gbi::kGeometryCullBack, sub_list);
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kTurningShapesSection, 0xE0064414, effect_32_appendGfx)

}  // namespace game
