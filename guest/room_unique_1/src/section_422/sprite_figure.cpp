// Room isk_14's sprite figure: its draw and creation (the shared room functions turn it
// and remove it); its raster hangs above the NPC's feet.

#include "../sprite_figure_drawing.h"
#include "calls/room_unique_1.h"
#include "script_interpreter/native.h"

namespace game {

namespace isk_14_figure {
using namespace sprite_figures;
constexpr FigureLook kLook{0x38, FigureLook::kNoUpdate, true};
}  // namespace isk_14_figure

void isk_14_draw_sprite_figure(guest::Rdram rdram, uint32_t) {
  using namespace isk_14_figure;
  const Isk14SpriteFigure r(rdram, data::isk_14_sprite_figure);
  draw_figure(rdram, r.figure(), kLook, false, {});
}
GUEST_FUNCTION(kIsk14Section, 0x80241610, isk_14_draw_sprite_figure)

int32_t isk_14_CreateSpriteFigure(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace isk_14_figure;
  create_figure(rdram, script, Isk14SpriteFigure(rdram, data::isk_14_sprite_figure).figure(), kLook, nullptr, 0.0f,
                270.0f, call::isk_14_draw_sprite_figure.address);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIsk14Section, 0x80241AF0, isk_14_CreateSpriteFigure)

}  // namespace game
