// The Devod Ezavo's chain: its creation, its rope model a frame and its deletion, one body
// each for every room's copy, and their registration in the rooms. None of them touches a
// record when the owner NPC or its chain block is missing, when the block cannot be
// allocated, or (the update) once the chain's links are deleted.

#include "room_npc_6/devod_ezavo_chain.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_states/enemy_ai.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Hangs a chain of link NPCs behind an owner NPC and moves it as a simple rope. Creation allocates
// a block with one record per link, holding the link's NPC address and velocity, and keeps the
// block's address in the owner's trail_buffer word, where the update and the deletion find it. The
// update walks from an anchor on the owner outward, pulling each link toward the one before it and
// then applying gravity and the floor. Deletion clears the NPC addresses, which is what stops
// later updates.
constexpr uint32_t kLinkFlags = 0x0000814A;
constexpr uint32_t kLinkAnimation = 0x00350002;
constexpr int8_t kLinkDrawOffset = 3;
constexpr float kLinkLength = 10.0f;
constexpr float kAnchorHeightFactor = 0.2f;
constexpr float kAnchorBackFactor = 0.3f;
constexpr float kBehind = 180.0f;
constexpr float kPullFactor = 0.8f;
constexpr float kVelocityFactor = 0.7f;
constexpr float kSlackDamping = 0.9f;
constexpr float kGravity = 1.0f;
constexpr float kFallLimit = -10.0f;
constexpr float kRiseLimit = 10.0f;
constexpr double kBounce = -0.5;

// The index isn't checked: callers keep it below kChainLinks, the number of records the block has
// to hold.
GnasherChainLink chain_link(guest::Rdram rdram, guest::addr_t block, int32_t i) {
  return GnasherChainLink(rdram, block + static_cast<guest::addr_t>(i) * GnasherChainLink::kSize);
}

// The owner's chain block (kept in its NPC buffer word), or 0 without an owner or a block.
guest::addr_t owner_chain_block(guest::Rdram rdram, ScriptInstance script, NpcRecord& owner) {
  // The caller's record is overwritten by the lookup even when the result is 0, so it may be used
  // only after a nonzero result.
  owner = call::find_npc_by_id_or_null(rdram, script.ownerNpcId());
  return owner.address() != 0 ? owner.trail_buffer().get() : 0;
}

}  // namespace

int32_t CreateDevodEzavoChain(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const NpcRecord owner = call::find_npc_by_id_or_null(rdram, script.ownerNpcId());
  // A missing owner or a failed allocation still reports the script as done, so the calling script
  // goes on without a chain.
  if (owner.address() == 0)
    return kScriptDoneGoOn;
  const guest::addr_t block = call::game_alloc(rdram, kChainBlockSize);
  if (block == 0)
    return kScriptDoneGoOn;
  owner.trail_buffer() = block;
  guest::Frame frame(rdram);
  const NpcCreateInfo blueprint = frame.alloc<NpcCreateInfo>();
  blueprint.flags() = kLinkFlags;
  blueprint.animation() = kLinkAnimation;
  blueprint.update_callback() = 0;
  blueprint.draw_callback() = 0;
  for (int32_t i = 0; i < kChainLinks; ++i) {
    // Creation yields a list index, which is resolved to a record here. The block keeps the link's
    // address, so the update needs no lookup per link.
    const NpcRecord link = call::npc_by_list_index(rdram, call::create_npc_basic(rdram, blueprint));
    const GnasherChainLink record = chain_link(rdram, block, i);
    record.npc() = link.address();
    link.pos().x() = owner.pos().x().get();
    link.pos().y() = owner.pos().y().get();
    link.pos().z() = owner.pos().z().get();
    link.draw_offset_y() = kLinkDrawOffset;
    link.yaw() = owner.yaw().get();
    call::npc_disable_shadow(rdram, link);
    // The update's slack branch reads the velocities before writing them, so they need a starting
    // value.
    record.velocity_x() = 0.0f;
    record.velocity_y() = 0.0f;
    record.velocity_z() = 0.0f;
  }
  return kScriptDoneGoOn;
}

