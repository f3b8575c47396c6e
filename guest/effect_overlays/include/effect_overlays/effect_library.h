#pragma once

// The effect library: the small overlay at a fixed address that every effect overlay
// calls. It has two random functions of its own and forty forwarding stubs, one per
// engine service the effects use; stub k reads word k - 1 of the library's forwarding
// table and jumps there with every register as the effect left it, so the engine's
// functions can lie anywhere while the effects call fixed addresses. The table, the
// random table and the random state's first value come with the library's image.

#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/section.h"

namespace game {

GUEST_SECTION(kEffectLibrarySection, 26);

inline constexpr int32_t kFxlibStubs = 40;
inline constexpr int32_t kFxlibRandTableWords = 128;

// The state of fxlib_local_rand_int, shared by every effect in call order.
inline constexpr guest::Global<uint32_t> fxlib_rand_state{0xE0200690};
// Word k - 1 is the engine function stub k continues at.
inline constexpr guest::GlobalArray<uint32_t, kFxlibStubs> fxlib_forward_table{0xE0200694};
inline constexpr guest::GlobalArray<int32_t, kFxlibRandTableWords> fxlib_rand_table{0xE0200734};

constexpr guest::addr_t fxlib_stub_address(int32_t slot) {
  return 0xE0200410 + 0x10 * static_cast<guest::addr_t>(slot - 1);
}

// A value in 0..max from the library's own generator; advances its state.
uint32_t fxlib_local_rand_int(guest::Rdram rdram, uint32_t max);
// A value in 0..max (sign of the table word) that depends on the index alone.
int32_t fxlib_rand_from_table(guest::Rdram rdram, int32_t max, int32_t index);
// (x, y): copies the 80 x 60 screen region there in strips (181 commands).
void fxlib_draw_screen_strips(guest::Rdram rdram, int32_t x, int32_t y);

// The forwarding stubs as effect code calls them, with the forms their callers use;
// each reaches the engine function its forwarding word names.
namespace fxlib {

template <class Signature>
constexpr guest::Callee<Signature> stub(const char* name, int32_t slot) {
  return {name, kEffectLibrarySection.value, fxlib_stub_address(slot)};
}

// (destination float matrix, angle in degrees, axis x, y, z)
inline constexpr auto mtx_rotate = stub<void(guest::addr_t, float, float, float, float)>("fxlib_mtx_rotate", 1);
// (destination, x, y, z)
inline constexpr auto mtx_translate = stub<void(guest::addr_t, float, float, float)>("fxlib_mtx_translate", 2);
inline constexpr auto mtx_translate_fixed =
    stub<void(guest::addr_t, float, float, float)>("fxlib_mtx_translate_fixed", 3);
inline constexpr auto mtx_scale = stub<void(guest::addr_t, float, float, float)>("fxlib_mtx_scale", 4);
// (first, second, destination): the first's transform applies first
inline constexpr auto mtx_multiply = stub<void(guest::addr_t, guest::addr_t, guest::addr_t)>("fxlib_mtx_multiply", 5);
// (source float matrix, destination fixed-point matrix)
inline constexpr auto mtx_to_fixed = stub<void(guest::addr_t, guest::addr_t)>("fxlib_mtx_to_fixed", 6);
inline constexpr auto enqueue_draw = stub<DrawQueueEntry(DrawQueueRequest)>("fxlib_enqueue_draw", 8);
inline constexpr auto spawn_instance = stub<EffectObject(EffectDescriptor)>("fxlib_spawn_instance", 9);
inline constexpr auto destroy_instance = stub<void(EffectObject)>("fxlib_destroy_instance", 10);
// (size): a block, or 0 when none is free
inline constexpr auto heap_alloc = stub<guest::addr_t(uint32_t)>("fxlib_heap_alloc", 11);
inline constexpr auto mem_clear = stub<void(guest::addr_t, uint32_t)>("fxlib_mem_clear", 12);
// (n): the engine's random integer in 0..n
inline constexpr auto game_rand_int = stub<int32_t(int32_t)>("fxlib_game_rand_int", 14);
inline constexpr auto wrap_angle = stub<float(float)>("fxlib_wrap_angle", 15);
inline constexpr auto sin_deg = stub<float(float)>("fxlib_sin_deg", 16);
inline constexpr auto cos_deg = stub<float(float)>("fxlib_cos_deg", 17);
// (x1, y1, x2, y2): the heading in degrees from point 1 to point 2
inline constexpr auto atan2 = stub<float(float, float, float, float)>("fxlib_atan2", 18);
inline constexpr auto load_effect = stub<void(int32_t)>("fxlib_load_effect", 20);
inline constexpr auto sqrtf = stub<float(float)>("fxlib_sqrtf", 21);

}  // namespace fxlib

}  // namespace game
