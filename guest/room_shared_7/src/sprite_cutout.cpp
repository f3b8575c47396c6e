// The sprite cut-out, one shared source of the three rooms that carry it: its script
// functions and the draw of its world render hook.

#include "room_shared_7/sprite_cutout.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "hud_sprites/imgfx.h"
#include "hud_sprites/sprites.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace sprite_cutout {

// The shared variable that holds the record's address.
constexpr int32_t kCutoutVariable = ScriptArgWord::variable(VarSpace::ContextWords, 10).word;
constexpr float kFirstScale = 0.71428573f;  // the float nearest 5/7
constexpr uint32_t kNoUpdate = 0;           // the hook's update: the hook module's do-nothing routine
constexpr uint32_t kRenderFlags = 0;        // depth-buffered, filtered as the set-up says
constexpr uint8_t kOpaque = 255;

// A textured, depth-buffered, smooth-shaded picture with bilinear filtering and
// perspective correction, without dither, detail, level of detail or chroma key.
constexpr uint32_t kClearedGeometry = gbi::kGeometryShade | gbi::kGeometryCullFront | gbi::kGeometryCullBack |
                                      gbi::kGeometryFog | gbi::kGeometryLighting | gbi::kGeometryTextureGen |
                                      gbi::kGeometryTextureGenLinear | gbi::kGeometryLod | gbi::kGeometryShadingSmooth;
constexpr uint32_t kDitherOff = 3, kConvertFilterOnly = 6;
constexpr gbi::Command kSetUp[] = {
    gbi::pipe_sync(),
    gbi::set_cycle_type(gbi::CycleType::OneCycle),
    gbi::clear_geometry_mode(kClearedGeometry),
    gbi::set_geometry_mode(gbi::kGeometryZBuffer | gbi::kGeometryShade | gbi::kGeometryShadingSmooth),
    gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}),
    gbi::set_other_mode_h(gbi::kTextureLod, 0),
    gbi::set_texture_perspective(true),
    gbi::set_texture_filter(gbi::TextureFilter::Bilinear),
    gbi::set_other_mode_h(gbi::kColorDither, gbi::kColorDither.value(kDitherOff)),
    gbi::set_other_mode_h(gbi::kTextureDetail, 0),
    gbi::set_other_mode_h(gbi::kTextureConvert, gbi::kTextureConvert.value(kConvertFilterOnly)),
    gbi::set_other_mode_h(gbi::kCombineKey, 0),
    gbi::set_other_mode_l(gbi::kAlphaCompare, 0),
};

// The record the shared variable names, read without a script.
SpriteCutout current(guest::Rdram rdram) {
  return SpriteCutout(
      rdram, static_cast<guest::addr_t>(call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), kCutoutVariable)));
}

// The whole number v truncated toward zero, as a float.
float whole(float v) { return static_cast<float>(guest::trunc_w(v)); }

// One of the record's vectors from three floats, each a whole number. Without a cut-out
// nothing is written.
int32_t set_vector(guest::Rdram rdram, ScriptInstance script, Vec3f (SpriteCutout::*vector)() const) {
  ScriptArgs args(script);
  const float x = args.next_float(), y = args.next_float(), z = args.next_float();
  const SpriteCutout cutout = current(rdram);
  if (!cutout.is_null())
    (cutout.*vector)().set(whole(x), whole(y), whole(z));
  return kScriptDoneGoOn;
}

// work := rotation by `angle` about the axis; model := work x model.
void turn(guest::Rdram rdram, FloatMatrix work, FloatMatrix model, float angle, float x, float y, float z) {
  call::mtx_f_rotate_axis(rdram, work, angle, x, y, z);
  call::mtx_f_multiply(rdram, work, model, model);
}

}  // namespace sprite_cutout

