// The front-UI effect hook, one shared source of the town rooms that carry it.

#include "room_shared_4/front_ui_effect_hook.h"

#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "game_data/effect_spawn.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// The effect's variant by mode: mode 1 draws variant 0, mode 2 variant 1.
constexpr int32_t kFirstMode = 1, kModes = 2;

}  // namespace

void front_ui_effect_draw(guest::Rdram rdram, const FrontUiEffectDrawCopy& copy) {
  const int32_t mode =
      call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), guest::load<int32_t>(rdram, copy.mode_word));
  if (mode >= kFirstMode && mode < kFirstMode + kModes)
    effects::spawn_effect_50(rdram, mode - kFirstMode, 0, 0, 0);
}

int32_t AddFrontUiEffectHook(guest::Rdram rdram, const FrontUiEffectHookCopy& copy, ScriptInstance, bool) {
  guest::store<int32_t>(rdram, copy.hook_id_word, call::render_hook_add_front_ui(rdram, 0, copy.draw));
  return kScriptDoneGoOn;
}

}  // namespace game
