// Battle area s180's HUD icon.

#include "battle_unique/s180_area.h"

#include "calls/battle_script_api.h"
#include "calls/hud_sprites.h"
#include "data/player_data.h"
#include "script_interpreter/native.h"

namespace game {

namespace s180_area {

constexpr float kIconZoom = 1.5f;
constexpr uint32_t kIconHiddenFlags = 0x200002;
constexpr int32_t kKnownActorType = 139;

}  // namespace s180_area

// Takes x, y and an output variable, in that order. The new element's id goes to that variable,
// which is how the script gets hold of the icon afterwards.
int32_t b_area_s180_CreateHudIcon(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace s180_area;
  ScriptArgs args(script);
  const float x = args.next_float();
  const float y = args.next_float();
  const ScriptVar out = args.next_var();
  const int32_t id = call::hud_element_alloc(rdram, data::kPopupCursorScript);
  // The float coordinates are cut towards zero, so 12.9 places the icon at 12.
  call::hud_element_set_screen_pos(rdram, id, static_cast<int32_t>(x), static_cast<int32_t>(y));
  call::hud_element_set_zoom(rdram, id, kIconZoom);
  // Clears both bits of the mask in one call, once position and zoom are set.
  call::hud_element_remove_flags(rdram, id, kIconHiddenFlags);
  out.set_int(id);
  call::mark_actor_type_seen_in_battle(rdram, kKnownActorType);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS180AreaSection, 0x802189DC, b_area_s180_CreateHudIcon)

}  // namespace game
