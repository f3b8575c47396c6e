// The room unit's partner level, partner name, effect dismissal and hold-flag functions,
// and the wait for a global value, one shared source of the rooms that carry them.

#include "room_shared_3/partner_level_flags.h"

#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "data/player_movement.h"
#include "game_data/display_list.h"
#include "game_data/effects.h"
#include "game_data/player_stats.h"
#include "player_movement/menu_input.h"
#include "script_interpreter/native.h"

namespace game {

namespace partner_level_flags {

constexpr uint32_t kPartnerNameRowBytes = 16;
constexpr int32_t kNameTextVariable = 0;

// Narrow values are sign-extended: a byte of 0xFF reads as -1, so the value compared with it must
// be given in signed form. Widths other than 1 and 2 read a full word.
int32_t read_signed(guest::Rdram rdram, guest::addr_t address, uint32_t width) {
  switch (width) {
    case 1:
      return guest::load<int8_t>(rdram, address);
    case 2:
      return guest::load<int16_t>(rdram, address);
    default:
      return guest::load<int32_t>(rdram, address);
  }
}

}  // namespace partner_level_flags

int32_t IncrementPartnerLevel(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  // Taken raw because it names where the result is stored; the id before it is evaluated to a
  // number. The script must pass them in this order.
  const int32_t target = args.next_raw();
  auto level = player_stats(rdram).partner_level(id);
  // The sum is narrowed back to a signed byte, so 127 would turn into -128.
  level = static_cast<int8_t>(static_cast<uint8_t>(level) + 1);
  call::evt_store_int(rdram, script, target, level);
  return kScriptDoneGoOn;
}

int32_t StoreCurrentPartnerName(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  using namespace partner_level_flags;
  const int32_t id = player_stats(rdram).current_partner();
  const int32_t message =
      guest::load<int32_t>(rdram, data::kPartnerTexts + kPartnerNameRowBytes * static_cast<uint32_t>(id));
  // Puts the name in text variable 0, replacing what an earlier message left there.
  call::msg_var_store_text(rdram, message, kNameTextVariable);
  return kScriptDoneGoOn;
}

int32_t DismissEffectInstance(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const EffectObject effect(rdram, args.next_address());
  // Only adds the end request to the effect's flags; nothing is freed here, and the other bits are
  // kept.
  effect.flags() = effect.flags() | kEffectEndRequest;
  return kScriptDoneGoOn;
}

// The hold is a single bit in the shared game flags, not a count: two sets are undone by one
// ClearEncounterHoldFlag.
int32_t SetEncounterHoldFlag(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  data::game_flags(rdram) = data::game_flags(rdram) | kFlagContactFreeze;
  return kScriptDoneGoOn;
}

int32_t ClearEncounterHoldFlag(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance, bool) {
  data::game_flags(rdram) = data::game_flags(rdram) & ~kFlagContactFreeze;
  return kScriptDoneGoOn;
}

// The address, width and awaited value come from the room's copy, so one body serves them all. The
// test is for equality at the moment of the call: a global that passes through the value between
// two calls goes unnoticed.
int32_t WaitForGlobalValue(guest::Rdram rdram, const GlobalValueWaitCopy& copy, ScriptInstance, bool) {
  return partner_level_flags::read_signed(rdram, copy.global, copy.width) == copy.value ? kScriptDoneGoOn
                                                                                        : kScriptBlocked;
}

}  // namespace game
