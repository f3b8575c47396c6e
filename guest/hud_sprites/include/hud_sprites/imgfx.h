#pragma once

// Image effects: a flat 4-bit raster (a sprite component, a HUD element, a picture of a
// room) drawn as a textured mesh that an effect can deform, animate, tint or fade. An
// effect lives in one of 90 instances; users reserve a chain of them, set an effect
// kind on an instance, draw images through it every frame and release it.
//
// Memory: the instance table and two vertex buffers (one per display context) come from
// the sprite heap at start-up; keyframe animations keep two vertex buffers and two
// patched copies of their display list each (from game_alloc); blocks a display list in
// flight may still read are freed four frames late through the deferred-free queue.

#include "data/hud_sprites.h"
#include "game_data/camera.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "hud_sprites/sprite_shading.h"
#include "hud_sprites/sprites.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr int32_t kImgFxInstances = 90;

// Flags of ImgFxInstance::flags.
inline constexpr uint32_t kImgFxInUse = 0x1;
inline constexpr uint32_t kImgFxCullBack = 0x2;
inline constexpr uint32_t kImgFxCullFront = 0x4;
inline constexpr uint32_t kImgFxNoRenderState = 0x10;  // append the mesh alone
inline constexpr uint32_t kImgFxNoTextures = 0x20;     // the caller loaded palette and texels
inline constexpr uint32_t kImgFxNoDepth = 0x40;
inline constexpr uint32_t kImgFxAnimLoops = 0x80;
inline constexpr uint32_t kImgFxAnimBackwards = 0x100;
inline constexpr uint32_t kImgFxAnimRestart = 0x200;
inline constexpr uint32_t kImgFxAlphaCoverage = 0x400;
inline constexpr uint32_t kImgFxAnimHoldAtEnd = 0x800;
inline constexpr uint32_t kImgFxEndAfterDraw = 0x1000;
inline constexpr uint32_t kImgFxAnimColors = 0x2000 | 0x8000;  // keyframe colours (normals in mode 11)
inline constexpr uint32_t kImgFxAnimHeld = 0x4000;
inline constexpr uint32_t kImgFxPointSample = 0x10000;
inline constexpr uint32_t kImgFxClearAfterDraw = 0x20000;
inline constexpr uint32_t kImgFxShaded = 0x80000 | 0x100000;  // the caller asks for sprite shading

// Mesh kinds (`mesh_type`).
inline constexpr uint8_t kImgFxMeshStrips = 0;
inline constexpr uint8_t kImgFxMeshGrid = 1;
inline constexpr uint8_t kImgFxMeshAnimated = 2;
inline constexpr uint8_t kImgFxMeshGridTall = 3;  // drawn as a grid
inline constexpr uint8_t kImgFxMeshOverlay = 4;   // strips with an overlay pass

// Effect kinds of imgfx_update.
enum ImgFxKind : int32_t {
  kImgFxReset = 0,
  kImgFxClearMotion = 1,
  kImgFxClearColor = 2,
  kImgFxResetToo = 3,
  kImgFxWave = 4,
  kImgFxAnimation = 5,
  kImgFxTint = 6,
  kImgFxTint2 = 7,
  kImgFxTint3 = 8,
  kImgFxLightUp = 9,
  kImgFxLightUp2 = 10,
  kImgFxVertexColorsMultiply = 11,
  kImgFxVertexColorsLighten = 12,
  kImgFxNoise = 13,
  kImgFxSilhouette = 14,
  kImgFxOverlayPattern = 15,
  kImgFxOverlayPattern2 = 16,
  kImgFxAllocColors = 17,
};

