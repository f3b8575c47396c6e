#pragma once

// The game's one random generator: a linear-congruential seed shared by every draw.

#include "guest/function.h"
#include "guest/global.h"

namespace game {

inline constexpr guest::Global<uint32_t> random_seed{0x80074410};

uint32_t next_random_word(guest::Rdram rdram);
float random_fraction(guest::Rdram rdram);
uint32_t random_at_most(guest::Rdram rdram, uint32_t n);
int32_t random_number(guest::Rdram rdram, int32_t n);

}  // namespace game
