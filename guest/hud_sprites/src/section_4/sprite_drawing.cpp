// Drawing an animated sprite: a player slot or an NPC instance, component by component,
// each placed around the sprite's origin (its track's base offset plus its animated
// position, the depth stretched by +-1.5 with the facing and turned by the heading), then
// drawn with its own rotation and scale through a cached quad or its image effect. Also
// the routines that set image effects on a sprite's components.

#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "data/hud_sprites.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "hud_sprites/imgfx.h"
#include "hud_sprites/sprite_shading.h"
#include "hud_sprites/sprites.h"
#include "system_library/matrix.h"

namespace game {

namespace {

constexpr float kDepthStretch = 1.5f;
constexpr uint32_t kImgFxSpriteFlags = 0x80000;

// A yaw in whole degrees brought into -360..360 once.
int32_t wrap_yaw(int32_t yaw) {
  // At most one turn is added or taken away: 450 becomes 90, -400 becomes -40, while 360 and -360
  // pass unchanged. The result is in range for inputs from -720 to 720.
  if (yaw >= 361)
    yaw -= 360;
  if (yaw < -360)
    yaw += 360;
  return yaw;
}

// Components facing away from the camera are layered the other way round.
float depth_for(int32_t yaw) {
  // Both ranges are the same half turn, written once for positive and once for negative yaws: 180
  // and -180 both give -1.5, 90 and 271 both give 1.5. Only yaws within one turn are recognised.
  const bool back = (yaw >= 91 && yaw <= 270) || (yaw >= -270 && yaw <= -91);
  return back ? -kDepthStretch : kDepthStretch;
}

float camera_yaw(guest::Rdram rdram) { return cameras(rdram, data::active_camera_index(rdram)).yaw(); }

void draw_components(guest::Rdram rdram, uint32_t flags, guest::addr_t components, guest::addr_t tracks,
                     guest::addr_t rasters, guest::addr_t palettes, float depth, guest::addr_t matrix) {
  for (guest::addr_t c = components;; c += 4) {
    const uint32_t component = guest::load<uint32_t>(rdram, c);
    if (component == kSpriteListEnd)
      return;
    const uint32_t track = guest::load<uint32_t>(rdram, tracks);
    call::sprite_draw_component(rdram, flags, SpriteAnimComponent(rdram, component), track, rasters, palettes, depth,
                                matrix);
    // The pointer stays on the end marker once it gets there, so surplus components all receive
    // the marker and are drawn with a base offset of zero.
    if (track != kSpriteListEnd)
      tracks += 4;
  }
}

// The opacity of a render call: a2's low byte with bit 31, else opaque; nullopt-like -1
// when bit 31 asks for opacity 0.
int32_t render_alpha(uint32_t arg, int32_t alpha) {
  if ((arg & kSpriteTranslucent) == 0)
    return 255;
  // -1 lies outside the 0..255 of a real opacity, so callers can test for a negative value before
  // they put the result in the low byte of the draw flags.
  return alpha == 0 ? -1 : (alpha & 0xFF);
}

// Applies the effect to the selected components of a list and marks them.
void apply_imgfx(guest::Rdram rdram, guest::addr_t components, int32_t n, int32_t type, int32_t p1, int32_t p2,
                 int32_t p3, int32_t p4, int32_t flags) {
  if (components == 0)
    return;
  for (int32_t j = 0;; ++j) {
    const uint32_t address = guest::load<uint32_t>(rdram, components + 4 * static_cast<uint32_t>(j));
    if (address == kSpriteListEnd)
      return;
    // -1 selects the whole list. An index past the last component matches nothing, and the walk
    // ends at the marker.
    if (n != -1 && j != n)
      continue;
    const SpriteAnimComponent c(rdram, address);
    // The low byte of the effect word is the image effect's index; the bits above it are state
    // flags and must not reach the call.
    call::imgfx_update(rdram, c.effect() & 0xFF, type, p1, p2, p3, p4, static_cast<uint32_t>(flags));
    // Both cases keep the index. After a type other than 0 the word is at least
    // kSpriteEffectApplied, the comparison by which sprite_draw_raster leaves the cached quad for
    // the image effect.
    c.effect() = type == 0 ? (c.effect() & ~kSpriteEffectRunning) : (c.effect() | kSpriteEffectApplied);
  }
}

}  // namespace

// Draws what player_sprite_animate last recorded in the slot: the recorded id gives the sprite,
// the animation and the back view, and the components hold the current pose. The result is 0 for a
// refused slot or sprite and for opacity 0.
int32_t player_sprite_render(guest::Rdram rdram, uint32_t arg, int32_t yaw, int32_t alpha, guest::addr_t palettes,
                             guest::addr_t matrix) {
  const int32_t n = static_cast<int32_t>(arg & 0xFF);
  if (n >= kPlayerSpriteSlots)
    return 0;
  const PlayerSpriteSlot slot = player_sprite_slots(rdram, n);
  const int32_t id = slot.animation();
  if (id == -1)
    return 0;
  // The id holds the sprite number plus one, so a zero byte becomes -1 and is refused. For example
  // 0x00030005 is sprite 2 with animation 5.
  const int32_t sprite = (id >> 16 & 0xFF) - 1;
  if (sprite < 0 || sprite >= kPlayerSpriteIds)
    return 0;
  // Shared with sprite_draw_component, which passes it to the raster cache along with the raster
  // number.
  data::current_player_sprite(rdram) = sprite;
  const SpriteData data(rdram, data::player_sprite_table(rdram, sprite));
  if (data.is_null())
    return 0;
  guest::addr_t rasters = data.rasters();
  const guest::addr_t tracks = data.animation(id & 0xFF);
  guest::addr_t palette_list = data.palettes();
  // The back view draws the next sprite's rasters with this one's animation; without
  // that sprite loaded the front rasters stay.
  if ((static_cast<uint32_t>(id) & kSpriteBackView) != 0 && (sprite == 0 || sprite == 5 || sprite == 9)) {
    if (const SpriteData back(rdram, data::player_sprite_table(rdram, sprite + 1)); !back.is_null()) {
      rasters = back.rasters();
      // This has to change together with the raster list. Otherwise the cache would be asked for
      // the front sprite's images while the records come from the back one.
      data::current_player_sprite(rdram) = sprite + 1;
    }
  }
  // The camera's yaw is subtracted here, whereas npc_sprite_render adds it: a yaw of 10 under a
  // camera at 90 gives -80.
  if ((arg & kSpriteYawIsRelative) == 0)
    yaw = wrap_yaw(yaw + guest::trunc_w(-camera_yaw(rdram)));
  float depth = depth_for(yaw);
  if ((arg & kSpriteReverseDepth) != 0)
    depth = -depth;
  // Set after the conversion above, so a player's components are turned by the camera-relative
  // yaw. sprite_draw_component reads these three values for every component.
  data::sprite_rotation(rdram, 0) = 0;
  data::sprite_rotation(rdram, 1) = yaw;
  data::sprite_rotation(rdram, 2) = 0;
  const int32_t opacity = render_alpha(arg, alpha);
  if (opacity < 0)
    return 0;
  // The caller's list is indexed by the same palette numbers as the sprite's own, so it needs an
  // entry for each number the components use.
  if ((arg & kSpriteOwnPalettes) != 0)
    palette_list = palettes;
  // Without components nothing is drawn, yet the result is 1; npc_sprite_render returns 0 in that
  // case.
  if (slot.components() == 0)
    return 1;
  // The opacity travels in the low byte of the flags, and kSpritePlayerRasters makes each
  // component fetch its image from the raster cache.
  draw_components(rdram, static_cast<uint32_t>(opacity) | kSpritePlayerRasters, slot.components(), tracks, rasters,
                  palette_list, depth, matrix);
  return 1;
}
GUEST_FUNCTION(guest::kSection4, 0x802DDC40, player_sprite_render)

int32_t npc_sprite_render(guest::Rdram rdram, uint32_t arg, int32_t yaw, int32_t alpha, guest::addr_t palettes,
                          guest::addr_t matrix) {
  const int32_t n = static_cast<int32_t>(arg & 0xFF);
  if (n >= kNpcSpriteInstances)
    return 0;
  const NpcSpriteInstance instance = npc_sprite_instances(rdram, n);
  const SpriteData data(rdram, instance.data());
  // Covers an instance that has not been animated since npc_sprite_instantiate set its animation
  // to -1, as well as one without data or components.
  if (instance.animation() == -1 || data.is_null() || instance.components() == 0)
    return 0;
  const guest::addr_t tracks = data.animation(instance.animation() & 0xFF);
  data::sprite_rotation(rdram, 0) = 0;
  // Stored before the camera's yaw is added, so an NPC's components turn by the yaw as passed. The
  // sum computed below only decides the sign of the depth; moving this after it would change the
  // drawn rotation.
  data::sprite_rotation(rdram, 1) = yaw;
  data::sprite_rotation(rdram, 2) = 0;
  if ((arg & kSpriteYawIsRelative) == 0)
    yaw = wrap_yaw(guest::trunc_w(static_cast<float>(yaw) + camera_yaw(rdram)));
  const float depth = depth_for(yaw);
  const int32_t opacity = render_alpha(arg, alpha);
  if (opacity < 0)
    return 0;
  const guest::addr_t palette_list = (arg & kSpriteOwnPalettes) != 0 ? palettes : data.palettes().get();
  // No kSpritePlayerRasters here: the image addresses already in the raster records are used as
  // they are.
  draw_components(rdram, static_cast<uint32_t>(opacity), instance.components(), tracks, data.rasters(), palette_list,
                  depth, matrix);
  return 1;
}
GUEST_FUNCTION(guest::kSection4, 0x802DE3D8, npc_sprite_render)

void sprite_draw_component(guest::Rdram rdram, uint32_t flags, SpriteAnimComponent c, guest::addr_t track,
                           guest::addr_t rasters, guest::addr_t palettes, float depth, guest::addr_t matrix) {
  // A raster of -1 means the track has not chosen an image, and would index before the start of
  // the raster list.
  if (c.active() == 0 || c.raster() == -1)
    return;
  const SpriteAnimTrack t(rdram, track);
  // The view above is made even from the end marker, so its fields may be read only when there is
  // a track.
  const bool has_track = track != kSpriteListEnd;
  const float base[3] = {has_track ? static_cast<float>(t.base_x()) : 0.0f,
                         has_track ? static_cast<float>(t.base_y()) : 0.0f,
                         has_track ? static_cast<float>(t.base_z()) : 0.0f};
  guest::Frame frame(rdram);
  // The rotated point is returned through guest addresses, so it needs room in guest memory and
  // not in local variables.
  const Vec3f at = frame.alloc<Vec3f>();
  const int32_t rx = data::sprite_rotation(rdram, 0), ry = data::sprite_rotation(rdram, 1),
                rz = data::sprite_rotation(rdram, 2);
  // The depth factor applies to base and animated z together, before the turn: a base of 2 and a
  // position of 4 at -1.5 give -9.
  call::sprite_rotate_point(rdram, rx, ry, rz, base[0] + c.position(0), base[1] + c.position(1),
                            (base[2] + c.position(2)) * depth, at.x().address(), at.y().address(), at.z().address());
  const SpriteRaster raster(rdram, guest::load<uint32_t>(rdram, rasters + 4 * static_cast<uint32_t>(c.raster())));
  // The record's image address is rewritten at each draw, and must be set before
  // sprite_draw_raster reads it.
  if ((flags & kSpritePlayerRasters) != 0)
    raster.image() = player_raster_cache_get(rdram, c.raster() & 0xFFF, data::current_player_sprite(rdram));
  // Where a track left the palette at -1, sprite_component_finish_update has already put in a real
  // number, so this index points into the list.
  const uint32_t palette = guest::load<uint32_t>(rdram, palettes + 4 * static_cast<uint32_t>(c.palette()));
  // The effect word goes to sprite_draw_raster through this shared variable and is copied back
  // after the call, since drawing may clear its running flag.
  data::sprite_draw_effect(rdram) = c.effect();
  // The raster turns by its own rotation plus the sprite's, while its position above was turned by
  // the sprite's alone.
  call::sprite_draw_raster(rdram, raster, at.x(), at.y(), at.z(), static_cast<float>(c.rotation(0) + rx),
                           static_cast<float>(c.rotation(1) + ry), static_cast<float>(c.rotation(2) + rz), c.scale(0),
                           c.scale(1), c.scale(2), flags, palette, matrix);
  c.effect() = data::sprite_draw_effect(rdram);
}
GUEST_FUNCTION(guest::kSection4, 0x802DCEDC, sprite_draw_component)

// Pushes the matrix scale x rotation x (about x, then z, then y) x translation x parent,
// calls the set-up list of the shading and opacity, draws the raster flat through a
// cached quad or through its image effect, and pops the matrix.
void sprite_draw_raster(guest::Rdram rdram, SpriteRaster raster, float x, float y, float z, float rotation_x,
                        float rotation_y, float rotation_z, float scale_x, float scale_y, float scale_z, uint32_t flags,
                        guest::addr_t palette, guest::addr_t matrix) {
  guest::Frame frame(rdram);
  const FloatMatrix w = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  call::mtx_f_translate(rdram, step, x, y, z);
  // The matrix is built from the outside in: each later step is multiplied on the left, so it acts
  // on the vertices before those already in w.
  call::mtx_f_multiply(rdram, step, FloatMatrix(rdram, matrix), w);
  // Listed as y, z, x so that vertices are turned about x, then z, then y, the order
  // sprite_rotate_point uses for positions.
  const struct {
    float angle, x, y, z;
  } rotations[] = {{rotation_y, 0, 1, 0}, {rotation_z, 0, 0, 1}, {rotation_x, 1, 0, 0}};
  for (const auto& r : rotations) {
    if (r.angle == 0.0f)
      continue;
    call::mtx_f_rotate_axis(rdram, step, r.angle, r.x, r.y, r.z);
    call::mtx_f_multiply(rdram, step, w, w);
  }
  if (scale_x != 1.0f || scale_y != 1.0f || scale_z != 1.0f) {
    call::mtx_f_scale(rdram, step, scale_x, scale_y, scale_z);
    call::mtx_f_multiply(rdram, step, w, w);
  }
  const guest::addr_t fixed = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, w, FixedMatrix(rdram, fixed));
  // The parent is already part of w, so the matrix is loaded and not multiplied with the current
  // one. The display list holds just an address, hence the separate slot for the fixed-point copy.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, gfx_physical(fixed)));