int32_t UpdateDevodEzavoChain(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  NpcRecord owner(rdram, 0);
  const guest::addr_t block = owner_chain_block(rdram, script, owner);
  if (block == 0)
    return kScriptBlocked;
  // All links are checked before any is moved, so one cleared address leaves the whole chain
  // untouched for that call.
  for (int32_t i = 0; i < kChainLinks; ++i) {
    if (chain_link(rdram, block, i).npc() == 0)
      return kScriptBlocked;
  }
  const EnemyRecord enemy = ai_enemy(script);
  // The floor is one height for the whole chain, read from the enemy's first variable; nothing
  // here probes for it or sets it.
  const float ground = static_cast<float>(enemy.vars(0).get());

  // The anchor: up a share of the owner's height, back a share of its width.
  float ax, ay, az;
  {
    // The point is moved in guest memory, x and z side by side. An owner 50 high and 40 wide puts
    // the anchor 10 up and 12 behind its drawn facing.
    guest::Frame frame(rdram);
    const guest::addr_t point = frame.bytes(8);
    guest::store<float>(rdram, point, owner.pos().x());
    guest::store<float>(rdram, point + 4, owner.pos().z());
    ay = owner.pos().y() + kAnchorHeightFactor * static_cast<float>(owner.collision_height().get());
    call::move_point_by_heading(rdram, point, point + 4,
                                kAnchorBackFactor * static_cast<float>(owner.collision_diameter().get()),
                                call::wrap_angle_360(rdram, owner.drawn_yaw() + kBehind));
    ax = guest::load<float>(rdram, point);
    az = guest::load<float>(rdram, point + 4);
  }
  // While the owner is hidden its links are gathered at the anchor with their velocities kept, so
  // the chain unfolds from there when the owner shows again.
  if ((owner.flags() & kNpcNotDrawn) != 0) {
    for (int32_t i = 0; i < kChainLinks; ++i) {
      const NpcRecord link(rdram, chain_link(rdram, block, i).npc());
      link.pos().x() = ax;
      link.pos().y() = ay;
      link.pos().z() = az;
    }
    return kScriptBlocked;
  }

  // This holds the point the current link hangs from: the anchor first, then the place of the link
  // before it.
  float px = ax, py = ay, pz = az;
  for (int32_t i = 0; i < kChainLinks; ++i) {
    const GnasherChainLink record = chain_link(rdram, block, i);
    const NpcRecord link(rdram, record.npc());
    const float lx = link.pos().x(), ly = link.pos().y(), lz = link.pos().z();
    const float d = call::spatial_distance(rdram, lx, ly, lz, px, py, pz);
    // Closer than 10 units the link is slack and just drifts on its fading x and z speed: 5
    // becomes 4.5. At exactly 10 it counts as taut.
    if (static_cast<double>(d) < static_cast<double>(kLinkLength)) {
      record.velocity_x() = kSlackDamping * record.velocity_x();
      record.velocity_z() = kSlackDamping * record.velocity_z();
      link.pos().x() = lx + record.velocity_x();
      link.pos().z() = lz + record.velocity_z();
    } else {
      // Only the horizontal offset is shrunk, which makes the link hang steeper, and the result is
      // rescaled to 10 units. With the previous point at the origin and the link at (20, -12, 0),
      // the offset becomes (16, -12, 0), 20 long, so the link lands at (8, -6, 0). A taut link is
      // at least 10 away, so d2 can't be zero.
      const float hx = kPullFactor * (lx - px);
      const float hz = kPullFactor * (lz - pz);
      const float hy = ly - py;
      const float d2 = call::spatial_distance(rdram, px + hx, ly, pz + hz, px, py, pz);
      const float k = static_cast<float>(static_cast<double>(kLinkLength) / static_cast<double>(d2));
      const float nx = px + k * hx, ny = py + k * hy, nz = pz + k * hz;
      // The velocity is replaced by a share of the move just made: from x 20 to 8 gives -8.4.
      record.velocity_x() = kVelocityFactor * (nx - lx);
      record.velocity_y() = kVelocityFactor * (ny - ly);
      record.velocity_z() = kVelocityFactor * (nz - lz);
      link.pos().x() = nx;
      link.pos().y() = ny;
      link.pos().z() = nz;
      if (record.velocity_y() > kRiseLimit)
        record.velocity_y() = kRiseLimit;
    }
    // Gravity follows the rise limit, so a capped link climbs at most 9 in a frame; the fall limit
    // is applied after it.
    record.velocity_y() = record.velocity_y() - kGravity;
    if (record.velocity_y() < kFallLimit)
      record.velocity_y() = kFallLimit;
    const float y = link.pos().y() + record.velocity_y();
    if (y <= ground) {
      link.pos().y() = ground;
      // Half the speed comes back reversed, so a fall at 10 rebounds at 5. A small rebound is
      // outweighed by the next frame's gravity, which lets the link rest on the floor.
      record.velocity_y() = static_cast<float>(kBounce * static_cast<double>(record.velocity_y().get()));
    } else {
      link.pos().y() = y;
    }
    // The owner's flags replace the link's entirely, so kLinkFlags holds only until the first
    // update that reaches this line.
    link.flags() = owner.flags().get();
    // Taken after gravity and the floor, so the next link follows where this one really ended up.
    px = link.pos().x(), py = link.pos().y(), pz = link.pos().z();
  }
  return kScriptBlocked;
}

int32_t DeleteDevodEzavoChain(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  NpcRecord owner(rdram, 0);
  const guest::addr_t block = owner_chain_block(rdram, script, owner);
  if (block == 0)
    return kScriptDoneGoOn;
  for (int32_t i = 0; i < kChainLinks; ++i) {
    const GnasherChainLink record = chain_link(rdram, block, i);
    // Links already cleared are skipped, so a repeated call deletes nothing twice.
    if (record.npc() == 0)
      continue;
    call::delete_npc(rdram, NpcRecord(rdram, record.npc()));
    // The block outlives the links: an update after this finds no link and does nothing.
    record.npc() = 0;
  }
  return kScriptDoneGoOn;
}

// The rooms' copies share these bodies, so an edit to one changes the chain in each of its rooms.
GUEST_COPY_COUNTS(kCreateDevodEzavoChainCopies, kCreateDevodEzavoChainCounts);
GUEST_COPY_FAMILY(kCreateDevodEzavoChainCopies, CreateDevodEzavoChain)
GUEST_COPY_COUNTS(kUpdateDevodEzavoChainCopies, kUpdateDevodEzavoChainCounts);
GUEST_COPY_FAMILY(kUpdateDevodEzavoChainCopies, UpdateDevodEzavoChain)
GUEST_COPY_COUNTS(kDeleteDevodEzavoChainCopies, kDeleteDevodEzavoChainCounts);
GUEST_COPY_FAMILY(kDeleteDevodEzavoChainCopies, DeleteDevodEzavoChain)

}  // namespace game
