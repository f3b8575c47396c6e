// Battle area s210's colour cycle on its enemy's part.

#include "battle_unique/s210_area.h"

#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "script_interpreter/native.h"

namespace game {

namespace s210_area {

constexpr int32_t kPart = 1;
constexpr int32_t kPhaseWord = 1;  // scratch words 0 and 2 are cleared with it
// The phase moves 10 degrees per call, so the colours repeat after 36 calls.
constexpr int32_t kPhaseStep = 10, kTurn = 360;
// Neighbouring entries lie 25 degrees apart, so the 20 entries span 475 degrees, more than one
// full wave. Green runs 45 and blue 90 degrees ahead of red.
constexpr int32_t kColours = 20, kEntryStep = 25, kGreenShift = 45, kBlueShift = 90;
constexpr double kLevelScale = 56.0;
// Image-effect kinds and their arguments.
constexpr int32_t kColourList = 17, kListEntry = 12, kComponentEffect = 15;
constexpr int32_t kListComponent = 0, kEffectComponent = 1;
constexpr int32_t kOpaque = 255;
constexpr uint32_t kAlpha = 0xFF;

// (sin t + 1) * 56, truncated: 0 to 112.
uint8_t level(guest::Rdram rdram, int32_t t) {
  // Adding 1 before scaling keeps the result from going negative: t = 270 gives 0, t = 0 gives 56
  // and t = 90 gives 112. The largest t used here is 350 + 475 + 90 = 915, well within the 16 bits
  // it is narrowed to.
  return static_cast<uint8_t>(static_cast<int32_t>(
      (static_cast<double>(call::sine_of_int_degrees(rdram, static_cast<int16_t>(t))) + 1.0) * kLevelScale));
}

}  // namespace s210_area

// Sets up a 20-entry colour list on the first call, then on each call, the first included,
// advances the phase and rewrites all entries. It returns blocked every time, so it does not end
// by itself.
int32_t CyclePartPaletteColors(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace s210_area;
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  const int32_t sprite = call::actor_part_by_index(rdram, actor, kPart).sprite_instance();
  // Control falls through to the phase step below, so the first colours shown belong to phase 10,
  // not 0.
  if (isInitialCall) {
    script.scratch(1) = 0;
    script.scratch(2) = 0;
    script.scratch(0) = 0;
    call::npc_sprite_apply_imgfx(rdram, sprite, kListComponent, kColourList, kColours, 0, 0, kOpaque, 0);
  }
  call::npc_sprite_apply_imgfx(rdram, sprite, kEffectComponent, kComponentEffect,
                               static_cast<int32_t>(data::kS210ComponentImgFx), kOpaque, 0, kOpaque, 0);
  // The phase stays between 0 and 350: 350 + 10 reaches 360 and wraps to 0.
  int32_t phase = static_cast<int32_t>(script.scratch(kPhaseWord)) + kPhaseStep;
  if (phase >= kTurn)
    phase %= kTurn;
  script.scratch(kPhaseWord) = static_cast<uint32_t>(phase);

  const int32_t base = static_cast<int16_t>(script.scratch(kPhaseWord) & 0xFFFF);
  uint8_t red[kColours], green[kColours], blue[kColours];
  for (int32_t i = 0; i < kColours; ++i) {
    // At phase 10, entry 0 takes its red from 10 degrees and entry 3 from 85.
    const int32_t t = base + kEntryStep * i;
    red[i] = level(rdram, t);
    green[i] = level(rdram, t + kGreenShift);
    blue[i] = level(rdram, t + kBlueShift);
  }
  for (int32_t i = 0; i < kColours; ++i) {
    // Packed with red in the top byte and alpha in the lowest. For t = 0 the levels are 56, 95 and
    // 112, which gives 0x385F70FF.
    const uint32_t colour = static_cast<uint32_t>(red[i]) << 24 | static_cast<uint32_t>(green[i]) << 16 |
                            static_cast<uint32_t>(blue[i]) << 8 | kAlpha;
    call::npc_sprite_apply_imgfx(rdram, sprite, kListComponent, kListEntry, i, static_cast<int32_t>(colour), 0, kOpaque,
                                 0);
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kS210AreaSection, 0x80218000, CyclePartPaletteColors)

}  // namespace game
