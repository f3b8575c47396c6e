// Actors created from a formation, the player and the partner laid out by the test: every
// field creation defines, the parts with their render and movement records and sprite
// instances, the shadow, status icons and status display, and the init scripts owned by
// their actors.

#include <gtest/gtest.h>

#include "battle_actor_fixture.h"
#include "battle_actors/actor_lookup.h"
#include "calls/battle_actors.h"
#include "data/battle_actors.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "game_data/script_instance.h"
#include "script_interpreter/script_tables.h"

namespace game::battle_testing {
namespace actor_creation_test {
namespace {

// Lays out formation entries, blueprints and animation tables in guest memory, spawns actors from
// them and compares the resulting records and recorded calls with that input. Enemies come from a
// FormationEntry, while the player and the partner are built from fixed tables, the battle flags
// and the player's stats. A sound row for the actor's type is written before the spawn, because
// creation copies it into the actor and its parts. The spawned actors are then reached through the
// battle record, whose slots and serial counter the tests prepare first.
class ActorCreationTest : public BattleActorTest {
 protected:
  // Enemy A: a ceiling actor with three parts (a drawn one, a translucent one without a
  // render record and one without a table or movement record), placed by an address.
  FormationEntry enemy_a() {
    // The row number matches the blueprint's type below; enemy B, the player and the partner pair
    // them the same way.
    write_sound_row(2);
    // Parts start with the entry under 1. Its bit 31 is set on purpose, so that the test can see
    // enemy creation drop it.
    const addr_t anims = table({{1, 0x80120003}, {5, 0x00120009}});
    const ActorBlueprint b = blueprint(
        {.flags = BattleActor::kUpsideDown | BattleActor::kIntangible,
         .type = 2,
         .max_hp = 7,
         .size_x = 36,
         .size_y = 20,
         .status_x = -3,
         .status_y = 4,
         .init_script = idle_script(),
         .status_table = 0x80199990,
         .parts = {
             {.index = 1,
              .offset = {1, 2, -3},
              .aim = {4, -5},
              .anim_table = anims,
              .defence_table = 0x80199980,
              .flags3 = 0x30},
             {.flags = ActorPartRecord::kNoRender, .index = 2, .opacity = 128, .anim_table = anims, .flags4 = 0x41},
             {.flags = ActorPartRecord::kNoMotion, .index = 3}}});
    const addr_t home = alloc(12);
    // A home given by address is three whole numbers, x, y and z, which creation turns into
    // floats.
    guest::store<int32_t>(rdram, home, 40);
    guest::store<int32_t>(rdram, home + 4, 50);
    guest::store<int32_t>(rdram, home + 8, -12);
    // The home word holds either a guest address, as here, or a small row index, as for enemy B,
    // and creation has to tell the two apart.
    return entry(b, static_cast<int32_t>(home), 3, {11, 12, 13, 14});
  }
  // Enemy B: one opaque part, placed by the fourth built-in home position.
  FormationEntry enemy_b() {
    write_sound_row(4);
    // Rows count from 0, so index 3 is the fourth. The test fills the row itself and so does not
    // depend on the built-in positions.
    const HomePosition row = HomePosition(rdram, data::kBuiltInHomePositions).at(3);
    row.axis(0) = 75;
    row.axis(1) = -6;
    row.axis(2) = 20;
    const ActorBlueprint b = blueprint({.type = 4,
                                        .max_hp = 3,
                                        .size_x = 24,
                                        .size_y = 30,
                                        .status_x = 2,
                                        .status_y = 4,
                                        .init_script = idle_script(),
                                        .parts = {{.index = 1, .anim_table = table({{1, 0x00300001}})}}});
    // The negative priority checks that the byte is read back with its sign.
    return entry(b, 3, -2, {0, 0, 0, 0});
  }
  FormationEntry entry(ActorBlueprint b, int32_t home, int8_t priority, std::array<int32_t, 4> vars) {
    const FormationEntry e(rdram, alloc(FormationEntry::kSize));
    e.blueprint() = b.address();
    e.home() = home;
    e.priority() = priority;
    for (int32_t i = 0; i < 4; ++i)
      e.variables(i) = vars[static_cast<size_t>(i)];
    return e;
  }

