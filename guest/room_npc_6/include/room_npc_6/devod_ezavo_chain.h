#pragma once

// The chain the hopping Devod Ezavo drags: eight link NPCs that hang from a point behind
// its back and follow it link by link, a small rope model (a link 10 or more from the one
// before it is pulled back to 10, every link falls and bounces on a ground height, slack
// links slide with damping). Three script natives of the rooms that have it create, move
// and delete the links; each room carries its own copy of each.

#include "game_data/npc_record.h"
#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

inline constexpr int32_t kChainLinks = 8;

// One link of the chain block, nearest the Devod Ezavo first.
struct GnasherChainLink : guest::Record<GnasherChainLink, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint32_t, npc, 0x0);  // NpcRecord, 0 once the chain is deleted
  GUEST_FIELD(float, velocity_x, 0x4);
  GUEST_FIELD(float, velocity_y, 0x8);  // positive up
  GUEST_FIELD(float, velocity_z, 0xC);
};
inline constexpr uint32_t kChainBlockSize = kChainLinks * GnasherChainLink::kSize;

// The links created on the owner's place and the block kept in its buffer word; done at once.
int32_t CreateDevodEzavoChain(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// A frame of the chain; never done.
int32_t UpdateDevodEzavoChain(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// The links deleted (the block stays with its owner); done at once.
int32_t DeleteDevodEzavoChain(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kCreateDevodEzavoChainCopies[] = {
#include "copies/CreateDevodEzavoChain.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kUpdateDevodEzavoChainCopies[] = {
#include "copies/UpdateDevodEzavoChain.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kDeleteDevodEzavoChainCopies[] = {
#include "copies/DeleteDevodEzavoChain.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kCreateDevodEzavoChainCounts[] = {
#include "copies/CreateDevodEzavoChain.inc"
};
inline constexpr guest::CopyCount kUpdateDevodEzavoChainCounts[] = {
#include "copies/UpdateDevodEzavoChain.inc"
};
inline constexpr guest::CopyCount kDeleteDevodEzavoChainCounts[] = {
#include "copies/DeleteDevodEzavoChain.inc"
};
#undef COPY_COUNT

}  // namespace game
