// Room trd_s431's sprite picture (the raster cycling unless the room fixes it) and the
// partner's size value.

#include <bit>

#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/room_unique_1.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "room_unique_1/trd_rooms.h"
#include "script_interpreter/native.h"
#include "trd_sprite_picture.h"

namespace game {

// Draws the room's sprite picture from one shared record and writes the drawn size back into it.
// While manual_raster is 0 the sprite and raster are replaced by the cycling ones on each draw;
// otherwise those in the record are kept. Creation fills the record and adds this draw as a hook,
// and deletion undoes both ids. A separate function works out a number from the partner's height
// for the script.
void trd_s431_draw_sprite_image(guest::Rdram rdram, uint32_t) {
  using trd_sprite_picture::Turn;
  const TrdSpritePictureEx r = trd_s431_picture(rdram);
  if (r.manual_raster() == 0) {
    r.sprite_id() = trd_sprite_picture::kCycleSprite;
    r.raster() = trd_sprite_picture::cycle_raster(rdram);
  }
  const auto size =
      trd_sprite_picture::draw(rdram, {static_cast<uint32_t>(r.imgfx().get()),
                                       {r.pos(0), r.pos(1), r.pos(2)},
                                       {r.scale(0), r.scale(1), r.scale(2)},
                                       {Turn{r.rotation(1), 0, 1, 0}, Turn{r.rotation(2), 0, 0, 1}, Turn{r.rotation(0), 1, 0, 0}},
                                       r.sprite_id(),
                                       r.raster()});
  r.width() = static_cast<float>(size[0]);
  r.height() = static_cast<float>(size[1]);
}
GUEST_FUNCTION(kTrdS431Section, 0x80240310, trd_s431_draw_sprite_image)

int32_t trd_s431_CreateSpriteAtPlayer(guest::Rdram rdram, ScriptInstance, bool) {
  const TrdSpritePictureEx r = trd_s431_picture(rdram);
  const PlayerRecord player = player_record(rdram);
  // Creation always starts in cycling mode, so the sprite and raster set just below are replaced
  // at the first draw unless this flag is made nonzero before then.
  r.manual_raster() = 0;
  r.raster() = 0;
  r.sprite_id() = 1;
  for (int32_t k = 0; k < 3; ++k)
    r.rotation(k) = 0.0f;
  // These are starting values only: each draw overwrites width and height with the size it
  // returns.
  r.width() = static_cast<float>(player.collision_height());
  r.height() = static_cast<float>(player.collision_width());
  r.pos(0) = player.pos_x();
  r.pos(2) = player.pos_z();
  // The lift is half the collision width times the room's factor, in double precision. A width of
  // 28 and a factor of 0.5 raise the picture by 7.
  r.pos(1) = static_cast<float>(
      static_cast<double>(player.pos_y()) +
      0.5 * (static_cast<double>(static_cast<float>(player.collision_width())) * data::trd_s431_height_factor(rdram)));
  for (int32_t k = 0; k < 3; ++k)
    r.scale(k) = std::bit_cast<float>(0x3F36DB6Eu);  // 5 / 7, as the room keeps it
  r.imgfx() = call::imgfx_alloc(rdram, 1);
  // The hook goes in last, when the record holds everything the draw reads.
  r.hook_id() = call::render_hook_add_world(rdram, 0, call::trd_s431_draw_sprite_image.address);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTrdS431Section, 0x80240724, trd_s431_CreateSpriteAtPlayer)

int32_t trd_s431_DeleteSprite(guest::Rdram rdram, ScriptInstance, bool) {
  const TrdSpritePictureEx r = trd_s431_picture(rdram);
  // The imgfx id and the hook id are the ones creation saved, so a creation must come before this.
  call::imgfx_free(rdram, static_cast<uint32_t>(r.imgfx().get()));
  call::render_hook_remove(rdram, r.hook_id());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTrdS431Section, 0x8024081C, trd_s431_DeleteSprite)

int32_t trd_s431_UseSprite1Raster0(guest::Rdram rdram, ScriptInstance, bool) {
  const TrdSpritePictureEx r = trd_s431_picture(rdram);
  // This choice lasts only while manual_raster is nonzero; with 0 the next draw puts the cycling
  // sprite and raster back. The flag itself is not touched here.
  r.sprite_id() = 1;
  r.raster() = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTrdS431Section, 0x80240AD0, trd_s431_UseSprite1Raster0)

int32_t trd_s431_GetPartnerSizeValue(guest::Rdram rdram, ScriptInstance script, bool) {
  // The result is used without a null test, so the partner NPC has to exist when the script calls
  // this.
  const NpcRecord partner = call::find_npc_by_id(rdram, -4);
  const float v = static_cast<float>(partner.collision_height());
  // Two thirds of the height plus 145, cut to a whole number: a height of 30 gives 20 + 145 = 165.
  script.localWords(0) = guest::trunc_w((v + v) / 3.0f + 145.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTrdS431Section, 0x80240A70, trd_s431_GetPartnerSizeValue)

}  // namespace game