  // The owner of the running script whose id the actor keeps for its turn slot.
  int32_t init_script_owner(BattleActor actor) {
    const ScriptInstance script = find_script_by_id(rdram, actor.script_id(1));
    // -1000 matches no actor id used here, so a script that is not running fails the comparison
    // instead of passing as the player, whose id is 0.
    return script ? script.ownerActorId().get() : -1000;
  }
};

TEST_F(ActorCreationTest, EnemiesOfAFormationTakeTheFreeSlotsWithTheirFields) {
  // A nonzero pointer is enough to make the slot count as taken, so the search has to go on to
  // slot 1.
  battle().enemy_actors(0) = 0x80199000;  // slot 0 is taken
  // The counter is one byte: the enemies get 254 and 255, and the next value is 0.
  battle().actor_serial() = 254;
  const BattleActor a = call::spawn_enemy_actor(rdram, enemy_a());
  const BattleActor b = call::spawn_enemy_actor(rdram, enemy_b());
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_EQ(battle().enemy_actors(1), a.address());
  EXPECT_EQ(battle().enemy_actors(2), b.address());
  EXPECT_EQ(call::actor_from_id(rdram, 0x201).address(), a.address());
  EXPECT_EQ(call::actor_from_id(rdram, 0x202).address(), b.address());
  EXPECT_EQ(a.serial(), 254);
  EXPECT_EQ(b.serial(), 255);
  EXPECT_EQ(battle().actor_serial(), 0);  // wrapped

  // An enemy's id is 0x200 plus its slot, here 0x200 + 1.
  EXPECT_EQ(a.id(), 0x201);
  EXPECT_EQ(a.slot(), 1);
  EXPECT_EQ(a.flags(), BattleActor::kUpsideDown | BattleActor::kIntangible);
  EXPECT_EQ(a.type(), 2);
  EXPECT_EQ(a.hp(), 7);
  EXPECT_EQ(a.max_hp(), 7);
  EXPECT_EQ(a.hp_bar_fill(), 25);
  EXPECT_EQ(a.part_count(), 3);
  EXPECT_EQ(a.turn_priority(), 3);
  EXPECT_EQ(a.status_table(), 0x80199990u);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(a.variables(i), 11 + i);
  EXPECT_FLOAT_EQ(a.home().x(), 40.0f);
  EXPECT_FLOAT_EQ(a.position().y(), 50.0f);
  EXPECT_FLOAT_EQ(a.position().z(), -12.0f);
  // Ceiling actor: (50 - 20) - 4.
  EXPECT_EQ(a.status_point(0), 37);
  // Being upside down changes y alone: x adds its offset, 40 - 3 = 37, and z stays at the home's
  // -12.
  EXPECT_EQ(a.status_point(1), 26);
  EXPECT_EQ(a.status_point(2), -12);
  // The shadow follows the width: 36 / 24 = 1.5, and the player's width of 30 gives 1.25 in the
  // same way.
  EXPECT_FLOAT_EQ(a.shadow_size(), 1.5f);
  // One translucent part is enough to move the whole actor to this mode, although part 1 is
  // opaque.
  EXPECT_EQ(a.render_mode(), BattleActor::kRenderTranslucent);  // part 2's opacity 128
  EXPECT_EQ(b.render_mode(), BattleActor::kRenderOpaque);
  for (int32_t i = 0; i < ActorSoundSet::kSounds; ++i)
    EXPECT_EQ(a.sounds().sounds(i), 0x200u + static_cast<uint32_t>(i));
  EXPECT_EQ(a.sounds().spacings(1), 3);
  EXPECT_FLOAT_EQ(a.size_factor(), 1.0f);
  EXPECT_FLOAT_EQ(a.scale().y(), 1.0f);
  EXPECT_FLOAT_EQ(a.second_scale().z(), 1.0f);
  EXPECT_EQ(a.size_x(), 36);
  EXPECT_EQ(a.size_y(), 20);
  EXPECT_EQ(a.status_7_effect(), 0u);

  EXPECT_FLOAT_EQ(b.home().x(), 75.0f);
  EXPECT_FLOAT_EQ(b.home().y(), -6.0f);
  EXPECT_FLOAT_EQ(b.home().z(), 20.0f);
  // The home's 75 plus the blueprint's offset of 2.
  EXPECT_EQ(b.status_point(0), 77);
  EXPECT_EQ(b.status_point(1), -2);  // -6 + 4, no ceiling rule
  EXPECT_EQ(b.turn_priority(), -2);

  // The shadow at the start position, the status icons and the display effect.
  const auto shadows = calls_to(call::create_shadow_type.address);
  // One shadow for each enemy, in spawn order; the assertion comes first because the next lines
  // index the list.
  ASSERT_EQ(shadows.size(), 2u);
  EXPECT_EQ(shadows[0].arg(0), 0);
  EXPECT_FLOAT_EQ(shadows[0].farg(1), 40.0f);
  EXPECT_FLOAT_EQ(shadows[0].farg(2), 50.0f);
  EXPECT_EQ(a.shadow(), 0);
  // Shadow handles count up from 0 and icon handles from 40, so a mix-up between the two actors
  // would show. 0 is a valid shadow handle.
  EXPECT_EQ(b.shadow(), 1);
  EXPECT_EQ(a.status_icons(), 40);
  EXPECT_EQ(b.status_icons(), 41);
  const auto displays = calls_to(effects::spawn_effect_41.address);
  ASSERT_EQ(displays.size(), 2u);
  EXPECT_EQ(displays[0].arg(0), 0);
  EXPECT_FLOAT_EQ(displays[0].farg(1), -142.0f);
  EXPECT_FLOAT_EQ(displays[0].farg(2), 34.0f);
  EXPECT_FLOAT_EQ(displays[0].farg(3), 1.0f);
  EXPECT_EQ(displays[0].arg(4), 0);
  EXPECT_NE(a.status_display(), 0u);

  // The init scripts run owned by their actors.
  EXPECT_EQ(init_script_owner(a), 0x201);
  EXPECT_EQ(init_script_owner(b), 0x202);
  // Slot 1 keeps the script's source and the id of the running script, while its script word stays
  // 0; that is why the owner is looked up by id.
  EXPECT_EQ(a.script_source(1), a.blueprint().init_script());
  EXPECT_EQ(a.script(1), 0u);
}

TEST_F(ActorCreationTest, EnemyPartsGetRecordsBySpriteTableAndFlags) {
  const BattleActor a = call::spawn_enemy_actor(rdram, enemy_a());
  // The parts form a linked list in blueprint order, and its last next is 0.
  const ActorPartRecord p1 = a.first_part(), p2 = p1.next_part(), p3 = p2.next_part();
  ASSERT_TRUE(p3);
  EXPECT_EQ(p3.next(), 0u);
  EXPECT_EQ(p1.blueprint().address(), a.blueprint().part(0).address());
  // Part 1's blueprint gives no flags, so both bits are added during creation.
  EXPECT_EQ(p1.flags(), ActorPartRecord::kNoShadow | ActorPartRecord::kCopiedFromActor);
  EXPECT_EQ(p1.offset(0), 1);
  EXPECT_EQ(p1.offset(2), -3);
  EXPECT_FLOAT_EQ(p1.offset_f().y(), 2.0f);
  EXPECT_EQ(p1.aim_offset(0), 4);
  EXPECT_EQ(p1.aim_offset(1), -5);
  // A part starts at the actor's own position: its offset of 1 is not added to 40, nor is -3 added
  // to -12 below.
  EXPECT_FLOAT_EQ(p1.own_position().x(), 40.0f);
  EXPECT_FLOAT_EQ(p1.world_position().z(), -12.0f);
  EXPECT_EQ(p1.defence_table(), 0x80199980u);
  EXPECT_EQ(p1.flags3(), 0x30u);
  EXPECT_EQ(p2.flags4(), 0x41u);
  EXPECT_EQ(p1.extra(0), 0xA0);
  // The size comes from the actor's blueprint, as the parts' rows give none.
  EXPECT_EQ(p1.size_x(), 36);
  EXPECT_EQ(p1.size_y(), 20);
  EXPECT_EQ(p1.vertical_scale(), 1);
  EXPECT_FLOAT_EQ(p1.anim_rate(), 1.0f);
  EXPECT_EQ(p1.sounds().sounds(5), 0x205u);
  // Enemy animation ids lose bit 31, also in the instantiated sprite's word.
  EXPECT_EQ(p1.anim(), 0x00120003);
  EXPECT_EQ(p2.anim(), 0x00120003);
  const auto sprites = calls_to(call::npc_sprite_instantiate.address);
  // Three parts but two sprites, because part 3 has no animation table.
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].word[0], 0x00120003u);
  EXPECT_EQ(sprites[0].word[1], 0u);
  EXPECT_EQ(p1.sprite_instance(), 7);
  EXPECT_EQ(p2.sprite_instance(), 8);  // no render record, but a sprite
  // -1 means no sprite, since 0 could be taken for an instance.
  EXPECT_EQ(p3.sprite_instance(), -1);
  EXPECT_EQ(p3.anim(), 0);