struct ImgFxInstance : guest::Record<ImgFxInstance, 0x7C> {
  using Record::Record;
  GUEST_FIELD(uint8_t, index, 0x00);  // its own index
  GUEST_FIELD(uint8_t, mesh_type, 0x01);
  GUEST_FIELD(uint8_t, render_type, 0x02);  // 0..16
  GUEST_FIELD(uint8_t, columns, 0x03);      // grid quads across
  GUEST_FIELD(uint8_t, rows, 0x04);         // grid quads down; strips: their count
  GUEST_FIELD(int8_t, motion_kind, 0x05);   // effect slot 1: 0, 4 wave, 5 animation
  GUEST_FIELD(int8_t, color_kind, 0x06);    // effect slot 2: 0 or 6..16
  GUEST_FIELD(uint16_t, first_vertex, 0x08);
  GUEST_FIELD(uint16_t, last_vertex, 0x0A);  // inclusive
  GUEST_ARRAY(uint16_t, mesh_counter, 0x0C, 2);
  GUEST_FIELD(int16_t, next, 0x10);  // of the same reservation; -1 ends it
  GUEST_FIELD(uint32_t, flags, 0x14);
  GUEST_ARRAY(int32_t, motion_param, 0x1C, 4);   // slot 1; for an animation its number, speed, interval
  GUEST_ARRAY(int32_t, color_param, 0x2C, 4);    // slot 2; [3] the opacity of render types 2 and 15
  GUEST_ARRAY(uint32_t, effect_word, 0x1C, 16);  // both parameter blocks and the working values
  GUEST_ARRAY(float, wave_phase, 0x3C, 3);
  GUEST_FIELD(float, anim_time, 0x3C);            // frames into the current keyframe
  GUEST_FIELD(float, anim_keyframe, 0x40);        // the current keyframe
  GUEST_ARRAY(float, overlay_scroll, 0x4C, 2);    // s and t, quarter texels
  GUEST_FIELD(uint32_t, colors, 0x5C);            // {r, g, b, a} per vertex, or 0
  GUEST_FIELD(uint16_t, colors_size, 0x60);       // bytes
  GUEST_FIELD(uint32_t, anim_header_rom, 0x64);   // of the animation loaded, 0 none
  GUEST_ARRAY(uint32_t, anim_vertices, 0x68, 2);  // per frame parity
  GUEST_ARRAY(uint32_t, anim_list, 0x70, 2);      // patched display-list copies, per frame parity
  GUEST_FIELD(uint32_t, other_mode_l, 0x78);      // second-cycle render mode of the last draw
};

// The image handed to imgfx_render_image: 4-bit texels, rows of width / 2 bytes, and a
// palette of 16 colours; placed with its top-left corner at (x, y), y growing upwards.
struct ImgFxImage : guest::Record<ImgFxImage, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, raster, 0x00);
  GUEST_FIELD(uint32_t, palette, 0x04);
  GUEST_FIELD(uint16_t, width, 0x08);
  GUEST_FIELD(uint16_t, height, 0x0A);
  GUEST_FIELD(int16_t, x, 0x0C);
  GUEST_FIELD(int16_t, y, 0x0E);
  GUEST_FIELD(uint8_t, alpha, 0x10);  // 0 draws nothing
};
// The sprite drawing's name for the same descriptor.
using ImgFxRasterDesc = ImgFxImage;

// The image being drawn, filled from the ImgFxImage on every draw.
struct ImgFxCurrentImage : guest::Record<ImgFxCurrentImage, 0x28> {
  using Record::Record;
  GUEST_FIELD(uint32_t, raster, 0x00);
  GUEST_FIELD(uint32_t, palette, 0x04);
  GUEST_FIELD(uint16_t, width, 0x08);
  GUEST_FIELD(uint16_t, height, 0x0A);
  GUEST_FIELD(int16_t, x, 0x0C);
  GUEST_FIELD(int16_t, y, 0x0E);
  GUEST_FIELD(uint16_t, cleared_18, 0x18);
  GUEST_FIELD(uint16_t, cleared_1e, 0x1E);
  GUEST_FIELD(uint8_t, alpha, 0x24);
};