  const int32_t alpha = static_cast<int32_t>(flags & 0xFF);
  // On the shaded path the opacity only picks the list; the primitive colour is set on the
  // unshaded translucent path alone.
  if ((shading_profile_current(rdram).flags() & ShadingProfile::kShaded) != 0) {
    gfx_append(rdram,
               gbi::call_list(alpha == 255 ? data::kSpriteSetupShadedOpaque : data::kSpriteSetupShadedTranslucent));
  } else if (alpha == 255) {
    gfx_append(rdram, gbi::call_list(data::kSpriteSetupOpaque));
  } else {
    gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(alpha)));
    gfx_append(rdram, gbi::call_list(data::kSpriteSetupTranslucent));
  }

  guest::addr_t quad = 0;
  // Words below this bound have had no effect applied and try a cached quad. For the others quad
  // stays 0, which selects the image effect below.
  if (data::sprite_draw_effect(rdram) < kSpriteEffectApplied) {
    // The record keeps the hint in one byte but the lookup takes the address of a 32-bit value, so
    // it goes through a scratch copy. What the lookup leaves there is stored for the raster's next
    // draw.
    const guest::Field<int32_t> hint(rdram, frame.bytes(4));
    hint = raster.quad_hint();
    quad = call::sprite_quad_for_size(rdram, hint.address(), raster.width(), raster.height());
    raster.quad_hint() = static_cast<int8_t>(hint.get());
  }
  // A size for which the lookup gives no quad also ends up in the image effect branch, even with
  // no effect applied.
  if (quad != 0) {
    call::sprite_draw_raster_flat(rdram, quad, raster.image(), palette, raster.width(), raster.height(), rotation_y,
                                  w.address(), alpha);
  } else {
    const ImgFxRasterDesc desc = frame.alloc<ImgFxRasterDesc>();
    desc.raster() = raster.image();
    desc.palette() = palette;
    desc.width() = raster.width();
    desc.height() = raster.height();
    // Half the width to the left centres the image on the origin: a raster 32 wide and 48 high
    // gets x -16 and y 48.
    desc.x() = static_cast<int16_t>(-(raster.width() >> 1));
    desc.y() = raster.height();
    desc.alpha() = static_cast<uint8_t>(alpha);
    // A result of 1 clears the running flag in the shared word, and sprite_draw_component then
    // carries that back to the component.
    if (call::imgfx_render_image(rdram, data::sprite_draw_effect(rdram) & 0xFF, desc, kImgFxSpriteFlags, w.address()) ==
        1)
      data::sprite_draw_effect(rdram) &= ~kSpriteEffectRunning;
  }
  // Both branches come through here, so each matrix pushed above is taken off again before the
  // next component is drawn.
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(guest::kSection4, 0x802DC8F4, sprite_draw_raster)