  // The record is read below, so a null one has to end the test here.
  ASSERT_TRUE(p1.render());
  EXPECT_FALSE(p2.render());
  // Part 3 does not carry kNoRender; having no animation table is enough to leave it without a
  // render record.
  EXPECT_FALSE(p3.render());
  const PartRenderRecord render = p1.render();
  EXPECT_EQ(render.palette_mode(), 0);
  EXPECT_EQ(render.flash_mode(), 0);
  EXPECT_EQ(render.trail_copies(), 3);
  // The whole trail history is filled with the start position, so the first trail copies do not
  // stretch from the origin to the actor.
  for (int32_t i = 0; i < PartRenderRecord::kHistory; ++i) {
    EXPECT_EQ(render.trail_x(i), 40);
    EXPECT_EQ(render.trail_y(i), 50);
    EXPECT_EQ(render.trail_z(i), -12);
  }
  EXPECT_EQ(render.decoration_effect(1), 0u);
  EXPECT_TRUE(p1.motion());
  // Movement records are decided apart from render records: part 2 has this one despite kNoRender.
  EXPECT_TRUE(p2.motion());
  EXPECT_FALSE(p3.motion());
}

TEST_F(ActorCreationTest, ThePlayerStandsAtItsPlaceWithItsBuiltInPart) {
  const struct {
    const char* name;
    bool special;
    bool ability_19;
    float x, z;
    addr_t anim_table;
  } cases[] = {
      {"normal", false, false, -95.0f, 0.0f, data::kPlayerAnimTable},
      {"special mode", true, true, -130.0f, -10.0f, data::kPlayerSpecialAnimTable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the second one cannot pass on the actor left by the first.
    battle().player_actor() = 0;
    battle().flags2() = c.special ? BattleRecord::kSpecialMode : 0;
    stand_ins().active_abilities = c.ability_19 ? std::set<int32_t>{19} : std::set<int32_t>{};
    write_sound_row(0);
    // The two tables differ in the id under 1, which shows which of them the player's part was
    // given.
    table_at(data::kPlayerAnimTable, {{1, 0x00010002}});
    table_at(data::kPlayerSpecialAnimTable, {{1, 0x00010007}});
    // The player's blueprint sits at a fixed address, so the test writes its size in place; the
    // part and the shadow take theirs from it.
    ActorBlueprint(rdram, data::kPlayerBlueprint).size_x() = 30;
    ActorBlueprint(rdram, data::kPlayerBlueprint).size_y() = 40;
    call::spawn_player_actor(rdram);
    const BattleActor p(rdram, battle().player_actor());
    ASSERT_TRUE(p);
    EXPECT_EQ(p.id(), 0);
    EXPECT_EQ(p.flags(), 0u);
    EXPECT_EQ(p.part_count(), 1);
    EXPECT_EQ(p.blueprint().address(), data::kPlayerBlueprint);
    // In special mode the player moves to -130, -10, the partner's usual place, and the partner
    // takes -95, 0 in turn.
    EXPECT_FLOAT_EQ(p.position().x(), c.x);
    EXPECT_FLOAT_EQ(p.position().z(), c.z);
    EXPECT_EQ(p.status_point(0), static_cast<int16_t>(c.x));
    EXPECT_EQ(p.status_table(), data::kPlayerStatusTable);
    EXPECT_FLOAT_EQ(p.shadow_size(), 1.25f);
    // Active ability 19 puts status 11 on the player from the start with 127 turns; without it
    // both fields are 0.
    EXPECT_EQ(p.status_key_11(), c.ability_19 ? 11 : 0);
    EXPECT_EQ(p.status_turns_11(), c.ability_19 ? 127 : 0);
    const ActorPartRecord q = p.first_part();
    EXPECT_EQ(q.blueprint().address(), data::kPlayerPartBlueprint);
    EXPECT_EQ(q.next(), 0u);
    EXPECT_EQ(q.offset(0), 12);
    EXPECT_EQ(q.offset(1), 32);
    EXPECT_EQ(q.offset(2), 5);
    EXPECT_EQ(q.anim_table(), c.anim_table);
    EXPECT_EQ(q.anim(), c.special ? 0x00010007 : 0x00010002);
    EXPECT_EQ(q.defence_table(), data::kPlayerDefenceTable);
    EXPECT_EQ(q.opacity(), 255);
    EXPECT_TRUE(q.render());
    EXPECT_TRUE(q.motion());
    EXPECT_EQ(q.size_x(), 30);
  }
  // Checked after the loop, so it covers both spawns.
  EXPECT_TRUE(calls_to(call::npc_sprite_instantiate.address).empty());  // drawn as player sprite 0
}

TEST_F(ActorCreationTest, ThePartnerComesWithItsOverlayAndItsLevel) {
  constexpr int32_t kPartner = 3;
  player_stats(rdram).current_partner() = kPartner;
  player_stats(rdram).partner_level(kPartner) = 2;
  write_sound_row(9);
  // Part 2 is both translucent and marked kNoRender, the two things that enemy creation acts on
  // and partner creation ignores, as checked below.
  const ActorBlueprint b = blueprint(
      {.flags = 0x200000,
       .type = 9,
       .max_hp = 10,
       .size_x = 48,
       .init_script = idle_script(),
       .parts = {
           {.index = 1, .offset = {0, 4, 0}, .anim_table = table({{1, 0x00220001}})},
           {.flags = ActorPartRecord::kNoRender, .index = 2, .opacity = 100, .anim_table = table({{1, 0x00220005}})}}});
  // The partner's number picks the row, which gives the overlay's place in ROM, its load address,
  // the blueprint and the home height.
  const BattlePartnerOverlayRow row = partner_load_table(rdram, kPartner);
  row.rom_start() = 0x00700000;
  row.rom_end() = 0x00700800;
  row.load_address() = 0x80198000;
  row.blueprint() = b.address();
  guest::store<int32_t>(rdram, row.address() + 0x10, 10);  // the home y, a whole number
  battle().actor_serial() = 9;
  call::spawn_partner_actor(rdram);

  const auto reads = calls_to(call::rom_read.address);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].word[0], 0x00700000u);
  EXPECT_EQ(reads[0].word[1], 0x80198000u);
  // The length is the end minus the start: 0x00700800 - 0x00700000 = 0x800.
  EXPECT_EQ(reads[0].word[2], 0x800u);
  const BattleActor q(rdram, battle().partner_actor());
  ASSERT_TRUE(q);
  EXPECT_EQ(call::actor_from_id(rdram, 0x100).address(), q.address());
  // Creation writes the level from the player's stats into the blueprint itself, so it changes
  // shared data and not just the new actor.
  EXPECT_EQ(b.level(), 2);
  EXPECT_EQ(q.id(), 0x100);
  EXPECT_EQ(q.serial(), 9);
  EXPECT_EQ(q.hp(), 10);
  EXPECT_FLOAT_EQ(q.position().x(), -130.0f);
  EXPECT_FLOAT_EQ(q.position().y(), 10.0f);
  EXPECT_FLOAT_EQ(q.position().z(), -10.0f);
  EXPECT_EQ(q.status_point(1), 10);
  EXPECT_EQ(q.flags(), 0x200000u);
  EXPECT_EQ(q.render_mode(), BattleActor::kRenderOpaque);  // only enemy parts raise it
  const ActorPartRecord p1 = q.first_part(), p2 = p1.next_part();
  ASSERT_TRUE(p2);
  // Unlike an enemy's part, which starts at the actor's position, this one starts at 0 although
  // the partner stands at -130.
  EXPECT_FLOAT_EQ(p1.own_position().x(), 0.0f);
  // Partner animation ids keep their table value; the sprite word gains bit 31.
  EXPECT_EQ(p1.anim(), 0x00220001);
  const auto sprites = calls_to(call::npc_sprite_instantiate.address);
  ASSERT_EQ(sprites.size(), 2u);
  // 0x00220001 with bit 31 set is 0x80220001, while the id kept in the part stays as it was.
  EXPECT_EQ(sprites[0].word[0], 0x80220001u);
  EXPECT_EQ(sprites[1].word[0], 0x80220005u);
  EXPECT_TRUE(p1.render());
  EXPECT_TRUE(p2.render());  // the render-record exemption is the enemies' alone
  EXPECT_EQ(init_script_owner(q), 0x100);
  EXPECT_EQ(battle().flags1() & BattleRecord::kPartnerInFront, 0u);

