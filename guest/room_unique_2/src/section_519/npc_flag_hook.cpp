// Room x519's world hook that keeps the partner's NPC flags.

#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "guest/copy.h"
#include "room_unique_2/player_reflections.h"
#include "script_interpreter/native.h"

namespace game {

namespace x519_hook {

// The room's copy of the shared hook update that ORs the same flags in every frame.
#define COPY_ROW(section, address, ...) {section, address, {}},
constexpr guest::CopyPlace kKeepFlagsCopies[] = {
#include "copies/mirror_partner_both_hook.inc"
};
#undef COPY_ROW
constexpr guest::addr_t kHookKeepPartnerFlags = guest::copy_address_in(kKeepFlagsCopies, kX519Section.value);
static_assert(kHookKeepPartnerFlags != 0);

}  // namespace x519_hook

int32_t x519_AddNpcFlagHook(guest::Rdram rdram, ScriptInstance script, bool) {
  using x519_hook::kHookKeepPartnerFlags;
  constexpr int32_t kPartnerId = -4;
  constexpr uint32_t kKeptFlags = 0xA0000;
  const int32_t hook = call::render_hook_add_world(rdram, kHookKeepPartnerFlags, 0);
  guest::store<int32_t>(rdram, script.arrayAddress() + 4, hook);
  if (const NpcRecord partner = call::find_npc_by_id_or_null(rdram, kPartnerId))
    partner.flags() |= kKeptFlags;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kX519Section, 0x802406D4, x519_AddNpcFlagHook)

}  // namespace game
