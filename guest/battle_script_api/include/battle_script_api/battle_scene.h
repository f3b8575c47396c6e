#pragma once

// Battle script functions that shape the scene: copies of the area's data from the
// cartridge, the actors' mirrored second drawing, the stage's darkness and listed models,
// the battle's sudden end and controller rumble.

#include "data/battle_script_api.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_record.h"
#include "script_interpreter/native.h"

namespace game {

// One entry of an area's data-copy list.
struct AreaDataCopy : guest::Record<AreaDataCopy, 0xC> {
  using Record::Record;
  GUEST_FIELD(uint32_t, rom_start, 0x0);
  GUEST_FIELD(uint32_t, rom_end, 0x4);
  GUEST_FIELD(uint32_t, load_address, 0x8);
};
// 0: every entry goes to its own load address.
GUEST_DATA(kBattleSection, 0x80284000, btl_area_copy_destination, guest::Global<uint32_t>)
// The game-flags bit kept together with the battle record's mirrored-drawing bit.
inline constexpr uint32_t kActorsSecondPassGameFlag = 0x80;
inline constexpr uint8_t kActorsSecondPass = 0x1;  // the battle record's `mirror_flags`
// The encounter outcome of a battle its script ends at once.
inline constexpr uint8_t kOutcomeEndedByScript = 3;

int32_t SetAreaCopyDestination(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t CopyAreaData(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetActorsSecondPass(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleDarkness(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GetBackOverlayDark(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetStageModelsShown(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetStageModelsShownToEnd(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EndBattleNow(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t RumbleOfType(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
