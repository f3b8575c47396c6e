// Room sam_05's NPC swept through a moving rainbow, and its wait on the A button.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "guest/arith.h"
#include "room_unique_2/sam_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

namespace sam_05_colours {

// Sweeps moving colours over an enemy's NPC sprite, and separately holds a script until A is
// pressed. Each colour call takes the opacity from the enemy's working word, advances a phase kept
// in the script's scratch word, and sends one colour per vertex to the sprite before choosing the
// render mode. The colour function blocks on every path, so it runs until its script is stopped
// from outside.
constexpr int32_t kOpacityVar = 3;  // the enemy's working word +0x78
constexpr int32_t kVertices = 20, kVertexPhase = 25, kGreenPhase = 45, kBluePhase = 90, kPhaseStep = 10;
constexpr int32_t kAll = 0, kWhole = 1;
constexpr int32_t kImgfxTint = 7, kImgfxVertexColour = 12, kImgfxData = 15, kImgfxColours = 17;
constexpr int8_t kOpaqueMode = 13, kTranslucentMode = 22;
constexpr uint32_t kButtonA = 0x8000;

// Maps a sine of -1 to 1 onto 0 to 112, so the result fits a byte and is never negative: 0 degrees
// gives 56, 90 gives 112 and 270 gives 0.
uint32_t channel(guest::Rdram rdram, int32_t degrees) {
  const double s = call::sine_of_int_degrees(rdram, static_cast<int16_t>(degrees));
  return static_cast<uint32_t>(guest::trunc_w((s + 1.0) * 56.0));
}

}  // namespace sam_05_colours

int32_t sam_05_CycleNpcColors(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace sam_05_colours;
  // The script's owner word is used as the address of an enemy record, so the script must belong
  // to an enemy.
  const EnemyRecord enemy(rdram, static_cast<guest::addr_t>(script.ownerActorId().get()));
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const int32_t sprite = npc.sprite_instance();
  const auto phase = script.scratch(0);
  if (isInitialCall) {
    npc.state_timer() = 0;
    phase = 0;
  }
  const int32_t alpha = enemy.vars(kOpacityVar);
  // At zero opacity the phase is not advanced, so the sweep resumes where it stopped.
  if (alpha == 0) {
    call::npc_sprite_apply_imgfx(rdram, sprite, kWhole, kImgfxTint, 255, 255, 255, 0, 0);
    return kScriptBlocked;
  }
  call::npc_sprite_apply_imgfx(rdram, sprite, kAll, kImgfxColours, kVertices, 0, 0, 255, 0);
  int32_t p = static_cast<int32_t>(phase.get()) + kPhaseStep;
  if (p >= 360)
    p %= 360;
  phase = static_cast<uint32_t>(p);
  const int16_t low = static_cast<int16_t>(p);
  const uint32_t a = static_cast<uint32_t>(alpha) & 0xFF;
  for (int32_t j = 0; j < kVertices; ++j) {
    // Neighbouring vertices lie 25 degrees apart, which spreads the sweep over the sprite: with p
    // = 10, vertex 2 reads red at 60, green at 105 and blue at 150 degrees.
    const int32_t at = static_cast<int16_t>(low + kVertexPhase * j);
    const uint32_t colour = (channel(rdram, at) << 24) | (channel(rdram, at + kGreenPhase) << 16) |
                            (channel(rdram, at + kBluePhase) << 8) | a;
    call::npc_sprite_apply_imgfx(rdram, sprite, kAll, kImgfxVertexColour, j, static_cast<int32_t>(colour), 0, 255, 0);
  }
  // Only an opacity of exactly 255 takes the opaque mode.
  npc.render_mode() = alpha == 255 ? kOpaqueMode : kTranslucentMode;
  call::npc_sprite_apply_imgfx(rdram, sprite, kWhole, kImgfxData, static_cast<int32_t>(data::kSam05NpcImgfxData), alpha,
                               0, alpha, 0);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kSam05Section, 0x802419A4, sam_05_CycleNpcColors)

int32_t sam_05_AwaitButtonPressed(guest::Rdram rdram, ScriptInstance, bool) {
  return (game_status(rdram).buttons_pressed(0) & sam_05_colours::kButtonA) != 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kSam05Section, 0x80241D20, sam_05_AwaitButtonPressed)

}  // namespace game