// Writes (x, y, z) x Rx x Rz x Ry; the point itself when all angles are 0.
void sprite_rotate_point(guest::Rdram rdram, int32_t rotation_x, int32_t rotation_y, int32_t rotation_z, float x,
                         float y, float z, guest::addr_t out_x, guest::addr_t out_y, guest::addr_t out_z) {
  if (rotation_x == 0 && rotation_y == 0 && rotation_z == 0) {
    guest::store<float>(rdram, out_x, x);
    guest::store<float>(rdram, out_y, y);
    guest::store<float>(rdram, out_z, z);
    return;
  }
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), r = frame.alloc<FloatMatrix>();
  call::mtx_f_rotate_axis(rdram, m, static_cast<float>(rotation_x), 1.0f, 0.0f, 0.0f);
  call::mtx_f_rotate_axis(rdram, r, static_cast<float>(rotation_z), 0.0f, 0.0f, 1.0f);
  // Built from the inside out, with each new rotation on the right, which gives the same product
  // as the left-hand multiplications in sprite_draw_raster.
  call::mtx_f_multiply(rdram, m, r, m);
  call::mtx_f_rotate_axis(rdram, r, static_cast<float>(rotation_y), 0.0f, 1.0f, 0.0f);
  call::mtx_f_multiply(rdram, m, r, m);
  const guest::addr_t out[3] = {out_x, out_y, out_z};
  // The point is a row vector: output j sums column j of the matrix, and no translation is added.
  for (int j = 0; j < 3; ++j)
    guest::store<float>(rdram, out[j], x * m.m(0, j) + y * m.m(1, j) + z * m.m(2, j));
}
GUEST_FUNCTION(guest::kSection4, 0x802DCD00, sprite_rotate_point)

