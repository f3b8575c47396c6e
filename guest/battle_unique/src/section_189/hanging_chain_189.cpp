// Battle area 189's copies of the hanging chain: its set-up, polar helpers and update.

#include "battle_unique/hanging_chain.h"

#include "battle_unique/hanging_chain_steps.h"
#include "calls/battle_unique.h"

namespace game {

int32_t InitHangingChain_80218270(guest::Rdram rdram, ScriptInstance script, bool) {
  return init_hanging_chain(rdram, script);
}
GUEST_FUNCTION(kChainArea189Section, 0x80218270, InitHangingChain_80218270)

void add_polar_offset_802183C0(guest::Rdram rdram, guest::addr_t point, float radius, float angle) {
  add_polar_offset(rdram, point, radius, angle);
}
GUEST_FUNCTION(kChainArea189Section, 0x802183C0, add_polar_offset_802183C0)

void polar_cosine_term_80218458(guest::Rdram rdram, guest::addr_t out, float radius, float angle) {
  polar_cosine_term(rdram, out, radius, angle);
}
GUEST_FUNCTION(kChainArea189Section, 0x80218458, polar_cosine_term_80218458)

int32_t UpdateHangingChain(guest::Rdram rdram, ScriptInstance script, bool) {
  constexpr HangingChainArea kArea = {call::add_polar_offset_802183C0, call::polar_cosine_term_80218458,
                                      data::chain_pull_decay_scale_189.address};
  return update_hanging_chain(rdram, script, kArea, false);
}
GUEST_FUNCTION(kChainArea189Section, 0x802184CC, UpdateHangingChain)

}  // namespace game
