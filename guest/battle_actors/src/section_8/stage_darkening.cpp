// The stage darkening: the stage's models turn to their tinted mode and a black blend
// colour grows step by step, one step a call, and shrinks again to bring them back. The
// step counter is the calling script's first scratch word.

#include "calls/battle_core.h"
#include "calls/entities_models.h"
#include "game_data/battle_section.h"
#include "game_data/models.h"
#include "script_interpreter/native.h"

namespace game {

namespace stage_darkening {

// One darkening or undarkening: its steps, the alpha factor and mask, and how much the
// counter falls each call.
struct Fade {
  int32_t steps;
  int32_t factor;
  int32_t mask;
  int32_t step;
};
constexpr Fade kDarken{20, 12, 0xFC, 1};
constexpr Fade kDarkenSlow{25, 10, 0xFE, 1};
constexpr Fade kUndarken{20, 12, 0xFC, 1};
constexpr Fade kUndarkenQuick{25, 10, 0xFE, 5};

guest::Field<uint32_t> counter(ScriptInstance script) { return script.scratch(0); }

void set_black(guest::Rdram rdram, int32_t alpha) {
  call::set_model_blend_color(rdram, 0, 0, 0, static_cast<uint8_t>(alpha));
}

int32_t darken(guest::Rdram rdram, ScriptInstance script, bool first, const Fade& fade) {
  if (first) {
    call::all_models_set_tint_mode(rdram, 1);
    guest::store<uint8_t>(rdram, data::current_model_byte(rdram), 1);
    set_black(rdram, 0);
    counter(script) = static_cast<uint32_t>(fade.steps);
  }
  const int32_t n = static_cast<int32_t>(counter(script).get());
  set_black(rdram, ((fade.steps - n) * fade.factor) & fade.mask);
  counter(script) = static_cast<uint32_t>(n - fade.step);
  return n - fade.step == 0 ? kScriptDoneGoOn : kScriptBlocked;
}

int32_t undarken(guest::Rdram rdram, ScriptInstance script, const Fade& fade) {
  const int32_t n = static_cast<int32_t>(counter(script).get());
  set_black(rdram, (n * fade.factor) & fade.mask);
  counter(script) = static_cast<uint32_t>(n - fade.step);
  if (n - fade.step != 0)
    return kScriptBlocked;
  set_black(rdram, 0);
  return kScriptDoneGoOn;
}

}  // namespace stage_darkening

int32_t DarkenStage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return stage_darkening::darken(rdram, script, isInitialCall, stage_darkening::kDarken);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802610CC, DarkenStage)

int32_t UndarkenStage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    stage_darkening::counter(script) = static_cast<uint32_t>(stage_darkening::kUndarken.steps);
    call::btl_cam_unlock(rdram);
  }
  return stage_darkening::undarken(rdram, script, stage_darkening::kUndarken);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80261164, UndarkenStage)

int32_t DarkenStageSlow(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return stage_darkening::darken(rdram, script, isInitialCall, stage_darkening::kDarkenSlow);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80261530, DarkenStageSlow)

int32_t UndarkenStageQuick(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    stage_darkening::counter(script) = static_cast<uint32_t>(stage_darkening::kUndarkenQuick.steps);
  return stage_darkening::undarken(rdram, script, stage_darkening::kUndarkenQuick);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802615C8, UndarkenStageQuick)

}  // namespace game
