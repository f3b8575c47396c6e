// Room kzn_x589's fade of a list of map models through their tint and the blend colour.

#include "calls/entities_models.h"
#include "game_data/models.h"
#include "guest/arith.h"
#include "room_unique_2/kzn_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

namespace kzn_x589_fade {

constexpr int32_t kKeep = -1, kBlendTint = 3, kNoTint = 0;

Model model_of(guest::Rdram rdram, uint16_t id) {
  return call::model_lookup(rdram, call::model_index_for_id(rdram, id));
}

}  // namespace kzn_x589_fade

int32_t kzn_x589_FadeModelList(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kzn_x589_fade;
  ScriptArgs args(script);
  const KznModelIdList list(rdram, args.next_address());
  const int32_t r = args.next_int(), g = args.next_int(), b = args.next_int();
  const int32_t duration = args.next_int();
  const bool appear = args.next_int() != 0;
  const auto counter = script.scratch(0);
  if (isInitialCall) {
    for (int32_t i = 0; i < list.count(); ++i) {
      const Model model = model_of(rdram, list.id(i));
      call::model_set_tint_modes(rdram, model, kKeep, kBlendTint);
      if (appear)
        model.flags() = static_cast<uint16_t>(model.flags() & ~kModelHidden);
    }
    counter = static_cast<uint32_t>(duration);
  }
  const int32_t t = static_cast<int32_t>(counter.get());
  // A fade of no length is at its end at once (the guest code would stop at its divide
  // guard).
  const int32_t q = duration != 0 ? guest::divide(t * 255, duration).quotient : 0;
  const int32_t alpha = appear ? q : ~q;
  call::set_model_blend_color(rdram, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                              static_cast<uint8_t>(alpha));
  counter = static_cast<uint32_t>(t - 1);
  if (t - 1 >= 0)
    return kScriptBlocked;
  for (int32_t i = 0; i < list.count(); ++i) {
    const Model model = model_of(rdram, list.id(i));
    call::model_set_tint_modes(rdram, model, kKeep, kNoTint);
    if (!appear)
      model.flags() = static_cast<uint16_t>(model.flags() | kModelHidden);
  }
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(kKznX589Section, 0x802407FC, kzn_x589_FadeModelList)

}  // namespace game
