#pragma once

// What the partner manager's parts share: the current descriptor, its callbacks called
// through the lookup with the partner NPC, and the partner's one script.

#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "game_data/script_instance.h"
#include "guest/call.h"
#include "player_data/partner_npc.h"
#include "player_data/partner_state.h"

namespace game {

inline PartnerDescriptor current_partner_descriptor(guest::Rdram rdram) {
  return PartnerDescriptor(rdram, data::partner_descriptor(rdram));
}

// Calls a native slot with the partner NPC (and the further arguments).
template <class Result, class... Args>
Result call_partner_slot(guest::Rdram rdram, uint32_t slot, Args... args) {
  return guest::call_pointer<Result(guest::addr_t, Args...)>(rdram, slot, data::partner_npc(rdram).get(), args...);
}

// Starts `source` as the partner's script: priority 20, state flags 0x20, group 10, the
// partner NPC as its second owner word.
inline void start_partner_script(guest::Rdram rdram, guest::addr_t source) {
  const ScriptInstance script = call::launch_script(rdram, source, kPartnerScriptPriority, kPartnerScriptState);
  data::partner_script(rdram) = script.address();
  script.ownerNpcId() = static_cast<int32_t>(data::partner_npc(rdram).get());
  data::partner_script_id(rdram) = script.scriptId();
  script.groupMask() = kPartnerScriptGroup;
}

inline bool partner_script_alive(guest::Rdram rdram) {
  return call::is_script_id_live(rdram, data::partner_script_id(rdram).get()) != 0;
}
inline void stop_partner_script(guest::Rdram rdram) {
  call::stop_scripts_with_id(rdram, data::partner_script_id(rdram).get());
}

}  // namespace game
