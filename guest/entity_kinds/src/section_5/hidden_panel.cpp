// The hidden panel's callbacks.

#include <algorithm>
#include <array>
#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_api.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "entities_models/entity_commands.h"
#include "entity_kinds/hidden_panel.h"
#include "entity_kinds/kind_drawing.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/item_entities.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// Waits for a ground impact near a panel lying in the floor and answers it with a full flip or a
// small bump. The idle step picks the start state and runs the command list; the flip callback
// then runs one step function per call, chosen by state. A flip passes through states 0 to 5, a
// bump enters at 10, and both end in settle and rest. The steps share the panel's data and a local
// copy of the turn that is written back after each step. Rest returns the state to 0 and lets go
// of what was taken.
enum PanelState : uint8_t {
  kPanelFlipStart = 0,
  kPanelRise = 1,
  kPanelTurn = 2,
  kPanelFall = 3,
  kPanelLanded = 4,
  kPanelLift = 5,
  kPanelBumpStart = 10,
  kPanelSettle = 11,
  kPanelRest = 12,
};
constexpr uint32_t kSpinImpactSize = 16;
constexpr float kImpactHeightReach = 10.0f;
constexpr int32_t kPanelReach = 100, kFullFlipReach = 60;
constexpr float kFullFlip = 10.0f, kBump = 0.5f;
constexpr double kItemOnPanelReach = 34.0;
constexpr uint32_t kNpcOnPanelKeep = 0x208, kNpcFlag8 = 0x8, kNpcFlag200 = 0x200;
constexpr uint32_t kPlayerFlag2PanelFlips = 0x800;
constexpr int32_t kSoundPanelFlip = 0x20AB, kSoundPanelLand = 0x20AC;
constexpr int32_t kSpawnPanelItem = 5;
constexpr int32_t kItemNotResting = 0x8000;
constexpr uint32_t kPanelVertices = 0x180, kPanelHole = 0x230;

// The panel turns about z for camera yaws that look along x, else about x.
guest::Field<float> flip_axis(guest::Rdram rdram, Entity entity) {
  // Adding 45 lines the camera quarters up with multiples of 90: yaw 350 becomes 35 and picks z,
  // yaw 90 becomes 135 and picks x. The result is a handle to the rotation in guest memory, so
  // writing to it turns the panel.
  const float a = call::wrap_angle_360(rdram, cameras(rdram, 0).yaw() + 45.0f);
  const bool about_z = a < 90.0f || (a >= 180.0f && a < 270.0f);
  return about_z ? entity.rotation().z() : entity.rotation().x();
}

float wrapped_turn(float r, float speed) {
  r += speed;
  return r >= 360.0f ? r - 360.0f : r;
}

// The pose is built once in set-up and does not move with the panel, so the texture is projected
// from the resting place even while the panel is in the air.
void project_floor_piece(guest::Rdram rdram, Entity entity, HiddenPanelData data) {
  call::model_project_tex_coords(rdram, data.model_id(), data.vertices(), data.pose().address(), entity.kind_data());
}

}  // namespace

void entity_HiddenPanel_setup_render(guest::Rdram rdram, int32_t slot) {
  const Entity entity = call::entity_lookup(rdram, slot);
  const HiddenPanelData data = hidden_panel_data(rdram, entity);
  // Exact comparison works because the landing steps assign rest_y itself to the height; any other
  // height means the panel is off its place and the hole has to show.
  if (entity.pos().y() != data.rest_y()) {
    guest::Frame frame(rdram);
    const FloatMatrix hole = frame.alloc<FloatMatrix>();
    call::mtx_f_translate(rdram, hole, entity.pos().x().get(), data.rest_y() + 1.0f, entity.pos().z().get());
    const gbi::Command commands[] = {gbi::matrix(kKindMatrixLoad, kind_matrix_slot(rdram, hole)),
                                     gbi::call_list(entity.kind_data() + kPanelHole), kKindPopMatrix};
    gfx_append(rdram, commands);
  }
  project_floor_piece(rdram, entity, data);
  call::model_draw_into(rdram, data::display_list_head.address, data.model_id());
}
GUEST_FUNCTION(guest::kSection5, 0x802E61B0, entity_HiddenPanel_setup_render)

