#pragma once

// The one design of the isk rooms' sprite figures: their drawing and their creation,
// each room's member told by what differs.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "game_states/enemy_ai.h"
#include "gbi/commands.h"
#include "guest/frame.h"
#include "hud_sprites/imgfx.h"
#include "hud_sprites/sprites.h"
#include "room_unique_1/sprite_figures.h"

namespace game::sprite_figures {

// What a room's figure has of its own: where its raster's size is kept (from the
// figure's start), how the image effect is updated each frame, and whether the raster
// hangs above its anchor or is centred on it.
struct FigureLook {
  int32_t size_at;
  enum Update { kNoUpdate, kFade, kTint } update;
  bool hangs;
};
// The image effect's values for the frame: the colour and alpha (tint) or the alpha
// alone (fade).
struct FigureColor {
  int32_t red, green, blue, alpha;
};

inline constexpr float kFigureScale = 0.71428573f;  // 5/7
inline constexpr int32_t kFigureSprite = 53;
inline constexpr uint32_t kFadeKind = 7, kTintKind = 8;
inline constexpr gbi::Command kFigureRenderState[] = {
    {0xE7000000, 0},          {0xE3000A01, 0}, {0xD9C0F9FA, 0},          {0xD9FFFFFF, 0x00200005},
    {0xD7000002, 0xFFFFFFFF}, {0xE3000F00, 0}, {0xE3000C00, 0x00080000}, {0xE3001201, 0x00002000},
    {0xE3001801, 0x000000C0}, {0xE3000D01, 0}, {0xE3001402, 0x00000C00}, {0xE3001700, 0},
    {0xE2001E01, 0},
};

inline guest::Field<float> raster_width(SpriteFigure f, const FigureLook& look) {
  return {f.rdram(), f.address() + static_cast<uint32_t>(look.size_at)};
}
inline guest::Field<float> raster_height(SpriteFigure f, const FigureLook& look) {
  return {f.rdram(), f.address() + static_cast<uint32_t>(look.size_at) + 4};
}

// `blinking`: the raster alternates between 0 and 2 every five game frames.
inline void draw_figure(guest::Rdram rdram, SpriteFigure f, const FigureLook& look, bool blinking, FigureColor color) {
  const int32_t index = data::current_camera_id(rdram);
  const CameraRecord camera = cameras(rdram, index);
  gfx_append(rdram, gbi::Command{0xDC080008, camera.viewport().address()});
  if ((camera.flags() & kCameraOrthographic) == 0)
    gfx_append(rdram, gbi::Command{0xDB0E0000, camera.perspective_norm()});
  const guest::addr_t projection =
      data::display_list_pool(rdram) + kPoolCameraProjection + 64u * static_cast<uint32_t>(index);
  call::mtx_f_to_fixed(rdram, camera.projection(), FixedMatrix(rdram, projection));
  gfx_append(rdram, gbi::Command{0xDA380007, projection});
  gfx_append(rdram, kFigureRenderState);

  guest::Frame frame(rdram);
  const auto m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  const auto info = frame.alloc<SpriteRasterInfo>();
  const auto image = frame.alloc<ImgFxImage>();
  call::mtx_f_translate(rdram, m, f.x(), f.y(), f.z());
  call::mtx_f_rotate_axis(rdram, step, f.yaw() + camera.yaw() + f.added_yaw(), 0.0f, 1.0f, 0.0f);
  call::mtx_f_multiply(rdram, step, m, m);
  call::mtx_f_rotate_axis(rdram, step, f.rotation_z(), 0.0f, 0.0f, 1.0f);
  call::mtx_f_multiply(rdram, step, m, m);
  call::mtx_f_rotate_axis(rdram, step, f.rotation_x(), 1.0f, 0.0f, 0.0f);
  call::mtx_f_multiply(rdram, step, m, m);
  call::mtx_f_scale(rdram, step, f.scale_x(), f.scale_y(), f.scale_z());
  call::mtx_f_multiply(rdram, step, m, m);
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, m, FixedMatrix(rdram, slot));
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, gfx_physical(slot)));

  if (blinking)
    f.raster() = game_status(rdram).step_counter() % 10 < 5 ? 0 : 2;
  call::npc_sprite_get_raster_info(rdram, info, f.sprite(), f.raster());
  image.raster() = info.image();
  image.palette() = info.palette();
  image.width() = static_cast<uint16_t>(info.width());
  image.height() = static_cast<uint16_t>(info.height());
  image.x() = static_cast<int16_t>(-(image.width() / 2));
  image.y() = static_cast<int16_t>(look.hangs ? image.height() : image.height() / 2);
  image.alpha() = 255;
  raster_width(f, look) = static_cast<float>(image.width());
  raster_height(f, look) = static_cast<float>(image.height());
  if (look.update != FigureLook::kNoUpdate)
    call::imgfx_update(rdram, static_cast<uint32_t>(f.imgfx()),
                       look.update == FigureLook::kTint ? kTintKind : kFadeKind, color.red, color.green, color.blue,
                       color.alpha, 0);
  call::imgfx_render_image(rdram, static_cast<uint32_t>(f.imgfx()), image, 0, m.address());
  gfx_append(rdram, gbi::pop_matrix(1));
}

// The figure set up at the script's owner NPC, lifted by half its height times the
// room's factor where it has one (else standing on the NPC's feet), its hook registered
// with the room's draw.
inline void create_figure(guest::Rdram rdram, ScriptInstance script, SpriteFigure f, const FigureLook& look,
                          const guest::Global<double>* lift, float rotation_z, float added_yaw, guest::addr_t draw) {
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  f.sprite() = kFigureSprite;
  f.raster() = 0;
  guest::Frame frame(rdram);
  const auto info = frame.alloc<SpriteRasterInfo>();
  call::npc_sprite_get_raster_info(rdram, info, kFigureSprite, 0);
  raster_width(f, look) = static_cast<float>(info.width());
  raster_height(f, look) = static_cast<float>(info.height());
  f.x() = npc.pos().x();
  f.y() = lift == nullptr ? npc.pos().y().get()
                          : static_cast<float>(npc.pos().y() + raster_height(f, look) * (*lift)(rdram)*0.5);
  f.z() = npc.pos().z();
  f.rotation_x() = 0.0f;
  f.yaw() = 0.0f;
  f.rotation_z() = rotation_z;
  f.added_yaw() = added_yaw;
  f.scale_x() = kFigureScale;
  f.scale_y() = kFigureScale;
  f.scale_z() = kFigureScale;
  f.imgfx() = 0;  // instance 0, which these rooms never reserve
  f.hook() = call::render_hook_add_front_ui(rdram, 0, draw);
}

}  // namespace game::sprite_figures
