// The effect spawn entry points: one routine, instantiated per effect id.

#include "game_data/effect_spawn.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <utility>

#include "boot_core/heap.h"
#include "effects_maps/effects.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "recomp/overlays.h"
#include "system_library/sdk.h"

namespace game {

namespace {

struct SpawnEntry {
  int32_t id;
  const char* name;
};

// The 135 entry points in id order; entry N lies at effect_spawn_address(N).
constexpr SpawnEntry kSpawnEntries[] = {
    {0x00, "spawn_effect_00"},          {0x01, "spawn_effect_01"},       {0x02, "spawn_effect_02"},
    {0x03, "spawn_effect_03"},          {0x04, "spawn_effect_04"},       {0x05, "spawn_effect_05"},
    {0x06, "spawn_landing_dust"},       {0x07, "spawn_effect_07"},       {0x08, "spawn_effect_08"},
    {0x09, "spawn_effect_09"},          {0x0A, "spawn_effect_0a"},       {0x0B, "spawn_effect_0b"},
    {0x0C, "spawn_effect_0c"},          {0x0D, "spawn_effect_0d"},       {0x0E, "spawn_effect_0e"},
    {0x0F, "spawn_effect_0f"},          {0x10, "spawn_effect_10"},       {0x11, "spawn_sparkles"},
    {0x12, "spawn_effect_12"},          {0x13, "spawn_effect_13"},       {0x14, "spawn_effect_14"},
    {0x15, "spawn_effect_15"},          {0x16, "spawn_effect_16"},       {0x17, "spawn_effect_17"},
    {0x18, "spawn_damage_stars"},       {0x19, "spawn_effect_19"},       {0x1A, "spawn_effect_1a"},
    {0x1B, "spawn_effect_1b"},          {0x1C, "spawn_effect_1c"},       {0x1D, "spawn_effect_1d"},
    {0x1E, "spawn_effect_1e"},          {0x1F, "spawn_effect_1f"},       {0x20, "spawn_effect_20"},
    {0x21, "spawn_effect_21"},          {0x22, "spawn_stars_shimmer"},   {0x23, "spawn_effect_23"},
    {0x24, "spawn_effect_24"},          {0x25, "spawn_shockwave"},       {0x26, "spawn_effect_26"},
    {0x27, "spawn_effect_27"},          {0x28, "spawn_effect_28"},       {0x29, "spawn_effect_29"},
    {0x2A, "spawn_effect_2a"},          {0x2B, "spawn_effect_2b"},       {0x2C, "spawn_effect_2c"},
    {0x2D, "spawn_effect_2d"},          {0x2E, "spawn_effect_2e"},       {0x2F, "spawn_effect_2f"},
    {0x30, "spawn_effect_30"},          {0x31, "spawn_effect_31"},       {0x32, "spawn_effect_32"},
    {0x33, "spawn_radial_shimmer"},     {0x34, "spawn_effect_34"},       {0x35, "spawn_effect_35"},
    {0x36, "spawn_effect_36"},          {0x37, "spawn_effect_37"},       {0x38, "spawn_effect_38"},
    {0x39, "spawn_effect_39"},          {0x3A, "spawn_effect_3a"},       {0x3B, "spawn_effect_3b"},
    {0x3C, "spawn_effect_3c"},          {0x3D, "spawn_effect_3d"},       {0x3E, "spawn_effect_3e"},
    {0x3F, "spawn_fire_flower"},        {0x40, "spawn_effect_40"},       {0x41, "spawn_effect_41"},
    {0x42, "spawn_effect_42"},          {0x43, "spawn_effect_43"},       {0x44, "spawn_confetti"},
    {0x45, "spawn_effect_45"},          {0x46, "spawn_effect_46"},       {0x47, "spawn_effect_47"},
    {0x48, "spawn_effect_48"},          {0x49, "spawn_effect_49"},       {0x4A, "spawn_effect_4a"},
    {0x4B, "spawn_effect_4b"},          {0x4C, "spawn_effect_4c"},       {0x4D, "spawn_gnasher_drop"},
    {0x4E, "spawn_effect_4e"},          {0x4F, "spawn_effect_4f"},       {0x50, "spawn_effect_50"},
    {0x51, "spawn_effect_51"},          {0x52, "spawn_energy_orb_wave"}, {0x53, "spawn_effect_53"},
    {0x54, "spawn_effect_54"},          {0x55, "spawn_effect_55"},       {0x56, "spawn_effect_56"},
    {0x57, "spawn_effect_57"},          {0x58, "spawn_effect_58"},       {0x59, "spawn_effect_59"},
    {0x5A, "spawn_effect_5a"},          {0x5B, "spawn_effect_5b"},       {0x5C, "spawn_effect_5c"},
    {0x5D, "spawn_effect_5d"},          {0x5E, "spawn_effect_5e"},       {0x5F, "spawn_effect_5f"},
    {0x60, "spawn_snowman_doll"},       {0x61, "spawn_fright_jar"},      {0x62, "spawn_effect_62"},
    {0x63, "spawn_effect_63"},          {0x64, "spawn_effect_64"},       {0x65, "spawn_effect_65"},
    {0x66, "spawn_brute_heart_attack"}, {0x67, "spawn_effect_67"},       {0x68, "spawn_effect_68"},
    {0x69, "spawn_effect_69"},          {0x6A, "spawn_effect_6a"},       {0x6B, "spawn_energy_in_out"},
    {0x6C, "spawn_effect_6c"},          {0x6D, "spawn_effect_6d"},       {0x6E, "spawn_effect_6e"},
    {0x6F, "spawn_effect_6f"},          {0x70, "spawn_effect_70"},       {0x71, "spawn_effect_71"},
    {0x72, "spawn_effect_72"},          {0x73, "spawn_effect_73"},       {0x74, "spawn_effect_74"},
    {0x75, "spawn_effect_75"},          {0x76, "spawn_effect_76"},       {0x77, "spawn_effect_77"},
    {0x78, "spawn_effect_78"},          {0x79, "spawn_chapter_change"},  {0x7A, "spawn_effect_7a"},
    {0x7B, "spawn_effect_7b"},          {0x7C, "spawn_lil_piglet"},      {0x7D, "spawn_something_rotating"},
    {0x7E, "spawn_effect_7e"},          {0x7F, "spawn_partner_buff"},    {0x80, "spawn_effect_80"},
    {0x81, "spawn_effect_81"},          {0x82, "spawn_effect_82"},       {0x83, "spawn_effect_83"},
    {0x84, "spawn_effect_84"},          {0x85, "spawn_effect_85"},       {0x86, "spawn_effect_86"},
};
static_assert(std::size(kSpawnEntries) == kEffectIds && [] {
  for (size_t i = 0; i < std::size(kSpawnEntries); ++i) {
    if (kSpawnEntries[i].id != static_cast<int32_t>(i))
      return false;
  }
  return true;
}());

// The effects whose callers pass the address of a word that receives the new instance,
// and the stack word (from the caller's sp) that carries it.
struct InstanceWord {
  int32_t id;
  uint32_t stack_offset;
};
constexpr InstanceWord kInstanceWords[] = {
    {0x10, 0x20}, {0x1B, 0x14}, {0x1E, 0x1C}, {0x20, 0x14}, {0x29, 0x18}, {0x2F, 0x18},
    {0x34, 0x14}, {0x35, 0x14}, {0x3B, 0x14}, {0x3C, 0x14}, {0x3D, 0x20},
};

// The effects that end themselves a few frames after they start and whose callers keep
// nothing of what their spawns return: the step dust (0x07), spawned every few steps of a
// walking or running character.
constexpr int32_t kSelfEndingEffects[] = {0x07};

bool ends_itself(int32_t id) {
  return std::find(std::begin(kSelfEndingEffects), std::end(kSelfEndingEffects), id) != std::end(kSelfEndingEffects);
}

std::array<std::atomic<bool>, kEffectIds> reported_without_code{};

// An effect whose entry routine has no code in this program (its overlay's functions are
// not written yet, or the catalogue names none) gets a live instance of its id with no
// routines and a zeroed data block, handed back as the entry routine would: in v0 and
// in the word its callers name. Callers keep it, write into its data and free it like
// any other; it ends with its caller, a battle purge or the next reset. An effect that
// ends itself, which no caller keeps, gets none: its instance would never end, and a
// walk's step dust would fill the instance table, so its spawns are ignored (v0 = 0).
void spawn_stand_in(guest::Rdram rdram, recomp_context* ctx, int32_t id) {
  const bool ignored = ends_itself(id);
  if (!reported_without_code[static_cast<size_t>(id)].exchange(true))
    std::fprintf(stderr, "[WARN] Effect 0x%02X has no code: %s\n", static_cast<unsigned>(id),
                 ignored ? "its spawns are ignored" : "its spawns get instances that do nothing");
  if (ignored) {
    ctx->r2 = 0;
    return;
  }
  guest::addr_t made = 0;
  {
    guest::Frame frame(rdram);
    const EffectDescriptor descriptor(rdram, frame.bytes(EffectDescriptor::kSize));
    for (uint32_t i = 0; i < EffectDescriptor::kSize; i += 4)
      guest::store<uint32_t>(rdram, descriptor.address() + i, 0);
    descriptor.effect_id() = id;
    made = create_effect_object(rdram, descriptor).address();
  }
  const EffectObject instance(rdram, made);
  const guest::addr_t data = general_heap_alloc(rdram, kEffectStandInDataSize);
  if (data == 0)
    sdk::pause_self(rdram);
  for (uint32_t i = 0; i < kEffectStandInDataSize; i += 4)
    guest::store<uint32_t>(rdram, data + i, 0);
  instance.part_count() = 1;
  instance.data() = data;
  for (const InstanceWord& word : kInstanceWords) {
    const guest::addr_t at =
        word.id == id ? guest::load<uint32_t>(rdram, static_cast<guest::addr_t>(ctx->r29) + word.stack_offset) : 0;
    if (at != 0)  // a caller that wants no instance back passes none
      guest::store<uint32_t>(rdram, at, instance.address());
  }
  ctx->r2 = static_cast<int32_t>(instance.address());
}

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
  const uint32_t entry = effect_catalog(rdram, Id).entry();
  if (recomp::overlays::find_function(entry) == nullptr) {
    spawn_stand_in(rdram, ctx, Id);
    return;
  }
  get_function(static_cast<int32_t>(entry))(rdram, ctx);
}

template <size_t... I>
std::array<guest::FunctionDeclaration, sizeof...(I)> declare(std::index_sequence<I...>) {
  return {guest::FunctionDeclaration{guest::kMainSection, effect_spawn_address(kSpawnEntries[I].id),
                                     kSpawnEntries[I].name, &spawn_effect_entry<kSpawnEntries[I].id>, 0x60}...};
}

const auto declarations = declare(std::make_index_sequence<std::size(kSpawnEntries)>{});

}  // namespace

}  // namespace game
