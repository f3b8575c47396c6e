// The tint selectors and tint colours of the map's models, one shared source of the rooms
// and the battle area that carry them.

#include "room_shared_7/tint_selectors.h"

#include "calls/entities_models.h"
#include "data/game_data.h"
#include "game_data/models.h"
#include "recomp/guest_memory.h"
#include "script_interpreter/native.h"

namespace game {

namespace tint_selectors {

constexpr int32_t kAllModels = -1;         // the list word that names every model
constexpr uint32_t kListEnd = 0x0000FFFF;  // a whole word
constexpr int32_t kKeep = -1;
constexpr int32_t kTreeNodeItself = 0;
enum TintTarget : int32_t { kModelIds = 0, kModelTrees = 1, kBackground = 2 };
enum TintColours : int32_t { kBlendColour = 1, kFogTint = 2, kTintPair = 3 };

uint8_t low_byte(int32_t v) { return static_cast<uint8_t>(v & 0xFF); }

// Calls `each` with every word of the list before its end word.
template <class Each>
void for_each_listed(guest::Rdram rdram, guest::addr_t list, Each each) {
  for (guest::addr_t at = list;; at += 4) {
    const uint32_t word = guest::load<uint32_t>(rdram, at);
    if (word == kListEnd)
      return;
    each(word);
  }
}

}  // namespace tint_selectors

// A model id that leads to an empty slot of the model list changes nothing.
int32_t ApplyTintModeToModels(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace tint_selectors;
  ScriptArgs args(script);
  const int32_t mode = args.next_int();
  const int32_t list = args.next_int();
  const int32_t value = args.next_int();
  if (list == kAllModels) {
    call::all_models_set_tint_mode(rdram, value);
    return kScriptDoneGoOn;
  }
  const auto listed = static_cast<guest::addr_t>(list);
  switch (mode) {
    case kModelIds:
      for_each_listed(rdram, listed, [&](uint32_t id) {
        const Model model = call::model_lookup(rdram, call::model_index_for_id(rdram, static_cast<int32_t>(id)));
        if (!model.is_null())
          call::model_set_tint_modes(rdram, model, kKeep, value);
      });
      break;
    case kModelTrees:
      for_each_listed(rdram, listed, [&](uint32_t tree) {
        call::model_group_set_tint_modes(rdram, static_cast<uint16_t>(tree & 0xFFFF), kKeep, value, kTreeNodeItself);
      });
      break;
    case kBackground:
      guest::store<uint8_t>(rdram, data::current_model_byte(rdram), low_byte(value));
      break;
    default:
      break;
  }
  return kScriptDoneGoOn;
}

int32_t StoreTintColors(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace tint_selectors;
  ScriptArgs args(script);
  const int32_t mode = args.next_int();
  int32_t v[9];
  for (int32_t& value : v)
    value = args.next_int();
  switch (mode) {
    case kBlendColour:
      call::set_model_blend_color(rdram, low_byte(v[0]), low_byte(v[1]), low_byte(v[2]), low_byte(v[3]));
      break;
    case kFogTint:
      call::set_model_tint_color_c(rdram, low_byte(v[0]), low_byte(v[1]), low_byte(v[2]), low_byte(v[3]),
                                   low_byte(v[4]), low_byte(v[5]), low_byte(v[6]), v[7], v[8]);
      break;
    case kTintPair:
      call::set_model_tint_color_b(rdram, low_byte(v[0]), low_byte(v[1]), low_byte(v[2]), low_byte(v[3]),
                                   low_byte(v[4]), low_byte(v[5]));
      break;
    default:
      break;
  }
  return kScriptDoneGoOn;
}

}  // namespace game
