#pragma once

// The effect library: the small overlay at a fixed address that every effect overlay
// calls. It has two random functions of its own and forty forwarding stubs, one per
// engine service the effects use; stub k reads word k - 1 of the library's forwarding
// table and jumps there with every register as the effect left it, so the engine's
// functions can lie anywhere while the effects call fixed addresses. The table, the
// random table and the random state's first value come with the library's image.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "system_library/matrix.h"

namespace game {

GUEST_SECTION(kEffectLibrarySection, 26);

inline constexpr int32_t kFxlibStubs = 40;
inline constexpr int32_t kFxlibRandTableWords = 128;

// The state of fxlib_local_rand_int, shared by every effect in call order.
GUEST_DATA(kEffectLibrarySection, 0xE0200690, fxlib_rand_state, guest::Global<uint32_t>)
// Word k - 1 is the engine function stub k continues at.
GUEST_DATA(kEffectLibrarySection, 0xE0200694, fxlib_forward_table, guest::GlobalArray<uint32_t, 40>)
GUEST_DATA(kEffectLibrarySection, 0xE0200734, fxlib_rand_table, guest::GlobalArray<int32_t, 128>)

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
// (collider mask, the ray's start x, y, z and its length, all by address): a ray cast down
// from the point; nonzero on a hit, the length then holding the distance to it
inline constexpr auto raycast_down =
    stub<int32_t(uint32_t, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t)>("fxlib_raycast_down", 19);
// (id): the effect's code resident, so that its entry can be called directly
inline constexpr auto load_effect = stub<void(int32_t)>("fxlib_load_effect", 20);
inline constexpr auto sqrtf = stub<float(float)>("fxlib_sqrtf", 21);
// (world x, y, z, an index (the effects pass -1), screen x and y outputs): the effects
// use it as the point's projection, the outputs holding its place on the 320 x 240
// screen and the answer 0 when the point is not to be drawn
inline constexpr auto probe_collision =
    stub<int32_t(float, float, float, int32_t, guest::addr_t, guest::addr_t)>("fxlib_probe_collision", 23);
// (the address of the display-list head word, an object's 16-bit id): the object's drawing
// appended at the head, the head advanced past it
inline constexpr auto append_model_gfx = stub<void(guest::addr_t, uint32_t)>("fxlib_append_model_gfx", 22);
// (destination float matrix, normalisation halfword out, vertical field of view in degrees,
// aspect, near, far, scale)
inline constexpr auto mtx_perspective =
    stub<void(guest::addr_t, guest::addr_t, float, float, float, float, float)>("fxlib_mtx_perspective", 24);
// (float matrix, x, y, z, w, outputs x', y', z', w'): the point through the matrix
inline constexpr auto camera_transform_point =
    stub<void(guest::addr_t, float, float, float, float, guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t)>(
        "fxlib_camera_transform_point", 26);

// (destination float matrix, left, right, bottom, top, near, far, scale): the projection
// of that frustum
inline constexpr auto mtx_frustum =
    stub<void(guest::addr_t, float, float, float, float, float, float, float)>("fxlib_mtx_frustum", 34);

// (destination float matrix, rotations x, y, z in degrees, uniform scale, translation
// x, y, z): the whole placement of a model in one matrix, to be multiplied further or
// converted as the other float matrices are
inline constexpr auto mtx_position =
    stub<void(guest::addr_t, float, float, float, float, float, float, float)>("fxlib_mtx_position", 32);

// (mode: 0 flat, 1 scaled or turned; the image, a box style in the caller's data; left, top,
// z, width, height, opacity, darkening; scale x, y; rotations x, y, z; a content callback
// and its argument; a parent matrix, the clip width and height, a matrix output): the
// picture drawn on the screen, the callback called during the draw with its argument and
// the picture's left, top, width and height so that it appends commands of its own
inline constexpr auto draw_image =
    stub<int32_t(int32_t, guest::addr_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, float, float,
                 float, float, float, guest::addr_t, uint32_t, guest::addr_t, int32_t, int32_t, guest::addr_t)>(
        "fxlib_draw_image", 36);

// (destination float matrix, left, right, bottom, top, near, far, scale): an orthographic
// projection
inline constexpr auto mtx_ortho =
    stub<void(guest::addr_t, float, float, float, float, float, float, float)>("fxlib_mtx_ortho", 33);

// (red, green, blue, alpha byte outputs): the models' blend colour
inline constexpr auto get_blend_color =
    stub<void(guest::addr_t, guest::addr_t, guest::addr_t, guest::addr_t)>("fxlib_get_blend_color", 39);

// (sound id, flags, x, y, z): the sound played at that world point
inline constexpr auto sound_play_positional =
    stub<void(int32_t, uint32_t, float, float, float)>("fxlib_sound_play_positional", 40);

// (left, top, right, bottom in screen pixels, a level): the screen rectangle's level, told
// once a frame step
inline constexpr auto screen_rect_op =
    stub<void(int32_t, int32_t, int32_t, int32_t, float)>("fxlib_screen_rect_op", 35);

// (text id, x, y, opacity, 21, 0): that text drawn at the display-list head
inline constexpr auto draw_item =
    stub<void(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>("fxlib_draw_item", 37);
// (text id, 0): the text's width in screen pixels
inline constexpr auto item_metric = stub<int32_t(int32_t, int32_t)>("fxlib_item_metric", 38);

}  // namespace fxlib

}  // namespace game