void entity_HiddenPanel_check_detector(guest::Rdram rdram, Entity entity) {
  if (call::is_ability_active(rdram, kAbilityDetector) == 0 ||
      call::save_flag_test(rdram, hidden_panel_data(rdram, entity).save_flag()) != 0)
    return;
  // Only a zero is replaced, so a trigger that already holds another value is not set back to 1.
  if (player_contact(rdram).ispy_trigger() == 0)
    player_contact(rdram).ispy_trigger() = 1;
}
GUEST_FUNCTION(guest::kSection5, 0x802E6338, entity_HiddenPanel_check_detector)

void entity_HiddenPanel_hide(guest::Rdram, Entity entity) {
  entity.flags() = (entity.flags() & ~kEntityNoBounds) | kEntityHidden;
}
GUEST_FUNCTION(guest::kSection5, 0x802E6390, entity_HiddenPanel_hide)

int32_t entity_HiddenPanel_item_on_panel(guest::Rdram rdram, Entity entity) {
  // Measures to the spot noted by the flip callback, not to the item's live position. Whole
  // numbers are noted, so with the panel at 0 an item at 34.9 counts as 34 and is still on it.
  const HiddenPanelData data = hidden_panel_data(rdram, entity);
  if (data.item_index() < 0)
    return 0;
  const ItemEntity item = call::item_entity_lookup(rdram, data.item_index());
  if (item.is_null() || (item.flags() & kItemEntityGrounded) == 0)
    return 0;
  const double dx = static_cast<double>(entity.pos().x() - static_cast<float>(data.item_rest(0)));
  const double dz = static_cast<double>(entity.pos().z() - static_cast<float>(data.item_rest(2)));
  return std::fabs(dx) <= kItemOnPanelReach && std::fabs(dz) <= kItemOnPanelReach ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection5, 0x802E6B6C, entity_HiddenPanel_item_on_panel)

void entity_HiddenPanel_idle_step(guest::Rdram rdram, Entity entity) {
  const HiddenPanelData data = hidden_panel_data(rdram, entity);
  const bool stood_on = (entity.contact_set() & kEntityContactFloor) != 0;
  if (stood_on) {
    if (data.stood_on() == 0) {
      data.stood_on() = 1;
      call::partner_set_follow_substate(rdram, 1);
    }
  } else {
    data.stood_on() = 0;
  }
  // Cleared on every idle call so that a later rest step cannot write back the bits of an NPC from
  // an earlier impact.
  data.npc_index() = -1;
  data.npc_bits() = 0;

  const PlayerContactRecord impact = player_contact(rdram);
  if (impact.ground_impact() == 0 || !(std::fabs(impact.ground_impact_y() - entity.pos().y()) <= kImpactHeightReach))
    return;
  data.state() = kPanelBumpStart;
  // The cut to a whole number widens both limits by almost a unit: 60.9 becomes 60 and still
  // allows a full flip.
  const int32_t distance = guest::trunc_w(call::distance_to_player(rdram, entity.pos().x(), entity.pos().z()));
  if (distance > kPanelReach)
    return;
  // A bump is the default; a full flip needs no floor contact, no item or NPC on the panel and a
  // distance of 60 or less. At 80 the bounds flag is still set, but the state stays at the bump.
  float strength = kBump;
  if (!stood_on && call::entity_HiddenPanel_item_on_panel(rdram, entity) == 0) {
    const int32_t npc_index = call::npc_slot_standing_on_entity(rdram, entity.slot());
    if (npc_index < 0) {
      entity.flags() |= kEntityNoBounds;
      if (distance <= kFullFlipReach) {
        strength = kFullFlip;
        data.state() = kPanelFlipStart;
      }
    } else {
      const NpcRecord npc = call::npc_by_list_index(rdram, npc_index);
      data.npc_index() = npc_index;
      data.npc_bits() = npc.flags() & kNpcOnPanelKeep;
      npc.flags() = (npc.flags() & ~kNpcFlag8) | kNpcFlag200;
    }
  }
  data.strength() = strength;
  call::run_entity_commandlist(rdram, entity);
}
GUEST_FUNCTION(guest::kSection5, 0x802E63A8, entity_HiddenPanel_idle_step)

