// Battle area omo3's screen dimming and its stepping toward a target.

#include "battle_unique/omo3_area.h"

#include "calls/messages_items.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kBackOverlayType = 13;
constexpr float kBackAmount = 220.0f, kOpacity = 200.0f;
constexpr int32_t kOpacityWhich = 1;
constexpr int32_t kStep = 4;

}  // namespace

int32_t b_area_omo3_DimScreen(guest::Rdram rdram, ScriptInstance, bool) {
  call::screen_overlay_set_back(rdram, kBackOverlayType, kBackAmount);
  call::screen_overlay_set_opacity(rdram, kOpacityWhich, kOpacity);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kOmo3AreaSection, 0x80218000, b_area_omo3_DimScreen)

int32_t b_area_omo3_step_toward(guest::Rdram, SteppedRecord record, int32_t target) {
  const int32_t current = record.value();
  int32_t next = target;
  if (target - current > kStep - 1)
    next = current + kStep;
  else if (target - current < -kStep)
    next = current - kStep;
  record.value() = next;
  return next;
}
GUEST_FUNCTION(kOmo3AreaSection, 0x80218038, b_area_omo3_step_toward)

}  // namespace game
