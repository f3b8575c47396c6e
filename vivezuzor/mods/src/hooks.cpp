/*
 * Runs the functions that mods attach to numbered slots and lets them read the return value the
 * guest's registers held when the slot was triggered. The slot table is sized first, then slots
 * are typed and filled, and sorting comes last because it reads each slot's type. run_hook copies
 * the context into a frame linked through innermost_saved, and the registered getters read that
 * copy, since the live registers may have changed by the time a hook asks. Nothing here locks the
 * table, so it must not change while a hook runs.
 */
#include "recomp/mods/hooks.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/error_report.h"
#include "platform/fiber.h"
#include "recomp/memory.h"
#include "recomp/mods/mod_manager.h"
#include "recomp/overlays.h"

namespace recomp::mods {

namespace {

struct HookEntry {
  size_t mod_index;
  recomp_func_t* function;
};

struct HookSlot {
  std::vector<HookEntry> hooks;
  bool at_return = false;
};

// Made once and never destroyed: the guest's threads run the hooks while the process
// exits.
std::vector<HookSlot>& slots = *new std::vector<HookSlot>;

// The context a hook run saved when it began, on the stack of the guest thread that
// runs it, with the one of the run it is nested in. The innermost follows the fiber that
// runs, so a guest thread's hooks see their own.
struct SavedHookContext {
  recomp_context context;
  const SavedHookContext* outer;
};
thread_local const SavedHookContext* innermost_saved = nullptr;
// The lambda takes the address anew at each call, because every OS thread has its own
// innermost_saved.
const platform::CarriedThreadLocal carried_innermost_saved{[]() -> void* { return &innermost_saved; },
                                                           sizeof innermost_saved};

// One hook run's saved context, from its beginning to its end (an unwinding included).
class SavedHookFrame {
 public:
  // The member initialiser reads the old innermost_saved before the body replaces it, which links
  // a nested run to its outer one. Copying is deleted because the pointer refers to this object's
  // own member.
  explicit SavedHookFrame(const recomp_context& context) : saved_{context, innermost_saved} {
    innermost_saved = &saved_;
  }
  ~SavedHookFrame() { innermost_saved = saved_.outer; }
  SavedHookFrame(const SavedHookFrame&) = delete;
  SavedHookFrame& operator=(const SavedHookFrame&) = delete;

  const recomp_context& context() const { return saved_.context; }

 private:
  SavedHookContext saved_;
};

const recomp_context& saved_context(const char* getter) {
  if (innermost_saved == nullptr) {
    platform::report_error_message("A hook return value was asked for outside a hook");
    platform::exit_with_error_location(getter, 1);
  }
  return innermost_saved->context;
}

// How each getter widens the saved value into the caller's v0 (and v1).
enum class Widen { Sign32, Sign16, Zero16, Sign8, Zero8, Pair, Float, Double };

template <Widen W>
void get_return(uint8_t*, recomp_context* ctx) {
  const recomp_context& saved = saved_context("recomphook_get_return");
  const uint32_t v0 = static_cast<uint32_t>(saved.r2);
  // A 32-bit value sits sign-extended in a 64-bit register even when it is unsigned: 0x80000000
  // becomes 0xFFFFFFFF80000000. The u32 and ptr getters therefore share this case.
  if constexpr (W == Widen::Sign32)
    ctx->r2 = sign_extend32(v0);
  // A saved low half of 0xFFFE gives -2 here and 65534 in the Zero16 case.
  if constexpr (W == Widen::Sign16)
    ctx->r2 = static_cast<gpr>(static_cast<int64_t>(static_cast<int16_t>(v0)));
  if constexpr (W == Widen::Zero16)
    ctx->r2 = v0 & 0xFFFFu;
  if constexpr (W == Widen::Sign8)
    ctx->r2 = static_cast<gpr>(static_cast<int64_t>(static_cast<int8_t>(v0)));
  if constexpr (W == Widen::Zero8)
    ctx->r2 = v0 & 0xFFu;
  // A 64-bit result spans two registers, so each 32-bit half is extended on its own.
  if constexpr (W == Widen::Pair) {
    ctx->r2 = sign_extend32(v0);
    ctx->r3 = sign_extend32(static_cast<uint32_t>(saved.r3));
  }
  if constexpr (W == Widen::Float)
    ctx->f0.u32l = saved.f0.u32l;
  if constexpr (W == Widen::Double)
    ctx->f0.u64 = saved.f0.u64;
}

struct Getter {
  const char* name;
  recomp_func_t* function;
};
constexpr Getter kGetters[] = {
    {"recomphook_get_return_s32", get_return<Widen::Sign32>},
    {"recomphook_get_return_u32", get_return<Widen::Sign32>},
    {"recomphook_get_return_ptr", get_return<Widen::Sign32>},
    {"recomphook_get_return_s16", get_return<Widen::Sign16>},
    {"recomphook_get_return_u16", get_return<Widen::Zero16>},
    {"recomphook_get_return_s8", get_return<Widen::Sign8>},
    {"recomphook_get_return_u8", get_return<Widen::Zero8>},
    {"recomphook_get_return_s64", get_return<Widen::Pair>},
    {"recomphook_get_return_u64", get_return<Widen::Pair>},
    {"recomphook_get_return_float", get_return<Widen::Float>},
    {"recomphook_get_return_double", get_return<Widen::Double>},
};

}  // namespace

void set_hook_slot_count(size_t count) { slots.resize(count); }
void set_hook_slot_type(size_t slot, bool at_return) { slots.at(slot).at_return = at_return; }
// The slot must already exist: at() throws for an index beyond the count set before.
void add_hook(size_t slot, size_t mod_index, recomp_func_t* function) {
  slots.at(slot).hooks.push_back({mod_index, function});
}
void clear_hook_slots() { slots.clear(); }
size_t hook_slot_count() { return slots.size(); }

void sort_hook_slots(const ModManager& manager) {
  for (HookSlot& slot : slots) {
    // Return hooks run in the reverse of load order: mods at positions 0, 1 and 2 run as 2, 1, 0,
    // so the first mod's hooks enclose the others'.
    std::sort(slot.hooks.begin(), slot.hooks.end(), [&](const HookEntry& a, const HookEntry& b) {
      const size_t left = manager.load_position_at(a.mod_index), right = manager.load_position_at(b.mod_index);
      return slot.at_return ? left > right : left < right;
    });
  }
}

void register_hook_return_getters() {
  for (const Getter& getter : kGetters)
    overlays::register_base_export(getter.name, getter.function);
}

}  // namespace recomp::mods

void run_hook(uint8_t* rdram, recomp_context* ctx, uint64_t slot) {
  using namespace recomp::mods;
  // The indexing below is unchecked, so a slot number past the table has to stop here.
  if (slot >= slots.size()) {
    std::printf("Hook slot %zu triggered, but only %zu hook slots have been registered!\n", static_cast<size_t>(slot),
                slots.size());
    platform::report_error_message("Encountered an error with loaded mods: hook slot out of bounds");
    platform::exit_with_error_location("run_hook", 1);
  }
  const SavedHookFrame saved(*ctx);
  for (const HookEntry& hook : slots[slot].hooks) {
    // Restoring after every hook, the last included, gives the next hook and the resumed guest
    // code the same registers. Only what a hook writes elsewhere, such as in rdram, outlives it.
    hook.function(rdram, ctx);
    *ctx = saved.context();
  }
}
