/*
 * Builds the player, partner and enemy actors of a battle in guest memory. Each spawn function
 * picks a start position and a blueprint, has the shared body code allocate the actor and store it
 * in the battle record, then adds parts, a shadow, status icons and a status display. Partner and
 * enemy parts come from the blueprint as a linked list, while the player's single part is written
 * by hand. Partner and enemy actors also start an init script, which is tied to the actor by its
 * id. Field writes go straight to guest memory, so a const actor or part handle still allows its
 * fields to change.
 */
#include "battle_actors/actor_creation.h"

#include "battle_actors/status_infliction.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/battle_actors.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "game_data/battle_record.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "game_data/script_instance.h"
#include "system_library/sdk.h"

namespace game {

namespace {

constexpr int32_t kInitScriptPriority = 10;
constexpr uint8_t kSpecialBattleStatusBit = 0x2;  // game status `battle_flags`
constexpr int32_t kAbilityLastingStatus = 19;
constexpr int8_t kLastingStatusTurns = 127;
constexpr int8_t kFullHpBar = 25;
constexpr int8_t kTrailCopies = 3;
// Tells the two sprite uses apart when a part is created: it is set in the sprite id for partner
// parts and cleared for enemy parts.
constexpr uint32_t kPartnerSpriteBit = 0x80000000u;
constexpr float kStatusDisplayX = -142.0f, kStatusDisplayY = 34.0f, kStatusDisplayZ = 1.0f;

// A start position, kept as floats because the home, position and shadow code work in floats; the
// status point is cut down to 16-bit integers.
struct Start {
  float x, y, z;
};

// A heap block, or the guest's endless-loop trap when the heap has none.
guest::addr_t alloc_or_park(guest::Rdram rdram, uint32_t size) {
  const guest::addr_t block = call::game_alloc(rdram, size);
  if (block == 0)
    sdk::pause_self(rdram);
  return block;
}

// Drops the fraction towards zero, then keeps the low 16 bits: -95.9 gives -95 and 40000 gives
// -25536. The step through int32_t matters because converting a float straight to a 16-bit type is
// undefined when the value does not fit.
int16_t trunc16(float v) { return static_cast<int16_t>(static_cast<int32_t>(v)); }

// Copies the table row by value, so the actor and each of its parts own a separate set and
// changing one leaves the table and the others alone. The type is used as a row index without a
// range check, so it must have a row in the table.
void copy_sound_set(guest::Rdram rdram, uint8_t type, ActorSoundSet to) {
  const ActorSoundSet row = ActorSoundSet(rdram, data::kActorSoundTable).at(type);
  for (int32_t i = 0; i < ActorSoundSet::kSounds; ++i)
    to.sounds(i) = row.sounds(i);
  for (int32_t i = 0; i < ActorSoundSet::kSpacings; ++i)
    to.spacings(i) = row.spacings(i);
}

// The body every path shares: the actor is allocated and stored in its place in the battle
// record (before the allocation is tested), then its defined fields are written.
BattleActor create_body(guest::Rdram rdram, guest::Field<uint32_t> place, ActorBlueprint blueprint, Start at) {
  const BattleRecord battle = battle_record(rdram);
  // The field passed as place is the record's own pointer, so this store is what registers the
  // actor. For an enemy it also marks the slot as taken.
  place = call::game_alloc(rdram, BattleActor::kSize);
  if (place.get() == 0)
    sdk::pause_self(rdram);
  const BattleActor actor(rdram, place.get());
  // The actor takes the current serial and the counter then moves on, so actors created one after
  // another get different numbers until the counter wraps.
  actor.serial() = battle.actor_serial();
  battle.actor_serial() += 1;
  actor.footstep_counter() = 0;
  actor.blueprint_ptr() = blueprint.address();
  actor.type() = blueprint.type();
  // Home and current position start out equal. Part creation, the shadow and the trail history
  // read them later, so they have to be set in this function.
  actor.home().set(at.x, at.y, at.z);
  actor.position().set(at.x, at.y, at.z);
  for (int32_t i = 0; i < 3; ++i)
    actor.draw_offset(i) = 0;
  actor.yaw() = 0.0f;
  actor.rotation().set(0.0f, 0.0f, 0.0f);
  for (int32_t i = 0; i < 3; ++i)
    actor.pivot(i) = 0;
  actor.scale().set(1.0f, 1.0f, 1.0f);
  actor.second_scale().set(1.0f, 1.0f, 1.0f);
  actor.size_factor() = 1.0f;
  actor.extra_height() = 0;
  // The sizes must be in place before parts are created, since each part copies them, and before
  // the shadow, whose size is derived from size_x.
  actor.size_x() = blueprint.size_x();
  actor.size_y() = blueprint.size_y();
  for (int32_t i = 0; i < 4; ++i)
    actor.status_icon_correction(i) = 0;
  actor.rating_effect() = 0;
  actor.rating_streak() = 0;
  actor.rating_timer() = 0;
  // The starting mode; create_parts may switch an enemy to translucent afterwards, so this must
  // not run after it.
  actor.render_mode() = BattleActor::kRenderOpaque;
  // The list has gaps: 0x21A, 0x21B, 0x21E and 0x21F are not in it. Replacing it with one clear
  // over the whole range would write bytes that this loop leaves alone.
  for (const guest::addr_t offset : {0x210u, 0x211u, 0x212u, 0x213u, 0x214u, 0x215u, 0x216u, 0x217u, 0x218u, 0x219u,
                                     0x21Cu, 0x21Du, 0x220u, 0x221u, 0x222u, 0x223u, 0x224u})
    actor.field<uint8_t>(offset) = 0;
  actor.spare_21e() = 0;
  // Looks up the row by the actor type, which therefore has to be written first.
  copy_sound_set(rdram, actor.type(), actor.sounds());
  actor.looping_sound(0) = 0;
  actor.looping_sound(1) = 0;
  return actor;
}

// The status point of the player and the partner: the start position.
void status_point_at_start(BattleActor actor, Start at) {
  actor.status_point(0) = trunc16(at.x);
  actor.status_point(1) = trunc16(at.y);
  actor.status_point(2) = trunc16(at.z);
}

void create_render_record(guest::Rdram rdram, BattleActor actor, ActorPartRecord part) {
  // The record must be attached before part.render() is called, because that handle is made from
  // this pointer.
  part.render_ptr() = alloc_or_park(rdram, PartRenderRecord::kSize);
  const PartRenderRecord render = part.render();
  render.palette_mode() = 0;
  render.image_effect_mode() = 0;
  render.flash_mode() = 0;
  render.white() = 0;
  render.trail_start() = 0;
  render.trail_index() = 0;
  // The trail starts from the actor's position, not from the part's offset, so the position must
  // already be set.
  const int16_t x = trunc16(actor.position().x()), y = trunc16(actor.position().y()), z = trunc16(actor.position().z());
  // Fills the whole history with the same point, so a trail read before enough movement has been
  // recorded finds the start position and not leftover heap contents.
  for (int32_t i = 0; i < PartRenderRecord::kHistory; ++i) {
    render.trail_x(i) = x;
    render.trail_y(i) = y;
    render.trail_z(i) = z;
  }
  render.trail_copies() = kTrailCopies;
  render.trail_requests() = 0;
  render.trail_closing() = 0;
  render.decoration_effect(0) = 0;
  render.decoration_effect(1) = 0;
  render.decoration_kind(0) = 0;
  render.decoration_kind(1) = 0;
}

// The fields of a part that every path writes alike.
void init_part_pose(ActorPartRecord part) {
  part.rotation().set(0.0f, 0.0f, 0.0f);
  for (int32_t i = 0; i < 3; ++i)
    part.pivot(i) = 0;
  part.scale().set(1.0f, 1.0f, 1.0f);
  part.vertical_scale() = 1;
  part.draw_offset(0) = 0;
  part.draw_offset(1) = 0;
}

// The parts of the partner or an enemy from the blueprint's part array.
void create_parts(guest::Rdram rdram, BattleActor actor, ActorBlueprint blueprint, bool enemy) {
  // The count must be at least 1, because the first record is allocated before the loop but filled
  // inside it.
  const int32_t count = blueprint.part_count();
  actor.first_part_ptr() = alloc_or_park(rdram, ActorPartRecord::kSize);
  ActorPartRecord part = actor.first_part();
  for (int32_t i = 0; i < count; ++i) {
    const PartBlueprint p = blueprint.part(i);
    part.render_ptr() = 0;
    part.blueprint_ptr() = p.address();
    part.flags2() = 0;
    // The blueprint's flags are kept and the no-shadow bit is added to each part; the shadow
    // created later belongs to the actor as a whole.
    part.flags() = p.flags() | ActorPartRecord::kNoShadow;
    for (int32_t axis = 0; axis < 3; ++axis) {
      part.offset(axis) = p.offset(axis);
      part.second_offset(axis) = 0;
    }
    // The offset is held twice, as integers above and as floats here, and both start from the same
    // blueprint values.
    part.offset_f().set(static_cast<float>(p.offset(0)), static_cast<float>(p.offset(1)),
                        static_cast<float>(p.offset(2)));
    // Enemy parts start at the actor's home in both own and world position. Partner parts start
    // with a zero own position, and their world position is not written here.
    if (enemy) {
      part.own_position().set(actor.home());
      part.world_position().set(actor.home());
    } else {
      part.own_position().set(0.0f, 0.0f, 0.0f);
    }
    part.defence_table() = p.defence_table();
    part.anim_table() = p.anim_table();
    part.flags3() = p.flags3();
    part.flags4() = p.flags4();
    part.opacity() = static_cast<int16_t>(p.opacity());
    // One part with an opacity below 255 makes the whole enemy translucent, and later opaque parts
    // do not undo it. Partner parts do not affect the render mode.
    if (enemy && part.opacity() < 255)
      actor.render_mode() = BattleActor::kRenderTranslucent;
    part.size_y() = actor.size_y();
    part.size_x() = actor.size_x();
    part.yaw() = 0.0f;
    part.aim_offset(0) = p.aim_offset(0);
    part.aim_offset(1) = p.aim_offset(1);
    part.target_word() = 0;
    if (enemy) {
      part.extra(0) = p.extra(0);
      part.extra(1) = p.extra(1);
    }
    init_part_pose(part);
    copy_sound_set(rdram, actor.type(), part.sounds());
    // A part without an animation table gets no render record, so render_ptr keeps the 0 written
    // above. An enemy part flagged as not rendered is skipped as well.
    if (part.anim_table() != 0 && !(enemy && (part.flags() & ActorPartRecord::kNoRender) != 0))
      create_render_record(rdram, actor, part);
    // With kNoMotion set the pointer is not written at all, so code should test the flag and not
    // the pointer.
    if ((part.flags() & ActorPartRecord::kNoMotion) == 0)
      part.motion_ptr() = alloc_or_park(rdram, PartMotion::kSize);
    // Reads the actor's flags, so the caller must copy them from the blueprint before creating
    // parts.
    if (enemy && (actor.flags() & BattleActor::kIntangible) != 0)
      part.flags() |= ActorPartRecord::kCopiedFromActor;
    part.anim_rate() = 1.0f;
    part.anim() = 0;
    // The value -1 stays in place when the part has no animation table, since no sprite is
    // instantiated then.
    part.sprite_instance() = -1;
    if (part.anim_table() != 0) {
      const uint32_t anim = call::anim_table_lookup(rdram, part.anim_table(), kAnimTableDefaultKey);
      // The default animation id is adjusted for the sprite call. An enemy stores and instantiates
      // the id with the top bit cleared; the partner stores it as looked up and sets the bit only
      // in the call. An id of 0x00010002 is therefore passed as 0x80010002 for the partner.
      if (enemy) {
        part.anim() = static_cast<int32_t>(anim & ~kPartnerSpriteBit);
        part.sprite_instance() = call::npc_sprite_instantiate(rdram, anim & ~kPartnerSpriteBit, 0u);
      } else {
        part.anim() = static_cast<int32_t>(anim);
        part.sprite_instance() = call::npc_sprite_instantiate(rdram, anim | kPartnerSpriteBit, 0u);
      }
    }
    // The next record is linked before the loop moves on to it, and the last one ends the list
    // with 0. With three parts, two more records are allocated after the first.
    if (i + 1 < count) {
      part.next() = alloc_or_park(rdram, ActorPartRecord::kSize);
      part = part.next_part();
      part.next() = 0;
    } else {
      part.next() = 0;
    }
  }
}

void create_shadow(guest::Rdram rdram, BattleActor actor) {
  actor.shadow() = call::create_shadow_type(rdram, 0, actor.position().x(), actor.position().y(), actor.position().z());
  // The shadow scales with the actor's width: a size_x of 36 gives 1.5. The division is done in
  // double and then narrowed.
  actor.shadow_size() = static_cast<float>(actor.size_x() / 24.0);
}

void create_status_display(guest::Rdram rdram, BattleActor actor) {
  actor.status_display() = effects::spawn_effect_41(rdram, 0, kStatusDisplayX, kStatusDisplayY, kStatusDisplayZ, 0);
}

// The shadow, the status icons, the status display and the empty status-7 effect.
void finish(guest::Rdram rdram, BattleActor actor) {
  create_shadow(rdram, actor);
  actor.status_icons() = static_cast<int16_t>(call::status_icon_create(rdram));
  create_status_display(rdram, actor);
  actor.status_7_effect() = 0;
}

void launch_init_script(guest::Rdram rdram, BattleActor actor, int32_t id) {
  // Slot 1 holds the init script, so script_source(1) must be set before this runs. The owner id
  // is written on the returned instance, which is how the script is tied to its actor.
  const ScriptInstance script = call::launch_script(rdram, actor.script_source(1).get(), kInitScriptPriority, 0);
  actor.script_id(1) = script.scriptId();
  script.ownerActorId() = id;
}

// Either source is enough: the battle's own mode flag or the bit in the game status.
bool special_battle(guest::Rdram rdram) {
  return (battle_record(rdram).flags2() & BattleRecord::kSpecialMode) != 0 ||
         (game_status(rdram).battle_flags() & kSpecialBattleStatusBit) != 0;
}

Start enemy_start(guest::Rdram rdram, FormationEntry entry) {
  const int32_t home = entry.home();
  // The home field is one signed word with two meanings. Below the limit it is the guest address
  // of three consecutive 32-bit coordinates; otherwise it is a row in the built-in table. Guest
  // addresses from 0x80000000 up turn negative as int32_t, so the comparison has to stay signed.
  if (home < FormationEntry::kHomeIsAddressBelow) {
    const guest::addr_t at = static_cast<guest::addr_t>(home);
    return {static_cast<float>(guest::load<int32_t>(rdram, at)),
            static_cast<float>(guest::load<int32_t>(rdram, at + 4)),
            static_cast<float>(guest::load<int32_t>(rdram, at + 8))};
  }
  const HomePosition row = HomePosition(rdram, data::kBuiltInHomePositions).at(home);
  return {static_cast<float>(row.axis(0)), static_cast<float>(row.axis(1)), static_cast<float>(row.axis(2))};
}

}  // namespace

// Creates the player with fixed tables and a single hand-written part. In a special battle the
// player takes the place at x = -130, z = -10 that the partner otherwise has, and
// spawn_partner_actor makes the matching swap.
void spawn_player_actor(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const Start at = special_battle(rdram) ? Start{-130.0f, 0.0f, -10.0f} : Start{-95.0f, 0.0f, 0.0f};
  const BattleActor actor =
      create_body(rdram, battle.player_actor(), ActorBlueprint(rdram, data::kPlayerBlueprint), at);
  actor.flags() = 0;
  actor.part_count() = 1;
  actor.turn_priority() = 0;
  for (int32_t i = 0; i < BattleActor::kScriptSlots; ++i) {
    actor.script_source(i) = 0;
    actor.script(i) = 0;
  }
  actor.id() = actor_id::kPlayer;
  actor.status_table() = data::kPlayerStatusTable;
  status_point_at_start(actor, at);

  actor.first_part_ptr() = alloc_or_park(rdram, ActorPartRecord::kSize);
  const ActorPartRecord part = actor.first_part();
  part.blueprint_ptr() = data::kPlayerPartBlueprint;
  part.flags() = 0;
  part.flags2() = 0;
  part.offset(0) = 12;
  part.offset(1) = 32;
  part.offset(2) = 5;
  part.render_ptr() = 0;
  part.offset_f().set(0.0f, 0.0f, 0.0f);
  part.own_position().set(0.0f, 0.0f, 0.0f);
  for (int32_t i = 0; i < 3; ++i)
    part.second_offset(i) = 0;
  part.defence_table() = data::kPlayerDefenceTable;
  // Only the battle's mode flag counts here, while the start position also accepts the game status
  // bit. With just the status bit set, the player changes places but keeps the usual animation
  // table.
  part.anim_table() =
      (battle.flags2() & BattleRecord::kSpecialMode) != 0 ? data::kPlayerSpecialAnimTable : data::kPlayerAnimTable;
  part.flags3() = 0;
  part.flags4() = 0;
  part.opacity() = 255;
  part.size_y() = actor.size_y();
  part.size_x() = actor.size_x();
  part.yaw() = 0.0f;
  part.aim_offset(0) = 0;
  part.aim_offset(1) = 0;
  part.target_word() = 0;
  init_part_pose(part);
  part.anim_rate() = 1.0f;
  part.anim() = static_cast<int32_t>(call::anim_table_lookup(rdram, part.anim_table(), kAnimTableDefaultKey));
  part.next() = 0;
  copy_sound_set(rdram, actor.type(), part.sounds());
  // Needs the animation and position set up above. The player's part gets its render and motion
  // records unconditionally, without the flag tests used in create_parts.
  create_render_record(rdram, actor, part);
  part.motion_ptr() = alloc_or_park(rdram, PartMotion::kSize);

  finish(rdram, actor);
  if (call::is_ability_active(rdram, kAbilityLastingStatus) != 0) {
    actor.status_key_11() = status::kLasting;
    // 127 is the largest value a signed byte can hold, so the status starts with the longest count
    // available.
    actor.status_turns_11() = kLastingStatusTurns;
  }
}
GUEST_FUNCTION(kBattleSection, 0x802644A4, spawn_player_actor)

void spawn_partner_actor(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  // Cleared before the early return, so a battle without a partner is left with an empty pointer
  // and not an old one.
  battle.partner_actor() = 0;
  const int32_t partner = player_stats(rdram).current_partner();
  if (partner == 0)
    return;
  const BattlePartnerOverlayRow row = partner_load_table(rdram, partner);
  const ActorBlueprint blueprint(rdram, row.blueprint());
  if (!blueprint)
    sdk::pause_self(rdram);
  // The load comes before the first field access through the blueprint. If the blueprint lies in
  // the loaded range, a level written earlier would be overwritten.
  call::rom_read(rdram, row.rom_start(), row.load_address().get(), row.rom_end() - row.rom_start());
  const float home_y = static_cast<float>(row.home_y());
  Start at{-130.0f, home_y, -10.0f};
  if (special_battle(rdram)) {
    at = {-95.0f, home_y, 0.0f};
    // Records the swap made by the start position above, so other code can tell that the partner
    // stands in front.
    battle.flags1() |= BattleRecord::kPartnerInFront;
  }
  // The level goes into the blueprint itself, not into the actor, and is taken afresh from the
  // player's stats at each spawn.
  blueprint.level() = static_cast<uint8_t>(player_stats(rdram).partner_level(partner));
  const BattleActor actor = create_body(rdram, battle.partner_actor(), blueprint, at);
  actor.flags() = blueprint.flags();
  actor.part_count() = static_cast<int8_t>(blueprint.part_count());
  actor.script_source(0) = 0;
  actor.hp() = static_cast<int8_t>(blueprint.max_hp());
  // Only slot 1 gets a source from the blueprint; the other slots are cleared, and
  // launch_init_script starts this one at the end.
  actor.script_source(1) = blueprint.init_script();
  actor.script_source(2) = 0;
  actor.script_source(3) = 0;
  for (int32_t i = 0; i < BattleActor::kScriptSlots; ++i)
    actor.script(i) = 0;
  actor.turn_priority() = 0;
  actor.slot() = 0;
  actor.id() = actor_id::kPartner;
  actor.status_table() = blueprint.status_table();
  status_point_at_start(actor, at);
  create_parts(rdram, actor, blueprint, false);
  finish(rdram, actor);
  // Launched after the parts, shadow, icons and display exist, so the script starts with a
  // complete actor.
  launch_init_script(rdram, actor, actor_id::kPartner);
}
GUEST_FUNCTION(kBattleSection, 0x80264B74, spawn_partner_actor)

BattleActor spawn_enemy_actor(guest::Rdram rdram, FormationEntry entry) {
  const BattleRecord battle = battle_record(rdram);
  const Start at = enemy_start(rdram, entry);
  const ActorBlueprint blueprint(rdram, entry.blueprint());
  int32_t slot = 0;
  // Takes the lowest free slot, where 0 means free. With slots 0 and 2 in use the new enemy gets
  // slot 1, and its actor id follows from that number.
  while (slot < BattleRecord::kEnemySlots && battle.enemy_actors(slot) != 0)
    ++slot;
  // The guest would store a 25th enemy past the enemy array; here it is not created.
  if (slot == BattleRecord::kEnemySlots)
    return BattleActor(rdram, 0);
  const BattleActor actor = create_body(rdram, battle.enemy_actors(slot), blueprint, at);
  actor.flags() = blueprint.flags();
  actor.part_count() = static_cast<int8_t>(blueprint.part_count());
  actor.script_source(0) = 0;
  actor.hp() = static_cast<int8_t>(blueprint.max_hp());
  actor.max_hp() = static_cast<int8_t>(blueprint.max_hp());
  actor.script_source(1) = blueprint.init_script();
  actor.script_source(2) = 0;
  actor.script_source(3) = 0;
  for (int32_t i = 0; i < 3; ++i)
    actor.script(i) = 0;
  actor.slot() = static_cast<uint8_t>(slot);
  actor.turn_priority() = entry.priority();
  actor.spare_207() = 0;
  actor.status_point_shift(0) = 0;
  actor.status_point_shift(1) = 0;
  actor.timed_flag_timer() = 0;
  actor.status_table() = blueprint.status_table();
  for (int32_t i = 0; i < FormationEntry::kVariables; ++i)
    actor.variables(i) = entry.variables(i);
  actor.encounter_byte() = 0;
  // The status point is the start position plus the blueprint's offset. For an upside-down actor
  // both the height and the offset are subtracted: with y = 100, size 30 and offset 5 the point is
  // at 65, where an upright one has 105. The flags and sizes must already be set.
  actor.status_point(0) = trunc16(at.x + static_cast<float>(blueprint.status_point_x()));
  actor.status_point(1) =
      (actor.flags() & BattleActor::kUpsideDown) != 0
          ? trunc16((at.y - static_cast<float>(actor.size_y())) - static_cast<float>(blueprint.status_point_y()))
          : trunc16(at.y + static_cast<float>(blueprint.status_point_y()));
  actor.status_point(2) = trunc16(at.z);
  create_parts(rdram, actor, blueprint, true);
  // The bar starts at its full value whatever the blueprint's hit points are.
  actor.hp_bar_fill() = kFullHpBar;
  const int32_t id = actor_id::enemy(slot);
  // The id is set before the init script is launched, so the actor and the script's owner field
  // agree from the start.
  actor.id() = static_cast<int16_t>(id);
  launch_init_script(rdram, actor, id);
  // Unlike the partner, an enemy gets its shadow, display and icons after the script launch, and
  // the icons come last.
  create_shadow(rdram, actor);
  create_status_display(rdram, actor);
  actor.status_7_effect() = 0;
  actor.status_icons() = static_cast<int16_t>(call::status_icon_create(rdram));
  return actor;
}
GUEST_FUNCTION(kBattleSection, 0x802653A4, spawn_enemy_actor)

}  // namespace game
