// A model's shadow on the ground, shared by the rooms that keep one.

#include "room_shared_9/model_shadow.h"

#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "game_data/models.h"
#include "game_data/shadows.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Keeps a shadow on the ground beneath a model for as long as a script wants it. The first call
// creates the shadow and puts the model's address, the shadow's id and the stop variable in the
// script's scratch words; that call and each later one then place the shadow anew and leave the
// script blocked. Once the stop variable is non-zero, the shadow is freed and the script goes on.
constexpr int32_t kRoundShadow = 0;
constexpr float kScaleFactor = 2.0f;

}  // namespace

int32_t AttachShadowToModel(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    ScriptArgs args(script);
    const int32_t id = args.next_int();
    // Kept raw, as a reference to the variable and not its value, because the variable is resolved
    // again on each call.
    script.scratch(kShadowStopWord) = static_cast<uint32_t>(args.next_raw());
    const Model model = call::model_lookup(rdram, call::model_index_for_id(rdram, id));
    script.scratch(kShadowModel) = model.address();
    script.scratch(kShadowId) = static_cast<uint32_t>(
        call::create_shadow_type(rdram, kRoundShadow, model.center().x(), 0.0f, model.center().z()));
    // Clearing the variable keeps a value left from earlier use from ending the shadow at once.
    call::evt_store_int(rdram, script, static_cast<int32_t>(script.scratch(kShadowStopWord)), 0);
  }
  const auto shadow_id = static_cast<int32_t>(script.scratch(kShadowId));
  if (call::evt_resolve_int(rdram, script, static_cast<int32_t>(script.scratch(kShadowStopWord))) != 0) {
    call::shadow_free(rdram, shadow_id);
    return kScriptDoneGoOn;
  }
  const Shadow shadow = call::shadow_lookup(rdram, shadow_id);
  const Model model(rdram, script.scratch(kShadowModel));
  guest::Frame frame(rdram);
  const guest::addr_t ground = frame.bytes(24);  // x, y, z, the two tilts, the height
  guest::store<float>(rdram, ground, model.center().x());
  guest::store<float>(rdram, ground + 4, model.center().y());
  guest::store<float>(rdram, ground + 8, model.center().z());
  // The model's centre goes in through the first three floats, and the shadow's position is read
  // back from the same places afterwards.
  call::shadow_find_ground(rdram, ground, ground + 4, ground + 8, ground + 12, ground + 16, ground + 20);
  call::shadow_scale_by_height(rdram, shadow, guest::load<float>(rdram, ground + 20));
  shadow.pos().x() = guest::load<float>(rdram, ground);
  shadow.pos().y() = guest::load<float>(rdram, ground + 4);
  shadow.pos().z() = guest::load<float>(rdram, ground + 8);
  shadow.rotation().x() = guest::load<float>(rdram, ground + 12);
  shadow.rotation().y() = 0.0f;
  shadow.rotation().z() = guest::load<float>(rdram, ground + 16);
  shadow.scale().x() = shadow.scale().x() * kScaleFactor;
  shadow.scale().z() = shadow.scale().z() * kScaleFactor;
  return kScriptBlocked;
}

}  // namespace game
