// The effect spawn entry points: one routine, instantiated per effect id.

#include "game_data/effect_spawn.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "effects_maps/effects.h"
#include "guest/entry.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "recomp/overlays.h"
#include "system_library/sdk.h"

namespace game {

namespace {

// The effects whose callers pass the address of a word that receives the new instance,
// and the stack word (from the caller's sp) that carries it.
struct InstanceWord {
  // Compared with the id passed to spawn_stand_in. An id with no row here gets its instance handed
  // back in v0 alone.
  int32_t id;
  // Byte offset from the sp the caller had at the call. In the MIPS convention the stack argument
  // words begin at sp + 0x10, after the home space of a0 to a3, so 0x14 is the sixth argument word
  // and 0x20 the ninth.
  uint32_t stack_offset;
};
// Keep one row per id: the loop in spawn_stand_in does not stop at a match, so a second row for
// the same id would make it store through a second stack word too.
constexpr InstanceWord kInstanceWords[] = {
    {0x10, 0x20}, {0x1B, 0x14}, {0x1E, 0x1C}, {0x20, 0x14}, {0x29, 0x18}, {0x2F, 0x18},
    {0x34, 0x14}, {0x35, 0x14}, {0x3B, 0x14}, {0x3C, 0x14}, {0x3D, 0x20},
};

// The effects that end themselves a few frames after they start and whose callers keep
// nothing of what their spawns return: the step dust (0x07), spawned every few steps of a
// walking or running character.
constexpr int32_t kSelfEndingEffects[] = {0x07};

// True for 0x07, false for 0x06. A true result makes spawn_stand_in return before it creates
// anything, so an id whose callers use the returned instance must stay out of the list.
bool ends_itself(int32_t id) {
  return std::find(std::begin(kSelfEndingEffects), std::end(kSelfEndingEffects), id) != std::end(kSelfEndingEffects);
}

// One flag per id, indexed by the id itself, so the index has to stay below kEffectIds; the
// static_assert in spawn_effect_entry guarantees that. The flags are atomic so that two threads
// spawning the same effect for the first time print one warning between them, and they stay set
// for the life of the process.
std::array<std::atomic<bool>, kEffectIds> reported_without_code{};

// An effect whose entry routine has no code in this program (its overlay's functions are
// not written yet, or the catalogue names none) gets a live instance of its id with no
// routines and a zeroed data block, handed back as the entry routine would: in v0 and
// in the word its callers name. Callers keep it, write into its data and free it like
// any other; it ends with its caller, a battle purge or the next reset. An effect that
// ends itself, which no caller keeps, gets none: its instance would never end, and a
// walk's step dust would fill the instance table, so its spawns are ignored (v0 = 0).
void spawn_stand_in(guest::Rdram rdram, recomp_context* ctx, int32_t id) {
  // Worked out before the warning because both the message and the early return depend on it.
  const bool ignored = ends_itself(id);
  // exchange returns the previous value, so the first spawn of an id sees false and prints, while
  // later spawns see true and stay silent. For id 0x07 the line reads "Effect 0x07 has no code:
  // its spawns are ignored".
  if (!reported_without_code[static_cast<size_t>(id)].exchange(true))
    std::fprintf(stderr, "[WARN] Effect 0x%02X has no code: %s\n", static_cast<unsigned>(id),
                 ignored ? "its spawns are ignored" : "its spawns get instances that do nothing");
  // Leaving here takes no entry of the instance table and no heap block. It also skips the
  // kInstanceWords loop, so an id listed in both tables would leave its caller's word unwritten.
  if (ignored) {
    ctx->r2 = 0;
    return;
  }
  // Declared outside the block below because the descriptor's frame ends with that block, while
  // the instance's address is needed until the end of the routine.
  guest::addr_t made = 0;
  {
    // The descriptor is built in guest memory since create_effect_object reads it through rdram.
    // The inner scope gives the frame back as soon as the instance exists, as nothing reads the
    // descriptor after that.
    guest::Frame frame(rdram);
    const EffectDescriptor descriptor(rdram, frame.bytes(EffectDescriptor::kSize));
    // Clears the descriptor before use, because leftover bytes would be taken for routine
    // addresses. With zeros, create_effect_object puts effect_noop in place of the update and the
    // two render routines and skips the init call. The loop stores whole words, so kSize has to be
    // a multiple of 4.
    for (uint32_t i = 0; i < EffectDescriptor::kSize; i += 4)
      guest::store<uint32_t>(rdram, descriptor.address() + i, 0);
    // Has to follow the clearing loop, which would wipe it. create_effect_object uses this id to
    // find the code slot, so it must be the id that load_effect_code was last given.
    descriptor.effect_id() = id;
    // Depends on spawn_effect_entry having called load_effect_code first: that call claims a code
    // slot for the id even when the catalogue names no code, and create_effect_object goes to
    // pause_self if no slot holds the id.
    made = call::create_effect_object(rdram, descriptor).address();
  }
  const EffectObject instance(rdram, made);
  // The block must come from the general heap, because free_effect_instance and
  // purge_battle_effects return a non-zero data pointer to that heap.
  const guest::addr_t data = call::general_heap_alloc(rdram, kEffectStandInDataSize);
  // A failed allocation is answered with pause_self, as load_effect_code and create_effect_object
  // do for theirs.
  if (data == 0)
    sdk::pause_self(rdram);
  // Clears the whole block, so that a caller which reads a field before writing it finds 0 instead
  // of whatever the heap block held before. As above, the size has to be a multiple of 4.
  for (uint32_t i = 0; i < kEffectStandInDataSize; i += 4)
    guest::store<uint32_t>(rdram, data + i, 0);
  // An effect's own init routine would normally have the chance to fill these fields. The zero
  // init in the descriptor means none ran, and create_effect_object itself writes neither
  // part_count nor data.
  instance.part_count() = 1;
  // From here the instance owns the block: whichever routine frees the instance frees the data
  // with it.
  instance.data() = data;
  // For id 0x1B the matching row gives the word at sp + 0x14, and the other ten rows give 0 and
  // store nothing. For an id without a row, such as 0x11, the loop has no effect.
  for (const InstanceWord& word : kInstanceWords) {
    // Two steps of indirection: the stack word holds an address, and the instance's address is
    // stored at that address, not in the stack word. The offset counts from the caller's sp, so
    // r29 must hold the value spawn_effect_entry restored. The stack is read for a matching row
    // alone, since for other ids that word need not be a pointer.
    const guest::addr_t at =
        word.id == id ? guest::load<uint32_t>(rdram, static_cast<guest::addr_t>(ctx->r29) + word.stack_offset) : 0;
    if (at != 0)  // a caller that wants no instance back passes none
      guest::store<uint32_t>(rdram, at, instance.address());
  }
  // The signed cast makes the address sign-extend when it is widened into the register, as a
  // 32-bit value does on the MIPS CPU: 0x80123450 becomes 0xFFFFFFFF80123450.
  ctx->r2 = static_cast<int32_t>(instance.address());
}

// Makes the effect's code resident, then runs its entry routine with the argument
// registers, the stack pointer and the return address exactly as the caller left them.
// The effect id of the entry point at `address`.
constexpr int32_t spawn_entry_id(guest::addr_t address) {
  // Entry points lie 0x60 bytes apart, starting with id 0 at 0x8006F890. For 0x8006FB30 the
  // distance is 0x2A0, and 0x2A0 / 0x60 = 7; for the last one, 0x80072AD0, it is 0x3240, which
  // gives 0x86. The division rounds down, so an address inside an entry also yields an id; the
  // static_assert below catches that case.
  return static_cast<int32_t>((address - effect_spawn_address(0)) / 0x60);
}

// The address is a template parameter because the registered function receives just rdram and ctx,
// with no argument that tells which effect was called. Each instantiation therefore carries its id
// as a compile-time constant, and a GUEST_ENTRY line must give the same address to the
// registration and to the template.
template <guest::addr_t Address>
void spawn_effect_entry(uint8_t* rdram, recomp_context* ctx) {
  constexpr int32_t Id = spawn_entry_id(Address);
  // Converts the id back to an address to reject one that is not the start of an entry. 0x8006F8A0
  // would give id 0, but id 0 lies at 0x8006F890, so the build stops. The bound on Id also covers
  // the catalogue lookup below and the flag array in spawn_stand_in.
  static_assert(Id < kEffectIds && effect_spawn_address(Id) == Address, "an entry point lies at its id's address");
  // Stays open for the whole routine, including the final jump into the effect's code. The call to
  // load_effect_code below is handed no ctx of its own.
  const guest::ContextScope scope(ctx);
  // load_effect_code is a call made in the middle of another call, and these registers may change
  // across it, so they are copied to host locals first. Arguments beyond the fourth lie in guest
  // memory above sp, so keeping sp is enough to find them again.
  const gpr a0 = ctx->r4, a1 = ctx->r5, a2 = ctx->r6, a3 = ctx->r7, sp = ctx->r29, ra = ctx->r31;
  // f12 and f14 carry the leading float arguments in the MIPS convention. f16 is kept with them,
  // so an entry routine that reads it still finds the caller's value.
  const fpr f12 = ctx->f12, f14 = ctx->f14, f16 = ctx->f16;
  call::load_effect_code(rdram, Id);
  // The restore comes after the load and before the branch, because both ways out depend on it:
  // the entry routine takes its arguments from these registers, and spawn_stand_in reads the
  // caller's stack through r29.
  ctx->r4 = a0;
  ctx->r5 = a1;
  ctx->r6 = a2;
  ctx->r7 = a3;
  ctx->r29 = sp;
  // With ra back in place, the entry routine sees the address its caller would return to, as if it
  // had been called directly.
  ctx->r31 = ra;
  ctx->f12 = f12;
  ctx->f14 = f14;
  ctx->f16 = f16;
  // Read from the catalogue on each spawn, so the routine that runs is the one the guest's table
  // names at that moment.
  const uint32_t entry = effect_catalog(rdram, Id).entry();
  if (recomp::overlays::find_function(entry) == nullptr) {
    spawn_stand_in(rdram, ctx, Id);
    return;
  }
  // Runs on the same ctx, so whatever the routine leaves in v0 reaches the caller with no copying
  // here. The signed cast gives the address the sign-extended form that guest registers use.
  get_function(static_cast<int32_t>(entry))(rdram, ctx);
}

// The 135 entry points in id order, entry N at effect_spawn_address(N).
GUEST_ENTRY(guest::kMainSection, 0x8006F890, "spawn_effect_00", &spawn_effect_entry<0x8006F890>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006F8F0, "spawn_effect_01", &spawn_effect_entry<0x8006F8F0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006F950, "spawn_effect_02", &spawn_effect_entry<0x8006F950>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006F9B0, "spawn_effect_03", &spawn_effect_entry<0x8006F9B0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FA10, "spawn_effect_04", &spawn_effect_entry<0x8006FA10>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FA70, "spawn_effect_05", &spawn_effect_entry<0x8006FA70>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FAD0, "spawn_landing_dust", &spawn_effect_entry<0x8006FAD0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FB30, "spawn_effect_07", &spawn_effect_entry<0x8006FB30>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FB90, "spawn_effect_08", &spawn_effect_entry<0x8006FB90>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FBF0, "spawn_effect_09", &spawn_effect_entry<0x8006FBF0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FC50, "spawn_effect_0a", &spawn_effect_entry<0x8006FC50>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FCB0, "spawn_effect_0b", &spawn_effect_entry<0x8006FCB0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FD10, "spawn_effect_0c", &spawn_effect_entry<0x8006FD10>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FD70, "spawn_effect_0d", &spawn_effect_entry<0x8006FD70>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FDD0, "spawn_effect_0e", &spawn_effect_entry<0x8006FDD0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FE30, "spawn_effect_0f", &spawn_effect_entry<0x8006FE30>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FE90, "spawn_effect_10", &spawn_effect_entry<0x8006FE90>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FEF0, "spawn_sparkles", &spawn_effect_entry<0x8006FEF0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FF50, "spawn_effect_12", &spawn_effect_entry<0x8006FF50>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x8006FFB0, "spawn_effect_13", &spawn_effect_entry<0x8006FFB0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070010, "spawn_effect_14", &spawn_effect_entry<0x80070010>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070070, "spawn_effect_15", &spawn_effect_entry<0x80070070>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800700D0, "spawn_effect_16", &spawn_effect_entry<0x800700D0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070130, "spawn_effect_17", &spawn_effect_entry<0x80070130>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070190, "spawn_damage_stars", &spawn_effect_entry<0x80070190>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800701F0, "spawn_effect_19", &spawn_effect_entry<0x800701F0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070250, "spawn_effect_1a", &spawn_effect_entry<0x80070250>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800702B0, "spawn_effect_1b", &spawn_effect_entry<0x800702B0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070310, "spawn_effect_1c", &spawn_effect_entry<0x80070310>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070370, "spawn_effect_1d", &spawn_effect_entry<0x80070370>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800703D0, "spawn_effect_1e", &spawn_effect_entry<0x800703D0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070430, "spawn_effect_1f", &spawn_effect_entry<0x80070430>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070490, "spawn_effect_20", &spawn_effect_entry<0x80070490>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800704F0, "spawn_effect_21", &spawn_effect_entry<0x800704F0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070550, "spawn_stars_shimmer", &spawn_effect_entry<0x80070550>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800705B0, "spawn_effect_23", &spawn_effect_entry<0x800705B0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070610, "spawn_effect_24", &spawn_effect_entry<0x80070610>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070670, "spawn_shockwave", &spawn_effect_entry<0x80070670>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800706D0, "spawn_effect_26", &spawn_effect_entry<0x800706D0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070730, "spawn_effect_27", &spawn_effect_entry<0x80070730>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070790, "spawn_effect_28", &spawn_effect_entry<0x80070790>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800707F0, "spawn_effect_29", &spawn_effect_entry<0x800707F0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070850, "spawn_effect_2a", &spawn_effect_entry<0x80070850>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800708B0, "spawn_effect_2b", &spawn_effect_entry<0x800708B0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070910, "spawn_effect_2c", &spawn_effect_entry<0x80070910>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070970, "spawn_effect_2d", &spawn_effect_entry<0x80070970>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800709D0, "spawn_effect_2e", &spawn_effect_entry<0x800709D0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070A30, "spawn_effect_2f", &spawn_effect_entry<0x80070A30>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070A90, "spawn_effect_30", &spawn_effect_entry<0x80070A90>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070AF0, "spawn_effect_31", &spawn_effect_entry<0x80070AF0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070B50, "spawn_effect_32", &spawn_effect_entry<0x80070B50>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070BB0, "spawn_radial_shimmer", &spawn_effect_entry<0x80070BB0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070C10, "spawn_effect_34", &spawn_effect_entry<0x80070C10>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070C70, "spawn_effect_35", &spawn_effect_entry<0x80070C70>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070CD0, "spawn_effect_36", &spawn_effect_entry<0x80070CD0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070D30, "spawn_effect_37", &spawn_effect_entry<0x80070D30>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070D90, "spawn_effect_38", &spawn_effect_entry<0x80070D90>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070DF0, "spawn_effect_39", &spawn_effect_entry<0x80070DF0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070E50, "spawn_effect_3a", &spawn_effect_entry<0x80070E50>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070EB0, "spawn_effect_3b", &spawn_effect_entry<0x80070EB0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070F10, "spawn_effect_3c", &spawn_effect_entry<0x80070F10>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070F70, "spawn_effect_3d", &spawn_effect_entry<0x80070F70>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80070FD0, "spawn_effect_3e", &spawn_effect_entry<0x80070FD0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071030, "spawn_fire_flower", &spawn_effect_entry<0x80071030>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071090, "spawn_effect_40", &spawn_effect_entry<0x80071090>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800710F0, "spawn_effect_41", &spawn_effect_entry<0x800710F0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071150, "spawn_effect_42", &spawn_effect_entry<0x80071150>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800711B0, "spawn_effect_43", &spawn_effect_entry<0x800711B0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071210, "spawn_confetti", &spawn_effect_entry<0x80071210>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071270, "spawn_effect_45", &spawn_effect_entry<0x80071270>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800712D0, "spawn_effect_46", &spawn_effect_entry<0x800712D0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071330, "spawn_effect_47", &spawn_effect_entry<0x80071330>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071390, "spawn_effect_48", &spawn_effect_entry<0x80071390>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800713F0, "spawn_effect_49", &spawn_effect_entry<0x800713F0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071450, "spawn_effect_4a", &spawn_effect_entry<0x80071450>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800714B0, "spawn_effect_4b", &spawn_effect_entry<0x800714B0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071510, "spawn_effect_4c", &spawn_effect_entry<0x80071510>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071570, "spawn_gnasher_drop", &spawn_effect_entry<0x80071570>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800715D0, "spawn_effect_4e", &spawn_effect_entry<0x800715D0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071630, "spawn_effect_4f", &spawn_effect_entry<0x80071630>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071690, "spawn_effect_50", &spawn_effect_entry<0x80071690>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800716F0, "spawn_effect_51", &spawn_effect_entry<0x800716F0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071750, "spawn_energy_orb_wave", &spawn_effect_entry<0x80071750>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800717B0, "spawn_effect_53", &spawn_effect_entry<0x800717B0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071810, "spawn_effect_54", &spawn_effect_entry<0x80071810>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071870, "spawn_effect_55", &spawn_effect_entry<0x80071870>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800718D0, "spawn_effect_56", &spawn_effect_entry<0x800718D0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071930, "spawn_effect_57", &spawn_effect_entry<0x80071930>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071990, "spawn_effect_58", &spawn_effect_entry<0x80071990>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800719F0, "spawn_effect_59", &spawn_effect_entry<0x800719F0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071A50, "spawn_effect_5a", &spawn_effect_entry<0x80071A50>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071AB0, "spawn_effect_5b", &spawn_effect_entry<0x80071AB0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071B10, "spawn_effect_5c", &spawn_effect_entry<0x80071B10>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071B70, "spawn_effect_5d", &spawn_effect_entry<0x80071B70>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071BD0, "spawn_effect_5e", &spawn_effect_entry<0x80071BD0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071C30, "spawn_effect_5f", &spawn_effect_entry<0x80071C30>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071C90, "spawn_snowman_doll", &spawn_effect_entry<0x80071C90>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071CF0, "spawn_fright_jar", &spawn_effect_entry<0x80071CF0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071D50, "spawn_effect_62", &spawn_effect_entry<0x80071D50>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071DB0, "spawn_effect_63", &spawn_effect_entry<0x80071DB0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071E10, "spawn_effect_64", &spawn_effect_entry<0x80071E10>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071E70, "spawn_effect_65", &spawn_effect_entry<0x80071E70>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071ED0, "spawn_brute_heart_attack", &spawn_effect_entry<0x80071ED0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071F30, "spawn_effect_67", &spawn_effect_entry<0x80071F30>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071F90, "spawn_effect_68", &spawn_effect_entry<0x80071F90>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80071FF0, "spawn_effect_69", &spawn_effect_entry<0x80071FF0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072050, "spawn_effect_6a", &spawn_effect_entry<0x80072050>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800720B0, "spawn_energy_in_out", &spawn_effect_entry<0x800720B0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072110, "spawn_effect_6c", &spawn_effect_entry<0x80072110>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072170, "spawn_effect_6d", &spawn_effect_entry<0x80072170>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800721D0, "spawn_effect_6e", &spawn_effect_entry<0x800721D0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072230, "spawn_effect_6f", &spawn_effect_entry<0x80072230>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072290, "spawn_effect_70", &spawn_effect_entry<0x80072290>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800722F0, "spawn_effect_71", &spawn_effect_entry<0x800722F0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072350, "spawn_effect_72", &spawn_effect_entry<0x80072350>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800723B0, "spawn_effect_73", &spawn_effect_entry<0x800723B0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072410, "spawn_effect_74", &spawn_effect_entry<0x80072410>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072470, "spawn_effect_75", &spawn_effect_entry<0x80072470>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800724D0, "spawn_effect_76", &spawn_effect_entry<0x800724D0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072530, "spawn_effect_77", &spawn_effect_entry<0x80072530>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072590, "spawn_effect_78", &spawn_effect_entry<0x80072590>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800725F0, "spawn_chapter_change", &spawn_effect_entry<0x800725F0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072650, "spawn_effect_7a", &spawn_effect_entry<0x80072650>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800726B0, "spawn_effect_7b", &spawn_effect_entry<0x800726B0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072710, "spawn_lil_piglet", &spawn_effect_entry<0x80072710>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072770, "spawn_something_rotating", &spawn_effect_entry<0x80072770>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800727D0, "spawn_effect_7e", &spawn_effect_entry<0x800727D0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072830, "spawn_partner_buff", &spawn_effect_entry<0x80072830>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072890, "spawn_effect_80", &spawn_effect_entry<0x80072890>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800728F0, "spawn_effect_81", &spawn_effect_entry<0x800728F0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072950, "spawn_effect_82", &spawn_effect_entry<0x80072950>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x800729B0, "spawn_effect_83", &spawn_effect_entry<0x800729B0>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072A10, "spawn_effect_84", &spawn_effect_entry<0x80072A10>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072A70, "spawn_effect_85", &spawn_effect_entry<0x80072A70>, 0x60)
GUEST_ENTRY(guest::kMainSection, 0x80072AD0, "spawn_effect_86", &spawn_effect_entry<0x80072AD0>, 0x60)

}  // namespace

}  // namespace game
