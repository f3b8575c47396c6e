// Room trd_s430's sprite picture: made at the player, moved, deleted and drawn every frame
// with the cycling raster; and effect 7 spawned at the script's local point.

#include <bit>

#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/room_unique_1.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "room_unique_1/trd_rooms.h"
#include "script_interpreter/native.h"
#include "trd_sprite_picture.h"

namespace game {

namespace trd_s430_picture_parts {

// Shows a sprite picture in the world, starting at the player's place, through a render hook.
// Creation fills the room's single picture record and registers the draw, which reads the record
// each time it runs; moving changes only the position in it. Deletion uses the two ids that
// creation saved, so it must follow a creation. A separate function spawns effect 7 from three of
// the script's local words.
constexpr float kScale = std::bit_cast<float>(0x3F36DB6Eu);  // 5 / 7, as the room keeps it

// y above the player's feet by half its height times the factor, in double precision.
float lifted(guest::Rdram rdram, float y, double factor) {
  // The product and the sum are both worked out in double and rounded to float once at the end;
  // doing the steps in float could change the last bits.
  return static_cast<float>(static_cast<double>(y) +
                            0.5 * (static_cast<double>(player_record(rdram).collision_height()) * factor));
}

}  // namespace trd_s430_picture_parts

void trd_s430_draw_sprite_image(guest::Rdram rdram, uint32_t) {
  using trd_sprite_picture::Turn;
  const TrdSpritePicture r = trd_s430_picture(rdram);
  // Sprite and raster are written again on every draw, so a value put in these fields from
  // elsewhere does not last.
  r.sprite_id() = trd_sprite_picture::kCycleSprite;
  r.raster() = trd_sprite_picture::cycle_raster(rdram);
  // The turns are listed about x, then y, then z. Rotations do not commute, so changing the order
  // would change the picture once more than one angle is nonzero.
  trd_sprite_picture::draw(rdram, {static_cast<uint32_t>(r.imgfx().get()),
                                   {r.pos(0), r.pos(1), r.pos(2)},
                                   {r.scale(0), r.scale(1), r.scale(2)},
                                   {Turn{r.rotation(0), 1, 0, 0}, Turn{r.rotation(1), 0, 1, 0}, Turn{r.rotation(2), 0, 0, 1}},
                                   r.sprite_id(),
                                   r.raster()});
}
GUEST_FUNCTION(kTrdS430Section, 0x80240020, trd_s430_draw_sprite_image)

int32_t trd_s430_CreateSpriteAtPlayer(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace trd_s430_picture_parts;
  const TrdSpritePicture r = trd_s430_picture(rdram);
  const PlayerRecord player = player_record(rdram);
  for (int32_t k = 0; k < 3; ++k) {
    r.rotation(k) = 0.0f;
    r.scale(k) = kScale;
  }
  r.pos(0) = player.pos_x();
  // With a collision height of 40 and a factor of 0.5 the picture's y is 10 above the player's.
  r.pos(1) = lifted(rdram, player.pos_y(), data::trd_s430_create_height_factor(rdram));
  r.pos(2) = player.pos_z();
  // The draw passes this id on, so it is stored before the hook that runs the draw is added.
  r.imgfx() = call::imgfx_alloc(rdram, 1);
  // The hook id is kept because trd_s430_DeleteSprite needs it to take the draw out again.
  r.hook_id() = call::render_hook_add_world(rdram, 0, call::trd_s430_draw_sprite_image.address);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTrdS430Section, 0x80240404, trd_s430_CreateSpriteAtPlayer)

int32_t trd_s430_DeleteSprite(guest::Rdram rdram, ScriptInstance, bool) {
  const TrdSpritePicture r = trd_s430_picture(rdram);
  // Both ids come from the record, so they must still be the ones written by the last creation.
  call::imgfx_free(rdram, static_cast<uint32_t>(r.imgfx().get()));
  call::render_hook_remove(rdram, r.hook_id());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTrdS430Section, 0x802404D0, trd_s430_DeleteSprite)

int32_t trd_s430_MoveSprite(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace trd_s430_picture_parts;
  ScriptArgs args(script);
  // The three initialisers run from left to right, which matches the script's argument order x, y,
  // z.
  const int32_t x = guest::trunc_w(args.next_float()), y = guest::trunc_w(args.next_float()),
                z = guest::trunc_w(args.next_float());
  const TrdSpritePicture r = trd_s430_picture(rdram);
  r.pos(0) = static_cast<float>(x);
  r.pos(2) = static_cast<float>(z);
  // The y argument is already a whole number, but the lift added to it keeps its fraction: y 10,
  // height 37 and factor 0.5 give 19.25. This uses its own factor, separate from the one used at
  // creation.
  r.pos(1) = static_cast<float>(static_cast<double>(y) +
                                0.5 * (static_cast<double>(player_record(rdram).collision_height()) *
                                       data::trd_s430_move_height_factor(rdram)));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTrdS430Section, 0x80240508, trd_s430_MoveSprite)

int32_t trd_s430_SpawnEffect7AtLocals(guest::Rdram rdram, ScriptInstance script, bool) {
  // The local words are taken as plain integers and converted, so the script has to leave whole
  // coordinates in words 0 to 2 before the call.
  effects::spawn_effect_07(rdram, 2, static_cast<float>(script.localWords(0)), static_cast<float>(script.localWords(1)),
                           static_cast<float>(script.localWords(2)), 0.0f, 0.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTrdS430Section, 0x80240720, trd_s430_SpawnEffect7AtLocals)

}  // namespace game