// A sprite without a raster this frame (nothing loaded under its id) is left out of the
// picture; the matrix is still pushed and popped. A hook left over from a cut-out created
// twice draws nothing once the variable is cleared.
void sprite_cutout_draw(guest::Rdram rdram, const guest::NoCopyValues&) {
  using namespace sprite_cutout;
  const SpriteCutout cutout = current(rdram);
  if (cutout.is_null())
    return;
  gfx_append(rdram, kSetUp);
  guest::Frame frame(rdram);
  const SpriteRasterInfo info = frame.alloc<SpriteRasterInfo>();
  const ImgFxImage image = frame.alloc<ImgFxImage>();
  const FloatMatrix model = frame.alloc<FloatMatrix>(), work = frame.alloc<FloatMatrix>();
  // Scaled first, then turned about x, about z and about y, and moved last.
  call::mtx_f_translate(rdram, model, cutout.position().x(), cutout.position().y(), cutout.position().z());
  turn(rdram, work, model, cutout.rotation().y(), 0.0f, 1.0f, 0.0f);
  turn(rdram, work, model, cutout.rotation().z(), 0.0f, 0.0f, 1.0f);
  turn(rdram, work, model, cutout.rotation().x(), 1.0f, 0.0f, 0.0f);
  call::mtx_f_scale(rdram, work, cutout.scale().x(), cutout.scale().y(), cutout.scale().z());
  call::mtx_f_multiply(rdram, work, model, model);
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, model, FixedMatrix(rdram, slot));
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, gfx_physical(slot)));
  info.image() = 0;
  call::player_sprite_get_raster_info(rdram, info, cutout.sprite(), cutout.raster());
  if (info.image() != 0) {
    const int32_t width = info.width(), height = info.height();
    image.raster() = info.image();
    image.palette() = info.palette();
    image.width() = static_cast<uint16_t>(width);
    image.height() = static_cast<uint16_t>(height);
    // Centred on x = 0, its bottom edge on y = 0.
    image.x() = static_cast<int16_t>(-guest::trunc_w(static_cast<float>(width) * 0.5f));
    image.y() = static_cast<int16_t>(height);
    image.alpha() = kOpaque;
    cutout.width() = static_cast<float>(width);
    cutout.height() = static_cast<float>(height);
    call::imgfx_render_image(rdram, static_cast<uint32_t>(cutout.imgfx().get()), image, kRenderFlags, model.address());
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}

// No memory for the record: nothing is created and the variable keeps its value.
int32_t CreateSpriteCutout(guest::Rdram rdram, const CreateSpriteCutoutCopy& copy, ScriptInstance script, bool) {
  using namespace sprite_cutout;
  ScriptArgs args(script);
  const int32_t sprite = args.next_int();
  const int32_t raster = args.next_int();
  const SpriteCutout cutout(rdram, call::game_alloc(rdram, SpriteCutout::kSize));
  if (cutout.is_null())
    return kScriptDoneGoOn;
  const PlayerRecord player = player_record(rdram);
  cutout.sprite() = sprite;
  cutout.raster() = raster;
  cutout.width() = static_cast<float>(player.collision_height().get());
  cutout.height() = static_cast<float>(player.collision_width().get());
  cutout.position().set(player.pos_x(), player.pos_y(), player.pos_z());
  cutout.rotation().set(0.0f, 0.0f, 0.0f);
  cutout.scale().set(kFirstScale, kFirstScale, kFirstScale);
  cutout.imgfx() = call::imgfx_alloc(rdram, 1);
  cutout.hook() = call::render_hook_add_world(rdram, kNoUpdate, copy.draw);
  call::evt_store_int(rdram, script, kCutoutVariable, static_cast<int32_t>(cutout.address()));
  return kScriptDoneGoOn;
}

// Without a cut-out nothing is freed.
int32_t DeleteSpriteCutout(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace sprite_cutout;
  const SpriteCutout cutout = current(rdram);
  if (cutout.is_null())
    return kScriptDoneGoOn;
  call::imgfx_free(rdram, static_cast<uint32_t>(cutout.imgfx().get()));
  call::render_hook_remove(rdram, cutout.hook());
  call::game_free(rdram, cutout.address());
  call::evt_store_int(rdram, script, kCutoutVariable, 0);
  return kScriptDoneGoOn;
}

int32_t SetSpriteCutoutPosition(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  return sprite_cutout::set_vector(rdram, script, &SpriteCutout::position);
}

int32_t SetSpriteCutoutRotation(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  return sprite_cutout::set_vector(rdram, script, &SpriteCutout::rotation);
}

int32_t SetSpriteCutoutScale(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  return sprite_cutout::set_vector(rdram, script, &SpriteCutout::scale);
}

int32_t SetSpriteCutoutRaster(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t sprite = args.next_int();
  const int32_t raster = args.next_int();
  const SpriteCutout cutout = sprite_cutout::current(rdram);
  if (!cutout.is_null()) {
    cutout.sprite() = sprite;
    cutout.raster() = raster;
  }
  return kScriptDoneGoOn;
}

}  // namespace game
