// Room isk_05's sprite figure: its draw and creation (the shared room functions set its
// place, turn and alpha and remove it).

#include "../sprite_figure_drawing.h"
#include "calls/room_unique_1.h"
#include "script_interpreter/native.h"

namespace game {

namespace isk_05_figure {
using namespace sprite_figures;
constexpr FigureLook kLook{0x3C, FigureLook::kFade, false};
}  // namespace isk_05_figure

void isk_05_draw_sprite_figure(guest::Rdram rdram, uint32_t) {
  using namespace isk_05_figure;
  const Isk05SpriteFigure r(rdram, data::isk_05_sprite_figure);
  draw_figure(rdram, r.figure(), kLook, false, {255, 255, 255, r.alpha()});
}
GUEST_FUNCTION(kIsk05Section, 0x80241610, isk_05_draw_sprite_figure)

int32_t isk_05_CreateSpriteFigure(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace isk_05_figure;
  const Isk05SpriteFigure r(rdram, data::isk_05_sprite_figure);
  r.alpha() = 0;
  create_figure(rdram, script, r.figure(), kLook, &data::isk_05_figure_lift, 0.0f, 85.0f,
                call::isk_05_draw_sprite_figure.address);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kIsk05Section, 0x80241B28, isk_05_CreateSpriteFigure)

}  // namespace game
