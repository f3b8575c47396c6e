#pragma once

// HUD elements: small scripted images (icons, prompts, cursors, digits) drawn flat in the
// HUD passes or, with a transform, as quads in a 3D scene. Each element runs a script of
// 32-bit words that picks its image, size, offsets and opacity frame by frame; images
// named by cache key are copied from the cartridge into the HUD image buffer once.
//
// Ids are slot indices of the current table (0 to 319), with 0x800 added for elements
// created in battle; every operation that takes an id clears that bit.
//
// This header holds the records, constants and globals; the functions are declared in
// `hud_sprites/hud_elements.h`.

#include "data/game_data.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

// The buffer the HUD elements take their graphics from in battle (0: a general-heap
// block of half the size word) and the size word (0x11000 unless a buffer is supplied).
GUEST_DATA(guest::kSection2, 0x8014EFC0, hud_graphics_buffer, guest::Global<uint32_t>)
GUEST_DATA(guest::kSection2, 0x8014EFC4, hud_graphics_buffer_size, guest::Global<uint32_t>)
// The HUD's set-up lists of the two passes (game data).
GUEST_DATA(guest::kSection2, 0x8014F078, kHudBackSetupList, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014F0A0, kHudFrontSetupList, guest::addr_t)
inline constexpr uint32_t kHudGraphicsDefaultSize = 0x11000;

// The current HUD element table: 320 record words (0 = a free slot).
GUEST_DATA(guest::kNoSection, 0x80157960, hud_element_table, guest::Global<uint32_t>)
inline constexpr int32_t kHudElementSlots = 320;
// The world and the battle element table, each with its image buffer (remembered for the
// next switch), the buffer's used-bytes counter and its image and palette caches.
struct HudElementMode {
  guest::addr_t table, buffer, counter, raster_cache, palette_cache;
};
inline constexpr HudElementMode kHudWorldMode{0x80156F60, 0x80157964, 0x80157968, 0x80157970, 0x80157F70};
inline constexpr HudElementMode kHudBattleMode{0x80157460, 0x80158570, 0x80158574, 0x80158580, 0x80158B80};
GUEST_DATA(guest::kNoSection, 0x80151314, hud_image_buffer, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8015133C, hud_buffer_counter, guest::Global<uint32_t>)  // the address of the counter
GUEST_DATA(guest::kNoSection, 0x801512C8, hud_raster_cache, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x801512D0, hud_palette_cache, guest::Global<uint32_t>)
// 0, 1, 2: advanced by the back pass, picks the vertex set of the 3D drawing.
GUEST_DATA(guest::kNoSection, 0x80159180, hud_frame_counter, guest::Global<int32_t>)
inline constexpr int32_t kHudFrameSets = 3;
inline constexpr int32_t kHudElementBattleId = 0x800;
// Elements created in the current table and not yet destroyed.
GUEST_DATA(guest::kNoSection, 0x801512B4, hud_element_count, guest::Global<int32_t>)
// The script an element made with a null script runs.
GUEST_DATA(guest::kSection2, 0x8014EFC8, kHudDefaultScript, guest::addr_t)

// One entry of the image and palette caches: the cartridge offset of the bytes relative to
// the HUD image area (-1: empty; the first empty entry ends the used part) and where the
// copy sits in the image buffer.
struct HudCacheEntry : guest::Record<HudCacheEntry, 8> {
  using Record::Record;
  GUEST_FIELD(int32_t, key, 0x0);
  GUEST_FIELD(uint32_t, address, 0x4);
};
inline constexpr int32_t kHudImageCacheEntries = 192;
inline constexpr uint32_t kHudImageArea = 0x1CC310;  // cartridge address of key 0
// The icons' images and palettes: their offsets from the HUD image area, by icon number
// (base program data).
inline constexpr uint32_t kHudPaletteBytes = 32;

// A size preset: width and height, and the bytes of an image of that size.
struct HudSizePreset : guest::Record<HudSizePreset, 6> {
  using Record::Record;
  GUEST_FIELD(int16_t, width, 0x0);
  GUEST_FIELD(int16_t, height, 0x2);
  GUEST_FIELD(int16_t, bytes, 0x4);
};
inline constexpr guest::GlobalRecordArray<HudSizePreset, 128> hud_size_presets{0x8014EFCC};

