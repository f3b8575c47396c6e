#pragma once

// Room tattle-message selectors: the room functions that a room's configuration names for
// the partner's description of the room, each giving one of two consecutive message ids,
// the higher once a save flag is set or the first save byte has reached a threshold.

#include "guest/copy.h"

namespace game {

int32_t tattle_by_flag1556_190164(guest::Rdram rdram, const guest::NoCopyValues& copy);
int32_t tattle_by_flag1556_190162(guest::Rdram rdram, const guest::NoCopyValues& copy);
int32_t tattle_by_flag1556_190160(guest::Rdram rdram, const guest::NoCopyValues& copy);
int32_t tattle_by_save_byte0_190119(guest::Rdram rdram, const guest::NoCopyValues& copy);
int32_t tattle_by_save_byte0_1900F0(guest::Rdram rdram, const guest::NoCopyValues& copy);
int32_t tattle_by_save_byte0_1900F2(guest::Rdram rdram, const guest::NoCopyValues& copy);
int32_t tattle_by_save_byte0_19012B(guest::Rdram rdram, const guest::NoCopyValues& copy);
int32_t tattle_by_save_byte0_19010F(guest::Rdram rdram, const guest::NoCopyValues& copy);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kTattleByFlag1556_190164Copies[] = {
#include "copies/tattle_by_flag1556_190164.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTattleByFlag1556_190162Copies[] = {
#include "copies/tattle_by_flag1556_190162.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTattleByFlag1556_190160Copies[] = {
#include "copies/tattle_by_flag1556_190160.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTattleBySaveByte0_190119Copies[] = {
#include "copies/tattle_by_save_byte0_190119.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTattleBySaveByte0_1900F0Copies[] = {
#include "copies/tattle_by_save_byte0_1900F0.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTattleBySaveByte0_1900F2Copies[] = {
#include "copies/tattle_by_save_byte0_1900F2.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTattleBySaveByte0_19012BCopies[] = {
#include "copies/tattle_by_save_byte0_19012B.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kTattleBySaveByte0_19010FCopies[] = {
#include "copies/tattle_by_save_byte0_19010F.inc"
};
#undef COPY_ROW

}  // namespace game