// A mesh vertex, the renderer's vertex layout.
struct ImgFxVertex : guest::Record<ImgFxVertex, 0x10> {
  using Record::Record;
  GUEST_FIELD(int16_t, x, 0x0);
  GUEST_FIELD(int16_t, y, 0x2);
  GUEST_FIELD(int16_t, z, 0x4);
  GUEST_FIELD(int16_t, s, 0x8);  // texels x 32, biased by 256 texels
  GUEST_FIELD(int16_t, t, 0xA);
  GUEST_ARRAY(uint8_t, color, 0xC, 4);  // r, g, b (a normal when lit), a
};
// Texture coordinates of meshes carry a 256-texel bias: column c is (c + 256) * 32.
constexpr int16_t imgfx_texel_coord(int32_t texel) { return static_cast<int16_t>((texel + 256) * 32); }

// A keyframe animation's header, as it lies in the cartridge's animation block; its
// offsets are from the block's start.
struct ImgFxAnimHeader : guest::Record<ImgFxAnimHeader, 0x10> {
  using Record::Record;
  static constexpr uint16_t kModelUnits = 0x1;  // `flags`: else fractions of the image's size
  GUEST_FIELD(uint32_t, keyframes, 0x0);        // 12 bytes a vertex a keyframe
  GUEST_FIELD(uint32_t, gfx, 0x4);              // the display list that draws the mesh
  GUEST_FIELD(uint16_t, vertex_count, 0x8);
  GUEST_FIELD(uint16_t, gfx_count, 0xA);  // 8-byte commands
  GUEST_FIELD(uint16_t, keyframe_count, 0xC);
  GUEST_FIELD(uint16_t, flags, 0xE);
};
// One vertex of a keyframe.
struct ImgFxKeyframeVertex : guest::Record<ImgFxKeyframeVertex, 0xC> {
  using Record::Record;
  GUEST_FIELD(int16_t, x, 0x0);
  GUEST_FIELD(int16_t, y, 0x2);
  GUEST_FIELD(int16_t, z, 0x4);
  GUEST_FIELD(uint8_t, s, 0x6);
  GUEST_FIELD(uint8_t, t, 0x7);
  GUEST_ARRAY(int8_t, color, 0x8, 3);  // a normal or a colour
};
inline constexpr uint32_t kImgFxAnimBlockRom = 0x24B7F0;

// The pattern of effect kinds 15 and 16, laid over the image in a second pass.
struct ImgFxOverlay : guest::Record<ImgFxOverlay, 0x18> {
  using Record::Record;
  GUEST_FIELD(uint32_t, raster, 0x00);
  GUEST_FIELD(uint32_t, palette, 0x04);
  GUEST_FIELD(uint16_t, width, 0x08);
  GUEST_FIELD(uint16_t, height, 0x0A);
  GUEST_FIELD(int32_t, scroll_s, 0x0C);  // quarter texels a drawn frame
  GUEST_FIELD(int32_t, scroll_t, 0x10);
  GUEST_FIELD(uint32_t, gfx, 0x14);
};

// One render type's blender words and whether it is translucent.
struct ImgFxRenderMode : guest::Record<ImgFxRenderMode, 0xC> {
  using Record::Record;
  GUEST_FIELD(uint32_t, cycle1, 0x0);
  GUEST_FIELD(uint32_t, cycle2, 0x4);
  GUEST_FIELD(uint8_t, flags, 0x8);  // bit 0: translucent
};

// The two directional lights of render type 11, after an ambient light of 8 bytes.
struct ImgFxLights : guest::Record<ImgFxLights, 0x28> {
  using Record::Record;
  static constexpr uint32_t kAmbient = 0x00, kLight1 = 0x08, kLight2 = 0x18;
  GUEST_FIELD(int8_t, light1_dir_x, 0x10);
  GUEST_FIELD(int8_t, light1_dir_z, 0x12);
  GUEST_FIELD(int8_t, light2_dir_x, 0x20);
  GUEST_FIELD(int8_t, light2_dir_z, 0x22);
};