  // In a special-mode battle the partner stands in front and says so.
  battle().flags2() = BattleRecord::kSpecialMode;
  // The earlier partner is still in place here; the battle record then points at the newly placed
  // actor.
  call::spawn_partner_actor(rdram);
  const BattleActor front(rdram, battle().partner_actor());
  EXPECT_FLOAT_EQ(front.position().x(), -95.0f);
  EXPECT_FLOAT_EQ(front.position().z(), 0.0f);
  EXPECT_NE(battle().flags1() & BattleRecord::kPartnerInFront, 0u);
}

TEST_F(ActorCreationTest, NoPartnerCreatesNothing) {
  // A leftover pointer, to show that the call clears the slot when there is no partner instead of
  // just returning.
  battle().partner_actor() = 0x80199000;
  player_stats(rdram).current_partner() = 0;
  call::spawn_partner_actor(rdram);
  EXPECT_EQ(battle().partner_actor(), 0u);
  // Nothing at all is recorded, so no overlay is read either.
  EXPECT_TRUE(recorded().empty());
}

TEST_F(ActorCreationTest, ATwentyFifthEnemyIsRefused) {
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot)
    battle().enemy_actors(slot) = 0x80199000;
  const FormationEntry e = enemy_b();
  EXPECT_FALSE(call::spawn_enemy_actor(rdram, e));
  // The refusal comes before the serial is taken and before any shadow, icon or sprite is made, so
  // there is nothing to undo.
  EXPECT_EQ(battle().actor_serial(), 0);
  EXPECT_TRUE(recorded().empty());
  // The word at 0x140 follows the last enemy slot; a store to slot 24 would land there.
  EXPECT_EQ(guest::load<uint32_t>(rdram, battle().address() + 0x140), 0u);  // nothing past the array
}

}  // namespace
}  // namespace actor_creation_test
}  // namespace game::battle_testing