// One HUD element, from `game_alloc`.
struct HudElement : guest::Record<HudElement, 0x54> {
  using Record::Record;
  static constexpr uint32_t kLive = 0x1;
  static constexpr uint32_t kFrozen = 0x2;
  static constexpr uint32_t kScriptDone = 0x4;
  static constexpr uint32_t kZoomed = 0x10;
  static constexpr uint32_t kTranslucent = 0x20;
  static constexpr uint32_t kLatePass = 0x40;
  static constexpr uint32_t kManual = 0x80;
  static constexpr uint32_t kSizeTween = 0x100;
  static constexpr uint32_t kTweenReverse = 0x200;
  static constexpr uint32_t kBattle = 0x400;
  static constexpr uint32_t kRescaled = 0x800;
  static constexpr uint32_t kFlipX = 0x1000;
  static constexpr uint32_t kFlipY = 0x2000;
  static constexpr uint32_t kFormatCI4 = 0x4000;
  static constexpr uint32_t kFilterAverage = 0x8000;
  static constexpr uint32_t kHasTransform = 0x10000;
  static constexpr uint32_t kNoFxInstance = 0x20000;
  static constexpr uint32_t kDestroyPending = 0x40000;
  static constexpr uint32_t kFormatIA8 = 0x80000;
  static constexpr uint32_t kCustomSize = 0x100000;
  static constexpr uint32_t kHidden = 0x200000;
  static constexpr uint32_t kRelativeAssets = 0x400000;
  static constexpr uint32_t kEdgeAntialias = 0x800000;
  static constexpr uint32_t kTag = 0x0F000000;
  static constexpr uint32_t kMasked = 0x10000000;
  static constexpr uint32_t kDropShadow = 0x20000000;
  static constexpr uint32_t kCamera1 = 0x40000000;
  GUEST_FIELD(uint32_t, flags, 0x00);  // 0: not live
  GUEST_FIELD(uint32_t, scriptCursor, 0x04);
  GUEST_FIELD(uint32_t, scriptBase, 0x08);
  GUEST_FIELD(uint32_t, scriptLoop, 0x0C);
  GUEST_FIELD(uint32_t, raster, 0x10);
  GUEST_FIELD(uint32_t, palette, 0x14);
  GUEST_FIELD(uint32_t, assetBase, 0x18);
  GUEST_FIELD(uint32_t, transform, 0x1C);
  GUEST_FIELD(float, tweenStepW, 0x20);
  GUEST_FIELD(float, tweenStepH, 0x24);
  GUEST_FIELD(float, tweenW, 0x28);
  GUEST_FIELD(float, tweenH, 0x2C);
  GUEST_FIELD(float, scale, 0x30);
  GUEST_FIELD(int32_t, texStepX, 0x34);  // 1024: one texel a pixel
  GUEST_FIELD(int32_t, texStepY, 0x38);
  GUEST_FIELD(int16_t, screenX, 0x3C);
  GUEST_FIELD(int16_t, screenY, 0x3E);
  GUEST_FIELD(int8_t, nudgeX, 0x40);
  GUEST_FIELD(int8_t, nudgeY, 0x41);
  GUEST_FIELD(int8_t, extraOffsetX, 0x42);
  GUEST_FIELD(int8_t, extraOffsetY, 0x43);
  GUEST_FIELD(int8_t, drawOrder, 0x44);   // larger keys are drawn first
  GUEST_FIELD(int8_t, drawPreset, 0x45);  // negative: not drawn
  GUEST_FIELD(int8_t, texPreset, 0x46);
  GUEST_FIELD(uint8_t, waitFrames, 0x47);
  GUEST_FIELD(uint8_t, zoomW, 0x48);
  GUEST_FIELD(uint8_t, zoomH, 0x49);
  GUEST_FIELD(uint8_t, opacity, 0x4A);
  GUEST_FIELD(uint8_t, tintR, 0x4B);
  GUEST_FIELD(uint8_t, tintG, 0x4C);
  GUEST_FIELD(uint8_t, tintB, 0x4D);
  GUEST_FIELD(uint8_t, customTexW, 0x4E);
  GUEST_FIELD(uint8_t, customTexH, 0x4F);
  GUEST_FIELD(uint8_t, customDrawW, 0x50);
  GUEST_FIELD(uint8_t, customDrawH, 0x51);
};

// The 3D placement of an element, from the general heap, with three sets of four vertices
// that the 3D drawing fills in turn.
struct HudElementTransform : guest::Record<HudElementTransform, 0xF0> {
  using Record::Record;
  GUEST_FIELD(int32_t, imgfx_index, 0x00);  // an fx transform's own image-effect instance
  GUEST_FIELD(float, position_x, 0x04);
  GUEST_FIELD(float, position_y, 0x08);
  GUEST_FIELD(float, position_z, 0x0C);
  GUEST_FIELD(float, rotation_x, 0x10);
  GUEST_FIELD(float, rotation_y, 0x14);
  GUEST_FIELD(float, rotation_z, 0x18);
  GUEST_FIELD(float, scale_x, 0x1C);
  GUEST_FIELD(float, scale_y, 0x20);
  GUEST_FIELD(float, scale_z, 0x24);
  GUEST_FIELD(int16_t, pivot_x, 0x28);
  GUEST_FIELD(int16_t, pivot_y, 0x2A);
  static constexpr uint32_t kVertexSets = 0x30;  // + 64 * set
};

// Script opcodes.
enum HudScriptOp : uint32_t {
  kHudOpEnd = 0,
  kHudOpShowImage = 1,
  kHudOpShowImagePal = 2,
  kHudOpJump = 3,
  kHudOpMark = 4,
  kHudOpSizePreset = 5,
  kHudOpScaledPresets = 6,
  kHudOpTweenPresets = 7,
  kHudOpFormatCI4On = 8,
  kHudOpFormatCI4Off = 9,
  kHudOpNudgeX = 10,
  kHudOpNudgeY = 11,
  kHudOpSetNudge = 12,
  kHudOpShowCachedImage = 13,
  kHudOpZoom = 14,
  kHudOpOpacity = 15,
  kHudOpWaitRandom = 16,
  kHudOpDestroy = 17,
  kHudOpFormatIA8 = 18,
  kHudOpCustomSize = 19,
  kHudOpJumpChance = 20,
  kHudOpSetTag = 21,
  kHudOpHalt = 22,
  kHudOpBranchRandom = 23,
  kHudOpSetFlags = 24,
  kHudOpClearFlags = 25,
  kHudOpSound = 26,
  kHudOpPivot = 27,
  kHudScriptOps = 28,
};

// Runs commands until one waits. A script that never waits (a loop without an image or a
// wait) would hold the frame for ever; after kHudCommandsPerTurn commands its turn ends
// with a line, and it goes on at the next frame.
inline constexpr int32_t kHudCommandsPerTurn = 4096;
}  // namespace game