void player_sprite_apply_imgfx(guest::Rdram rdram, int32_t slot, int32_t component, int32_t type, int32_t p1,
                               int32_t p2, int32_t p3, int32_t p4, int32_t flags) {
  if (slot < 0 || slot >= kPlayerSpriteSlots)
    return;
  apply_imgfx(rdram, player_sprite_slots(rdram, slot).components(), component, type, p1, p2, p3, p4, flags);
}
GUEST_FUNCTION(guest::kSection4, 0x802DDEE4, player_sprite_apply_imgfx)

void player_sprite_apply_imgfx_simple(guest::Rdram rdram, int32_t, int32_t type, int32_t p1, int32_t p2, int32_t p3,
                                      int32_t p4, int32_t flags) {
  // Works on slot 0 and all its components, whatever the unnamed second argument holds.
  call::player_sprite_apply_imgfx(rdram, 0, -1, type, p1, p2, p3, p4, flags);
}
GUEST_FUNCTION(guest::kSection4, 0x802DDFF8, player_sprite_apply_imgfx_simple)

void npc_sprite_apply_imgfx(guest::Rdram rdram, int32_t instance, int32_t component, int32_t type, int32_t p1,
                            int32_t p2, int32_t p3, int32_t p4, int32_t flags) {
  if (instance < 0 || instance >= kNpcSpriteInstances)
    return;
  apply_imgfx(rdram, npc_sprite_instances(rdram, instance).components(), component, type, p1, p2, p3, p4, flags);
}
GUEST_FUNCTION(guest::kSection4, 0x802DE780, npc_sprite_apply_imgfx)

void npc_sprite_apply_imgfx_simple(guest::Rdram rdram, int32_t instance, int32_t type, int32_t p1, int32_t p2,
                                   int32_t p3, int32_t p4, int32_t flags) {
  // -1 as the component selects the whole list of the instance.
  call::npc_sprite_apply_imgfx(rdram, instance, -1, type, p1, p2, p3, p4, flags);
}
GUEST_FUNCTION(guest::kSection4, 0x802DE894, npc_sprite_apply_imgfx_simple)

int32_t npc_sprite_component_imgfx_index(guest::Rdram rdram, int32_t instance, int32_t n) {
  const guest::addr_t list = npc_sprite_instances(rdram, instance).components();
  if (list == 0)
    return -1;
  // The flags above the low byte are masked off, leaving an index of 0..255 that cannot be
  // confused with the -1 for a missing list. The entry is read as a component address, so n must
  // come before the end marker.
  return static_cast<int32_t>(
      SpriteAnimComponent(rdram, guest::load<uint32_t>(rdram, list + 4 * static_cast<uint32_t>(n))).effect() & 0xFF);
}

}  // namespace game
