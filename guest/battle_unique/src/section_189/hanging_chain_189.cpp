// Battle area 189's hanging-chain update, with its own copies of the polar helpers.

#include "battle_unique/hanging_chain.h"

#include "battle_unique/hanging_chain_steps.h"
#include "calls/battle_unique.h"

namespace game {

int32_t UpdateHangingChain(guest::Rdram rdram, ScriptInstance script, bool) {
  constexpr HangingChainArea kArea = {chain_copy_in(kAddPolarOffsetXyCopies, kChainArea189Section.value),
                                      chain_copy_in(kScaledCosineDegCopies, kChainArea189Section.value),
                                      data::chain_pull_decay_scale_189.address};
  return update_hanging_chain(rdram, script, kArea, false);
}
GUEST_FUNCTION(kChainArea189Section, 0x802184CC, UpdateHangingChain)

}  // namespace game