namespace {

// One frame of the flip: the panel, its data and the turn about its axis.
struct PanelFlip {
  guest::Rdram rdram;
  Entity entity;
  HiddenPanelData data;
  PlayerRecord player;
  float rest;
  float r;  // the turn about the flip axis

  // The angle runs from 90 to 270, so with strength 10 the step goes from +10 through 0 at 180 to
  // -10: a rise and a matching fall.
  void lift() const {
    entity.pos().y() += data.strength() * call::sine_radians(rdram, degrees_to_radians(data.flip_angle()));
  }
};

// The flip starts: time stands still, the player is held and the panel's item appears.
void panel_flip_start(PanelFlip& f) {
  const HiddenPanelData data = f.data;
  const Entity entity = f.entity;
  call::sound_start(f.rdram, kSoundPanelFlip);
  data.state() = kPanelRise;
  data.holds_game() = 1;
  data.flip_angle() = 90.0f;
  data.spin_speed() = 65.0f;
  call::set_time_freeze_mode(f.rdram, 1);
  call::player_begin_action_lock(f.rdram);
  f.player.flags2() |= kPlayerFlag2PanelFlips;
  // The pending mark allows one item per set-up; later flips turn the panel without a new one.
  if (data.item_pending() != 0) {
    data.item_pending() = 0;
    data.item_index() = call::item_entity_spawn(f.rdram, data.item(), entity.pos().x().get(), entity.pos().y() + 2.0f,
                                                entity.pos().z().get(), kSpawnPanelItem, data.save_flag());
  }
  entity.flags() &= ~kEntityHidden;
}

// Nine steps from angle 90 to 170 lift the panel by about 62 units at strength 10. The turn waits
// until the angle has passed 110, then adds 65 degrees seven times: 455 in all, or 95 after
// wrapping.
void panel_rise(PanelFlip& f) {
  const HiddenPanelData data = f.data;
  const Entity entity = f.entity;
  f.lift();
  if (f.rest >= entity.pos().y()) {
    entity.rotation().z() = 0.0f;
    f.r = 0.0f;
    entity.pos().y() = f.rest;
    entity.rotation().x() = 0.0f;
    data.timer() = 10;
  }
  data.flip_angle() += 10.0f;
  if (data.flip_angle() >= 180.0f) {
    data.flip_angle() = 180.0f;
    data.timer() = 7;
    data.state() = kPanelTurn;
  }
  if (data.flip_angle() > 110.0f)
    f.r = wrapped_turn(f.r, data.spin_speed());
}

// The panel hangs at its height for the seven calls of the timer. The speed drops from 63 to 51
// and adds 399 degrees, which takes a turn of 95 to 134.
void panel_turn(PanelFlip& f) {
  const HiddenPanelData data = f.data;
  data.spin_speed() = std::max(data.spin_speed() - 2.0f, 0.0f);
  f.r = wrapped_turn(f.r, data.spin_speed());
  data.timer() = static_cast<int8_t>(data.timer() - 1);
  if (data.timer() <= 0)
    data.state() = kPanelFall;
}

// The fall back to rest, with the landing's shake and sound.
void panel_fall(PanelFlip& f) {
  const HiddenPanelData data = f.data;
  const Entity entity = f.entity;
  data.spin_speed() = std::max(data.spin_speed() - 5.0f, 0.0f);
  // No wrap here: the turn stops at 360, a whole circle. From 134 the steps of 46, 41, 36 and so
  // on reach it on the eighth call, before the landing.
  f.r = std::min(f.r + data.spin_speed(), 360.0f);
  f.lift();
  // The angle holds at 270, so a panel still in the air keeps coming down at full strength until
  // it reaches its rest height.
  data.flip_angle() = std::min(data.flip_angle() + 10.0f, 270.0f);
  if (f.rest >= entity.pos().y()) {
    // The local turn must be cleared along with both rotation fields, since the callback writes it
    // back to the axis afterwards and would otherwise undo one of them.
    f.r = 0.0f;
    data.state() = kPanelLanded;
    entity.pos().y() = f.rest;
    entity.rotation().x() = 0.0f;
    entity.rotation().z() = 0.0f;
    data.timer() = 10;
    call::launch_builtin_script_3i1f(f.rdram, 0, 2, 1, 0.2f);
    call::sound_start(f.rdram, kSoundPanelLand);
  }
}

void panel_landed(PanelFlip& f) { f.data.state() = kPanelLift; }

void panel_lift(PanelFlip& f) {
  f.data.state() = kPanelSettle;
  // A small hop after the landing: settle takes one unit off per call, so these 2 units last two
  // calls and the bump's 6 last six.
  f.entity.pos().y() += 2.0f;
}

void panel_bump_start(PanelFlip& f) {
  f.entity.flags() &= ~kEntityHidden;
  // A bump takes no locks, so the mark is cleared to keep settle and rest from releasing any.
  f.data.holds_game() = 0;
  f.data.state() = kPanelSettle;
  f.entity.pos().y() += 6.0f;
}

void panel_settle(PanelFlip& f) {
  const Entity entity = f.entity;
  entity.pos().y() -= 1.0f;
  if (f.rest >= entity.pos().y()) {
    entity.pos().y() = f.rest;
    f.data.timer() = 1;
    f.data.state() = kPanelRest;
    entity.flags() |= kEntityNoBounds | kEntityHidden;
    if (f.data.holds_game() != 0)
      call::player_end_action_lock(f.rdram);
  }
}

// After its rest the panel waits again; the game and the NPC on it are let go.
void panel_rest(PanelFlip& f) {
  const HiddenPanelData data = f.data;
  // Settle leaves the timer at 1 and rest ends only below 0, so the first call waits and the
  // second lets go.
  data.timer() = static_cast<int8_t>(data.timer() - 1);
  if (data.timer() >= 0)
    return;
  data.state() = kPanelFlipStart;
  call::run_entity_commandlist(f.rdram, f.entity);
  if (data.holds_game() != 0) {
    call::set_time_freeze_mode(f.rdram, 0);
    f.player.flags2() &= ~kPlayerFlag2PanelFlips;
  }
  f.entity.flags() &= ~kEntityNoBounds;
  if (data.npc_index() >= 0) {
    const NpcRecord npc = call::npc_by_list_index(f.rdram, data.npc_index());
    // Both kept bits are cleared before the old ones go back: an NPC saved with 0x8 alone loses
    // the 0x200 set by the idle step and gets its 0x8 again.
    npc.flags() = (npc.flags() & ~kNpcOnPanelKeep) | data.npc_bits();
  }
}

// The step of each state; the numbers between have none.
using PanelStep = void (*)(PanelFlip&);
constexpr auto kPanelSteps = [] {
  std::array<PanelStep, kPanelRest + 1> t{};
  t[kPanelFlipStart] = panel_flip_start, t[kPanelRise] = panel_rise, t[kPanelTurn] = panel_turn;
  t[kPanelFall] = panel_fall, t[kPanelLanded] = panel_landed, t[kPanelLift] = panel_lift;
  t[kPanelBumpStart] = panel_bump_start, t[kPanelSettle] = panel_settle, t[kPanelRest] = panel_rest;
  return t;
}();

// Where the panel's item came to rest, for the panel's save; a lost item is forgotten.
void note_item_rest(guest::Rdram rdram, HiddenPanelData data) {
  if (data.item_index() < 0)
    return;
  const ItemEntity item = call::item_entity_lookup(rdram, data.item_index());
  if (item.is_null()) {
    data.item_index() = -1;
  } else if ((item.flags() & kItemEntityGrounded) != 0) {
    data.item_rest(0) = guest::trunc_w(item.position_x().get());
    data.item_rest(1) = guest::trunc_w(item.position_y().get());
    data.item_rest(2) = guest::trunc_w(item.position_z().get());
  } else {
    for (int i = 0; i < 3; ++i)
      data.item_rest(i) = kItemNotResting;
  }
}

}  // namespace

