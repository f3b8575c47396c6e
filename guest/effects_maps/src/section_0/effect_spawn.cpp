// The effect spawn entry points: one routine, instantiated per effect id.

#include "effects_maps/effect_spawn.h"

#include <array>
#include <utility>

#include "effects_maps/effects.h"
#include "guest/main_section.h"

namespace game {

namespace {

// Makes the effect's code resident, then runs its entry routine with the argument
// registers, the stack pointer and the return address exactly as the caller left them.
template <int32_t Id>
void spawn_effect_entry(uint8_t* rdram, recomp_context* ctx) {
  const guest::ContextScope scope(ctx);
  const gpr a0 = ctx->r4, a1 = ctx->r5, a2 = ctx->r6, a3 = ctx->r7, sp = ctx->r29, ra = ctx->r31;
  const fpr f12 = ctx->f12, f14 = ctx->f14, f16 = ctx->f16;
  load_effect_code(rdram, Id);
  ctx->r4 = a0;
  ctx->r5 = a1;
  ctx->r6 = a2;
  ctx->r7 = a3;
  ctx->r29 = sp;
  ctx->r31 = ra;
  ctx->f12 = f12;
  ctx->f14 = f14;
  ctx->f16 = f16;
  get_function(static_cast<int32_t>(effect_catalog(rdram, Id).entry().get()))(rdram, ctx);
}

struct SpawnEntry {
  int32_t id;
  const char* name;
};

// The entry points the game's resident code calls so far.
constexpr SpawnEntry kSpawnEntries[] = {
    {0x01, "spawn_effect_01"},       {0x06, "spawn_landing_dust"},  {0x07, "spawn_effect_07"},
    {0x08, "spawn_effect_08"},       {0x09, "spawn_effect_09"},     {0x0A, "spawn_effect_0a"},
    {0x0B, "spawn_effect_0b"},       {0x0C, "spawn_effect_0c"},     {0x10, "spawn_effect_10"},
    {0x18, "spawn_damage_stars"},    {0x23, "spawn_effect_23"},     {0x28, "spawn_effect_28"},
    {0x2C, "spawn_effect_2c"},       {0x2F, "spawn_effect_2f"},     {0x3B, "spawn_effect_3b"},
    {0x52, "spawn_energy_orb_wave"}, {0x6B, "spawn_energy_in_out"}, {0x72, "spawn_effect_72"},
};

template <size_t... I>
std::array<guest::FunctionDeclaration, sizeof...(I)> declare(std::index_sequence<I...>) {
  return {guest::FunctionDeclaration{guest::kMainSection, effect_spawn_address(kSpawnEntries[I].id),
                                     kSpawnEntries[I].name, &spawn_effect_entry<kSpawnEntries[I].id>, 0x60}...};
}

const auto declarations = declare(std::make_index_sequence<std::size(kSpawnEntries)>{});

}  // namespace

}  // namespace game
