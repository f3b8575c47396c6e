#pragma once

// The game's one random generator: a linear-congruential seed shared by every draw.

#include "data/boot_core.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

GUEST_DATA(guest::kMainSection, 0x80074410, random_seed, guest::Global<uint32_t>)

uint32_t next_random_word(guest::Rdram rdram);
float random_fraction(guest::Rdram rdram);
uint32_t random_at_most(guest::Rdram rdram, uint32_t n);
int32_t random_number(guest::Rdram rdram, int32_t n);

}  // namespace game