void entity_HiddenPanel_flip_over(guest::Rdram rdram, Entity entity) {
  const HiddenPanelData data = hidden_panel_data(rdram, entity);
  const guest::Field<float> axis = flip_axis(rdram, entity);
  PanelFlip f{rdram, entity, data, player_record(rdram), data.rest_y(), axis};
  const auto state = static_cast<uint32_t>(data.state().get());
  // The numbers 6 to 9 have null entries; for such a state no step runs, but the axis write and
  // the item note still follow.
  if (state < kPanelSteps.size() && kPanelSteps[state] != nullptr)
    kPanelSteps[state](f);
  axis = f.r;
  note_item_rest(rdram, data);
}
GUEST_FUNCTION(guest::kSection5, 0x802E6574, entity_HiddenPanel_flip_over)

void entity_HiddenPanel_setup(guest::Rdram rdram, Entity entity) {
  call::fill_zero(rdram, player_contact.address + 0x28, static_cast<int32_t>(kSpinImpactSize));
  const HiddenPanelData data = hidden_panel_data(rdram, entity);
  entity.render_setup() = call::entity_HiddenPanel_setup_render.address;
  data.save_flag() = 0xFFFF;
  // The landing tests and the hole all measure against this height, so the entity must already
  // stand in its place when set-up runs.
  data.rest_y() = entity.pos().y();
  data.model_id() = static_cast<uint16_t>(data::entity_creation_arguments(rdram, 0));
  data.item_pending() = 1;
  data.item_index() = -1;
  const int32_t item = static_cast<int32_t>(data::entity_creation_arguments(rdram, 1));
  data.item() = item != 0 ? item : kHiddenPanelDefaultItem;

  guest::Frame frame(rdram);
  const FloatMatrix step = frame.alloc<FloatMatrix>();
  const FloatMatrix pose = data.pose();
  call::mtx_f_translate(rdram, pose, entity.pos().x().get(), entity.pos().y().get(), entity.pos().z().get());
  const struct {
    float angle, x, y, z;
  } turns[] = {{entity.rotation().y(), 0.0f, 1.0f, 0.0f},
               {entity.rotation().x(), 1.0f, 0.0f, 0.0f},
               {entity.rotation().z(), 0.0f, 0.0f, 1.0f}};
  for (const auto& t : turns) {
    call::mtx_f_rotate_axis(rdram, step, t.angle, t.x, t.y, t.z);
    // Each step is the first operand and the pose so far the second, so the sequence of
    // translation, turns about y, x and z, then scale is part of the result.
    call::mtx_f_multiply(rdram, step, pose, pose);
  }
  call::mtx_f_scale(rdram, step, entity.scale().x().get(), entity.scale().y().get(), entity.scale().z().get());
  call::mtx_f_multiply(rdram, step, pose, pose);
  // The projection reads the model number, the vertices and the pose, so all three are filled
  // before it runs.
  data.vertices() = entity.kind_data() + kPanelVertices;
  project_floor_piece(rdram, entity, data);
}
GUEST_FUNCTION(guest::kSection5, 0x802E6C24, entity_HiddenPanel_setup)

}  // namespace game