// Heap blocks the image effects retire are freed a few frames late, so that a display list
// the renderer still reads never points at freed memory.
struct ImgFxDeferredFree : guest::Record<ImgFxDeferredFree, 8> {
  using Record::Record;
  GUEST_FIELD(uint32_t, block, 0x0);     // 0: the entry is free
  GUEST_FIELD(uint8_t, countdown, 0x4);  // frames left
  GUEST_FIELD(uint8_t, heap, 0x5);       // 0: the general heap; otherwise game_alloc's heap
};
inline constexpr int32_t kImgFxDeferredFrees = 8;
inline constexpr guest::GlobalRecordArray<ImgFxDeferredFree, kImgFxDeferredFrees> imgfx_deferred_frees{0x80156F20};
inline constexpr uint8_t kImgFxDeferFrames = 4;

// The system's globals.
GUEST_DATA(guest::kNoSection, 0x80156948, imgfx_vertex_buffers,
           guest::GlobalArray<uint32_t, 2>)                                              // one per display context
GUEST_DATA(guest::kNoSection, 0x80156950, imgfx_vertex_buffer, guest::Global<uint32_t>)  // this frame's
GUEST_DATA(guest::kSection2, 0x8014EE14, imgfx_vertex_count, guest::Global<uint16_t>)    // used of this frame's
GUEST_DATA(guest::kSection2, 0x8014EE60, imgfx_vertex_budget, guest::Global<uint16_t>)   // vertices a buffer
GUEST_DATA(guest::kNoSection, 0x80156954, imgfx_instance_table, guest::Global<uint32_t>)
inline constexpr guest::GlobalRecordArray<ImgFxAnimHeader, kImgFxInstances> imgfx_anim_headers{0x80156980};
inline constexpr guest::GlobalPointer<ImgFxCurrentImage> imgfx_current_image{0x8014EE10};

// The game's data the effects read.
GUEST_DATA(guest::kSection2, 0x8014EF64, kImgFxAnimOffsets, guest::addr_t)  // a word per animation number
GUEST_DATA(guest::kSection2, 0x8014EE68, kImgFxSetupList, guest::addr_t)    // the shared render set-up
inline constexpr guest::GlobalRecordArray<ImgFxRenderMode, 17> imgfx_render_modes{0x8014EE98};
inline constexpr guest::GlobalRecord<ImgFxLights> imgfx_lights{0x8014EE18};
GUEST_DATA(guest::kSection2, 0x80151138, imgfx_color_alpha_divisor, guest::Global<double>)  // vertex-colour alpha
GUEST_DATA(guest::kSection2, 0x80151030, imgfx_light_up_full, guest::Global<double>)        // kinds 9 and 10
GUEST_DATA(guest::kSection2, 0x80151050, imgfx_image_alpha_divisor, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x801510E8, imgfx_anim_fraction_scale, guest::Global<double>)
GUEST_DATA(guest::kSection2, 0x801510F0, imgfx_anim_shade_step_between, guest::Global<double>)  // interpolating
GUEST_DATA(guest::kSection2, 0x801510F8, imgfx_anim_shade_step, guest::Global<double>)
// The three wave phases' divisors and wrap limits: {divisor, wrap} for each.
GUEST_DATA(guest::kSection2, 0x80151100, imgfx_wave_steps, guest::GlobalArray<double, 6>)
GUEST_DATA(guest::kSection2, 0x80151130, imgfx_wave_phase_limit, guest::Global<double>)
// The two viewports of the silhouette pass while the in-battle byte is 2.
inline constexpr guest::GlobalRecord<CameraViewport> imgfx_fixed_viewport{0x8014EE40};
inline constexpr guest::GlobalRecord<CameraViewport> imgfx_fixed_silhouette_viewport{0x8014EE50};

// The sprite shading the drawers consult: the current profile's flags (sprite_shading.h).
inline constexpr uint16_t kShadingOn = ShadingProfile::kShaded;
inline constexpr uint16_t kShadingSilhouette = ShadingProfile::kSilhouette;

