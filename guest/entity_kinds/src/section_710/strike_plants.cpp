// The struck plants and the strike flash.

#include "entity_kinds/strike_plants.h"

#include <algorithm>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/system_library.h"
#include "data/entity_kinds.h"
#include "entities_models/animators.h"
#include "entities_models/entity_commands.h"
#include "entity_kinds/kind_data.h"
#include "entity_kinds/kind_drawing.h"
#include "game_data/camera.h"
#include "game_data/player_record.h"
#include "guest/frame.h"

namespace game {

namespace {

// Makes plants react when the player strikes them, and runs the flash that goes with one kind.
// That plant's init creates the flash entity and the two store each other's slots. A strike raises
// the flash's trigger; the flash's own update takes it, then tilts, fades and shrinks until it is
// hidden again. The other two idle callbacks use no flash and react on each call that finds them
// struck.
constexpr float kFlashStartTilt = -25.0f, kFlashEndTilt = 8.0f, kFlashStartSize = 1.8f;
constexpr uint8_t kFlashFade = 6;
constexpr uint32_t kFlashMatrix = 0x1098, kFlashList = 0x0A0013B8;
constexpr uint64_t kFlashCombine = 0xFFB3FFFF2CFE7Full;

// Contact alone isn't enough: the player's strike flag must be set in the same call, so merely
// touching the plant does nothing.
bool struck(guest::Rdram rdram, Entity plant) {
  return (player_record(rdram).flags2() & kPlayerStrikes) != 0 &&
         (plant.contact_set() & (kEntityContactHammer | kEntityContactInteract)) != 0;
}

void react(guest::Rdram rdram, Entity plant, uint32_t script) {
  // The command list runs before the animation script starts, so this script is the last one set
  // if the list starts one too.
  call::run_entity_commandlist(rdram, plant);
  call::animator_start_script(rdram, plant.model_id(), script);
}

}  // namespace

void entity_StrikePlant_init(guest::Rdram rdram, Entity plant) {
  call::animator_lookup(rdram, plant.model_id()).render_mode() = kStrikePlantRenderMode;
  const int32_t slot = call::create_entity(rdram, EntityKindDescriptor(rdram, data::kStrikeFlashBlueprint),
                                           guest::trunc_w(plant.pos().x()), guest::trunc_w(plant.pos().y()),
                                           guest::trunc_w(plant.pos().z()), 0, 0x80000000u);
  // Idle finds the flash through this slot, and the flash finds its plant through the slot stored
  // below. Both are needed before either callback runs.
  kinds::data_of<StrikePlantData>(plant).flash() = static_cast<int16_t>(slot);
  const Entity flash = call::entity_lookup(rdram, slot);
  const auto flash_data = kinds::data_of<StrikeFlashData>(flash);
  flash_data.plant() = plant.slot();
  flash_data.plant_yaw() = flash.rotation().y();
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BB6E0, entity_StrikePlant_init)

// A strike of the armed plant disarms it; it shows the flash unless the last one is still
// pending.
void entity_StrikePlant_idle(guest::Rdram rdram, Entity plant) {
  if (!struck(rdram, plant) || (plant.flags() & kStrikePlantArmed) == 0)
    return;
  // Disarming comes before the trigger check, so a strike while a trigger is pending uses up the
  // arming without any reaction. Later strikes are ignored until the flag is set again.
  plant.flags() = plant.flags() & ~kStrikePlantArmed;
  const Entity flash = call::entity_lookup(rdram, kinds::data_of<StrikePlantData>(plant).flash());
  const auto flash_data = kinds::data_of<StrikeFlashData>(flash);
  if (flash_data.trigger() != 0)
    return;
  // The flash reads the trigger only in state 0. If set while a flash is still showing, it waits
  // and starts another when that one ends.
  flash_data.trigger() = 1;
  react(rdram, plant, kStrikePlantScript);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BB648, entity_StrikePlant_idle)

void entity_StrikePlant_idle_plain(guest::Rdram rdram, Entity plant) {
  if (struck(rdram, plant))
    react(rdram, plant, kStrikePlantScript);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BBCC0, entity_StrikePlant_idle_plain)

void entity_StrikePlantB_idle(guest::Rdram rdram, Entity plant) {
  if (struck(rdram, plant))
    react(rdram, plant, kStrikePlantBScript);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BBD1C, entity_StrikePlantB_idle)

void entity_StrikeFlash_init(guest::Rdram, Entity flash) {
  // Size 0 keeps the flash out of sight until it is triggered. Drawing uses the x scale for all
  // three axes, so clearing this one is enough.
  flash.scale().x() = 0.0f;
  flash.render_setup() = call::entity_StrikeFlash_setup_render.address;
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BB778, entity_StrikeFlash_init)

void entity_StrikeFlash_update(guest::Rdram rdram, Entity flash) {
  const auto data = kinds::data_of<StrikeFlashData>(flash);
  if (data.state() == 0) {
    if (data.trigger() != 0) {
      // Taking the trigger here lets the plant's next strike be accepted while this flash is still
      // playing.
      data.trigger() = 0;
      data.state() = 1;
      flash.rotation().z() = kFlashStartTilt;
      flash.scale().x() = kFlashStartSize;
      flash.alpha() = 0xFF;
    }
  } else if (data.state() == 1) {
    // Climbs 1 degree a call from -25 and would reach 8 after 33 calls, where it stays.
    flash.rotation().z() = std::min(flash.rotation().z() + 1.0f, kFlashEndTilt);
    flash.alpha() = static_cast<uint8_t>(flash.alpha() - kFlashFade);
    // Keeps the byte from wrapping. From 255 the 42nd step gives 3, which is raised to 6; after
    // that each step gives 0 and is raised to 6 again.
    if (flash.alpha() < kFlashFade)
      flash.alpha() = kFlashFade;
    flash.scale().x() = static_cast<float>(flash.scale().x() - data::strike_flash_shrink(rdram));
    // Size, not tilt or alpha, ends the flash. It drops to 0 and state 0 waits for the next
    // trigger.
    if (static_cast<double>(flash.scale().x()) <= data::strike_flash_end_size(rdram)) {
      data.state() = 0;
      flash.scale().x() = 0.0f;
    }
    flash.scale().y() = flash.scale().x().get();
    flash.scale().z() = flash.scale().x().get();
  }
  // Both yaws are refreshed in either state, so a new flash starts with the current angles of the
  // plant and camera.
  data.plant_yaw() = call::entity_lookup(rdram, data.plant()).rotation().y().get();
  flash.rotation().y() = cameras(rdram, 0).yaw().get();
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BB78C, entity_StrikeFlash_update)

// Turned with the camera and drawn 16 units from its place toward the camera's back.
void entity_StrikeFlash_setup_render(guest::Rdram rdram, int32_t slot) {
  const Entity flash = call::entity_lookup(rdram, slot);
  const auto data = kinds::data_of<StrikeFlashData>(flash);
  guest::Frame frame(rdram);
  const FloatMatrix a = frame.alloc<FloatMatrix>(), p = frame.alloc<FloatMatrix>(), t = frame.alloc<FloatMatrix>();
  // The sine and cosine are returned through guest addresses, so they need space in the frame and
  // are loaded back afterwards.
  const guest::addr_t sine = frame.bytes(4), cosine = frame.bytes(4);
  const float size = flash.scale().x();
  call::mtx_f_scale(rdram, a, size, size, size);
  call::mtx_f_rotate_axis(rdram, t, flash.rotation().y(), 0.0f, 1.0f, 0.0f);
  call::mtx_f_multiply(rdram, a, t, a);
  call::mtx_fixed_to_f(rdram, p, FixedMatrix(rdram, flash.kind_data() + kFlashMatrix));
  // Moves the part 10 up and 10 back along z. This happens before the tilt and the plant's yaw, so
  // the shift turns with them.
  p.m(3, 1) = p.m(3, 1) + 10.0f;
  p.m(3, 2) = p.m(3, 2) - 10.0f;
  call::sincos_radians(rdram, degrees_to_radians(cameras(rdram, 0).yaw() + 180.0f), sine, cosine);
  const float s = guest::load<float>(rdram, sine), c = guest::load<float>(rdram, cosine);
  call::mtx_f_multiply(rdram, a, p, a);
  call::mtx_f_rotate_axis(rdram, t, flash.rotation().z(), 0.0f, 0.0f, 1.0f);
  call::mtx_f_multiply(rdram, a, t, a);
  call::mtx_f_rotate_axis(rdram, t, data.plant_yaw(), 0.0f, 1.0f, 0.0f);
  call::mtx_f_multiply(rdram, a, t, a);
  // With camera yaw 0 the angle is 180, giving z + 16; with yaw 90 it is 270, giving x - 16.
  call::mtx_f_translate(rdram, t, flash.pos().x() + 16.0f * s, flash.pos().y(), flash.pos().z() - 16.0f * c);
  call::mtx_f_multiply(rdram, a, t, a);
  // The combine mode and the alpha must be in the list before the part, since draw commands take
  // effect in order.
  gfx_append(rdram, gbi::set_combine(kFlashCombine));
  gfx_append(rdram, gbi::set_prim_color(flash.alpha()));
  kinds::draw_part(rdram, a, kKindMatrixLoad, kFlashList);
}
GUEST_FUNCTION(kEntityKindOverlay710, 0x802BB374, entity_StrikeFlash_setup_render)

}  // namespace game