// Set-up, instances and the deferred frees.
void imgfx_init(guest::Rdram rdram);
void imgfx_instance_clear_buffers(guest::Rdram rdram, ImgFxInstance instance);
void imgfx_instance_reset(guest::Rdram rdram, ImgFxInstance instance);
// No range check.
ImgFxInstance imgfx_get_instance(guest::Rdram rdram, int32_t index);
// Queues `block` for release four ticks later; with all eight entries busy it is dropped
// (and never freed).
void imgfx_defer_free(guest::Rdram rdram, guest::addr_t block, uint8_t heap);
// Counts down the queued blocks and frees those that are due.
void imgfx_deferred_free_tick(guest::Rdram rdram);
// The frame's call of the tick.
void step_deferred_frees(guest::Rdram rdram);
// The instance's header copy, the animation (motion parameter 0) loaded with its buffers
// and patched display lists when it is not the one loaded already.
ImgFxAnimHeader imgfx_load_anim_header(guest::Rdram rdram, ImgFxInstance instance);
// Copies the colour array into the colours of the instance's vertices, alpha scaled by
// the image's.
void imgfx_apply_vertex_colours(guest::Rdram rdram, ImgFxInstance instance);

// The first index of a chain of `count` instances (1..89), or -1 when fewer are free.
int32_t imgfx_alloc(guest::Rdram rdram, int32_t count);
void imgfx_free(guest::Rdram rdram, uint32_t index);
void imgfx_update(guest::Rdram rdram, uint32_t index, int32_t kind, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                  uint32_t flags);
// Draws `image` through instance `index`: 0 drawn (or nothing drawn), 1 drawn and the
// effect ended, 2 drawn and the animation held.
int32_t imgfx_render_image(guest::Rdram rdram, uint32_t index, ImgFxImage image, uint32_t flags, guest::addr_t matrix);
// Builds the instance's vertices for the current image; false when nothing was built.
bool imgfx_make_mesh(guest::Rdram rdram, ImgFxInstance instance);
void imgfx_appendGfx_mesh(guest::Rdram rdram, ImgFxInstance instance, guest::addr_t matrix);
void imgfx_appendGfx_strips(guest::Rdram rdram, ImgFxInstance instance, guest::addr_t matrix);
void imgfx_appendGfx_grid(guest::Rdram rdram, ImgFxInstance instance, guest::addr_t matrix);

// The routines other code reaches only through the ones above (or, for the frame update,
// through the sprite system's frame step in this library).
void imgfx_set_vertex_budget(guest::Rdram rdram, uint16_t vertices);
// The frame's start: this frame's vertex buffer, instance 0 reset, animation buffers and
// colour arrays of instances that no longer use them released.
void imgfx_frame_update(guest::Rdram rdram);
void imgfx_free_chain(guest::Rdram rdram, uint32_t index);
int32_t imgfx_next_in_chain(guest::Rdram rdram, uint32_t index);
void imgfx_drop_anim_buffers(guest::Rdram rdram, ImgFxInstance instance);
void imgfx_wave_defaults(guest::Rdram rdram, ImgFxInstance instance);
void imgfx_change_flags(guest::Rdram rdram, uint32_t index, uint16_t bits, int32_t set);
bool imgfx_build_strips(guest::Rdram rdram, ImgFxInstance instance);
bool imgfx_build_grid(guest::Rdram rdram, ImgFxInstance instance);
void imgfx_wave_vertices(guest::Rdram rdram, ImgFxInstance instance);
void imgfx_anim_vertices(guest::Rdram rdram, ImgFxInstance instance);
void imgfx_draw_anim_mesh(guest::Rdram rdram, ImgFxInstance instance, guest::addr_t matrix);
void imgfx_draw_overlay_pass(guest::Rdram rdram, ImgFxInstance instance, guest::addr_t matrix);

}  // namespace game
