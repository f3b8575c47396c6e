#pragma once

// The move, item and star-power overlays' tests: the overlay under test brought in at
// 0x802A1000, a battle with the player (and, where a test lays them out, an enemy and a
// partner) in guest memory, and recording stand-ins at the services the overlays call:
// each call noted as its name and its arguments, the random numbers handed out from a
// list the test writes.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_damage.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/script_api.h"
#include "calls/system_library.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/entities.h"
#include "game_data/game_status.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "game_data/script_instance.h"
#include "guest/testing/copy_sections.h"
#include "guest/testing/guest_test.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game::testing {

using guest::addr_t;
// A script function's typed call.
using ScriptCall = guest::Callee<int32_t (*)(guest::Rdram, ScriptInstance, bool)>;

// Test memory, outside every section's image.
inline constexpr addr_t kScript = 0x80380000, kArgs = 0x80380400;
// Actor blocks are 0x1000 apart: the actor record at the start, its part at +0x800 and, for the
// player and the enemy, the part's blueprint at +0x900. A record added here has to fit between its
// neighbours, or writes to one will show up in another.
inline constexpr addr_t kPlayer = 0x80381000, kPlayerPart = 0x80381800, kPlayerPartBlueprint = 0x80381900;
inline constexpr addr_t kEnemy = 0x80382000, kEnemyPart = 0x80382800, kEnemyPartBlueprint = 0x80382900;
inline constexpr addr_t kEnemyBlueprint = 0x80382A00;
inline constexpr addr_t kPartner = 0x80383000, kPartnerPart = 0x80383800;
inline constexpr addr_t kEffect = 0x80384000, kEffectData = 0x80384100;
inline constexpr addr_t kNpc = 0x80385000, kEntity = 0x80386000, kGameStatus = 0x8038A000;
// SetUp writes only the enemy's id. No partner is linked into the battle, so a test that wants one
// fills in kPartner, kPartnerPart and this id itself.
inline constexpr int32_t kEnemyId = 0x200, kPartnerId = 0x100;
inline constexpr int32_t kHook = 0x805;
inline constexpr int32_t kFirstHudElement = 40;

// Lines stand in call order across all the services, so comparing the whole vector checks the
// order as well as the arguments. A test that looks at one step of several clears it before that
// step.
inline std::vector<std::string> calls;
// Taken from the front, one for each draw.
inline std::deque<int32_t> randoms;
// Ability id to the value the query returns; an id not listed reads as 0.
inline std::map<int32_t, int32_t> active_abilities;
inline float back_overlay_amount = 0.0f;
inline int32_t next_hud_element = kFirstHudElement;

// The fold puts a space before each argument, so note("fx_17", 1, 40.0f, 45.0f, 30.0f) records
// "fx_17 1 40 45 30". Floats go through the stream's default format: whole values show no
// decimals, and others are rounded to six significant digits. Expected strings have to be written
// the same way.
template <class... A>
void note(const char* name, A... args) {
  std::ostringstream out;
  out << name;
  ((out << ' ' << args), ...);
  calls.push_back(out.str());
}
// Lowercase digits without a 0x prefix, so 0x80382A00 becomes "80382a00".
inline std::string hex(addr_t a) {
  std::ostringstream out;
  out << std::hex << a;
  return out.str();
}

// The services.
inline int32_t random_stand_in(guest::Rdram, int32_t n) {
  note("random", n);
  // A queued value is returned as it is, even if it is above n, so the test must queue values the
  // real draw could give. Once the queue is empty each draw is 0, which lets a test list just the
  // draws that matter.
  if (randoms.empty())
    return 0;
  const int32_t r = randoms.front();
  randoms.pop_front();
  return r;
}
// Two hooks added in one test get the same id; only the noted update and draw addresses tell them
// apart.
inline int32_t hook_add_stand_in(guest::Rdram, addr_t update, addr_t draw) {
  note("hook_add", hex(update), hex(draw));
  return kHook;
}
inline void hook_remove_stand_in(guest::Rdram, int32_t id) { note("hook_remove", hex(id)); }
// Ids count up from kFirstHudElement: the first element is 40, the next 41. Later flag and destroy
// lines can therefore be matched to the element they belong to.
inline int32_t hud_alloc_stand_in(guest::Rdram, addr_t script) {
  note("hud_alloc", hex(script));
  return next_hud_element++;
}
inline void hud_flags_stand_in(guest::Rdram, int32_t id, uint32_t bits) { note("hud_flags", id, hex(bits)); }
inline void hud_destroy_stand_in(guest::Rdram, int32_t id) { note("hud_destroy", id); }
// Reports 1 whatever the arguments are and leaves the actor's record alone, so a test checks the
// noted line and not the actor's status fields.
inline int32_t inflict_stand_in(guest::Rdram, BattleActor actor, int32_t key, int32_t turns) {
  note("inflict", hex(actor.address()), key, turns);
  return 1;
}
inline void icons_a_stand_in(guest::Rdram, int32_t index) { note("icons_a", index); }
inline void icons_b_stand_in(guest::Rdram, int32_t index) { note("icons_b", index); }
inline void partner_event_stand_in(guest::Rdram, int32_t event) { note("partner_event", event); }
inline void actor_event_stand_in(guest::Rdram, BattleActor actor, int32_t event) {
  note("actor_event", hex(actor.address()), event);
}
// Takes nothing off the actor's HP; the 0 returned doesn't depend on the amount.
inline int32_t damage_stand_in(guest::Rdram, BattleActor actor, int32_t amount, int32_t event) {
  note("damage", hex(actor.address()), amount, event);
  return 0;
}
inline void refresh_stand_in(guest::Rdram) { note("refresh_turns"); }
// Answers through two guest addresses, as the caller expects: the type is 0 and the amount is
// back_overlay_amount, whichever overlay was asked about. Both are stored, so the caller doesn't
// go on with stale stack words.
inline void overlay_query_stand_in(guest::Rdram rdram, int32_t which, addr_t type, addr_t amount) {
  note("overlay_query", which);
  guest::store<int32_t>(rdram, type, 0);
  guest::store<float>(rdram, amount, back_overlay_amount);
}
inline void overlay_point_stand_in(guest::Rdram, int32_t which, int32_t point, int32_t x, int32_t y) {
  note("overlay_point", which, point, x, y);
}
inline void overlay_back_stand_in(guest::Rdram, int32_t type, float amount) { note("overlay_back", type, amount); }
inline void tint_mode_stand_in(guest::Rdram, int32_t mode) { note("tint_mode", mode); }
// A stream prints uint8_t as a character, so the parts are widened to int first: 65 is noted as
// "65" and not as "A".
inline void blend_stand_in(guest::Rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  note("blend", int{r}, int{g}, int{b}, int{a});
}
// Leaves no line in calls, so expected lists don't have to mention ability queries.
inline int32_t ability_stand_in(guest::Rdram, int32_t ability) {
  const auto found = active_abilities.find(ability);
  return found == active_abilities.end() ? 0 : found->second;
}
// Whatever id is asked for, the record at kNpc comes back. The noted id is the only sign of which
// NPC the overlay wanted.
inline NpcRecord find_npc_stand_in(guest::Rdram rdram, int32_t id) {
  note("find_npc", id);
  return NpcRecord(rdram, kNpc);
}
// As with NPCs, one entity record serves for every id, and the note keeps the id.
inline Entity entity_lookup_stand_in(guest::Rdram rdram, int32_t id) {
  note("entity", id);
  return Entity(rdram, kEntity);
}
inline void sound_stand_in(guest::Rdram, int32_t sound) { note("sound", hex(sound)); }
inline void positional_sound_stand_in(guest::Rdram, int32_t sound, uint32_t flags, float x, float y, float z) {
  note("sound_at", hex(sound), flags, x, y, z);
}
// Only the arguments are noted; no matrix is written to out. Code that goes on to use the matrix
// sees whatever the memory held before.
inline void rotate_stand_in(guest::Rdram, FloatMatrix out, float angle, float x, float y, float z) {
  note("rotate", hex(out.address()), angle, x, y, z);
}
inline void screen_copy_stand_in(guest::Rdram, int32_t x0, int32_t y0, int32_t x1, int32_t y1, float alpha) {
  note("screen_copy", x0, y0, x1, y1, alpha);
}
// The index is the low four bits of the command list's address: a list ending in 8 gives index 8.
// This ties later place, resize and remove lines to their list without a counter, but two lists
// with the same last hex digit would share an index.
inline int32_t ventity_make_stand_in(guest::Rdram, addr_t commands) {
  note("ventity_make", hex(commands));
  return static_cast<int32_t>(commands & 0xF);
}
inline void ventity_place_stand_in(guest::Rdram, int32_t index, int32_t x, int32_t y, int32_t z) {
  note("ventity_place", index, x, y, z);
}
inline void ventity_resize_stand_in(guest::Rdram, int32_t index, float x, float y, float z) {
  note("ventity_resize", index, x, y, z);
}
inline void ventity_remove_stand_in(guest::Rdram, int32_t index) { note("ventity_remove", index); }

// The effects, each noted as "fx" and its id.
inline void fx4(guest::Rdram, int32_t kind, float x, float y, float z, float a, const char* id) {
  // The name comes first and the kind second, as in the other effect lines, so sparkles and dust
  // differ in their notes by name alone.
  note(id, kind, x, y, z, a);
}
inline void sparkles_stand_in(guest::Rdram r, int32_t kind, float x, float y, float z, float size) {
  fx4(r, kind, x, y, z, size, "fx_sparkles");
}
inline void dust_stand_in(guest::Rdram r, int32_t kind, float x, float y, float z, float angle) {
  fx4(r, kind, x, y, z, angle, "fx_dust");
}
inline void fx2d_stand_in(guest::Rdram, int32_t kind, float x, float y, float z, int32_t a, int32_t b) {
  note("fx_2d", kind, x, y, z, a, b);
}
inline void fx2e_stand_in(guest::Rdram, int32_t kind, float x, float y, float z, float s, int32_t life) {
  note("fx_2e", kind, x, y, z, s, life);
}
inline void fx56_stand_in(guest::Rdram, int32_t kind, float x, float y, float z, float s, int32_t life) {
  note("fx_56", kind, x, y, z, s, life);
}
// Returns the effect object whose data pointer SetUp fills, so an overlay can write to the spawned
// effect's fields. Effects 69, 6f and 32 share this one object: after several spawns it holds the
// last values written, while calls still has a line for each spawn.
inline addr_t fx69_stand_in(guest::Rdram, int32_t kind, float x, float y, float z, float s, int32_t life) {
  note("fx_69", kind, x, y, z, s, life);
  return kEffect;
}
inline addr_t fx6f_stand_in(guest::Rdram, int32_t kind, float x, float y, float z, float s, int32_t life) {
  note("fx_6f", kind, x, y, z, s, life);
  return kEffect;
}
inline void fx0f_stand_in(guest::Rdram, int32_t kind, float a, float b, float c, float d, float e, float f, float t) {
  note("fx_0f", kind, a, b, c, d, e, f, t);
}
inline void fx17_stand_in(guest::Rdram, int32_t kind, float x, float y, float z) { note("fx_17", kind, x, y, z); }
inline void fx19_stand_in(guest::Rdram, int32_t kind, float x, float y, float z) { note("fx_19", kind, x, y, z); }
inline void fx26_stand_in(guest::Rdram, int32_t kind, float x, float y, float z) { note("fx_26", kind, x, y, z); }
inline addr_t fx32_stand_in(guest::Rdram, int32_t kind, float x, float y, float z, float s) {
  note("fx_32", kind, x, y, z, s);
  return kEffect;
}

// Base for the overlay test classes. Its accessors make a new view over rdram on each call and
// keep nothing, so a write through one view is seen by the next and by the overlay.
class MoveOverlayTest : public guest::testing::GuestTest {
 protected:
  // The base's SetUp comes first because the later steps write to its guest memory. The globals
  // outlive a single test, so they are reset here, or one test's notes and queued draws would leak
  // into the next.
  void SetUp() override {
    GuestTest::SetUp();
    calls.clear();
    randoms.clear();
    active_abilities.clear();
    back_overlay_amount = 0.0f;
    next_hud_element = kFirstHudElement;
    // The battle's code, where the actor lookups the overlays call live.
    load_section(kBattleSection);
    using recomp::overlays::replace_function;
    replace_function(call::random_number.address, &guest::entry<&random_stand_in>);
    replace_function(call::render_hook_add_front_ui.address, &guest::entry<&hook_add_stand_in>);
    replace_function(call::render_hook_remove.address, &guest::entry<&hook_remove_stand_in>);
    replace_function(call::hud_element_alloc.address, &guest::entry<&hud_alloc_stand_in>);
    replace_function(call::hud_element_add_flags.address, &guest::entry<&hud_flags_stand_in>);
    replace_function(call::hud_element_destroy.address, &guest::entry<&hud_destroy_stand_in>);
    replace_function(call::inflict_status.address, &guest::entry<&inflict_stand_in>);
    replace_function(call::status_icon_end_group_a.address, &guest::entry<&icons_a_stand_in>);
    replace_function(call::status_icon_end_group_b.address, &guest::entry<&icons_b_stand_in>);
    replace_function(call::send_event_to_partner.address, &guest::entry<&partner_event_stand_in>);
    replace_function(call::send_event_to_actor.address, &guest::entry<&actor_event_stand_in>);
    replace_function(call::deliver_damage_event_default.address, &guest::entry<&damage_stand_in>);
    replace_function(call::btl_refresh_status_turn_counters.address, &guest::entry<&refresh_stand_in>);
    replace_function(call::screen_overlay_query.address, &guest::entry<&overlay_query_stand_in>);
    replace_function(call::screen_overlay_set_point.address, &guest::entry<&overlay_point_stand_in>);
    replace_function(call::screen_overlay_set_back.address, &guest::entry<&overlay_back_stand_in>);
    replace_function(call::all_models_set_tint_mode.address, &guest::entry<&tint_mode_stand_in>);
    replace_function(call::set_model_blend_color.address, &guest::entry<&blend_stand_in>);
    replace_function(call::is_ability_active.address, &guest::entry<&ability_stand_in>);
    replace_function(call::find_npc_by_id.address, &guest::entry<&find_npc_stand_in>);
    replace_function(call::entity_lookup.address, &guest::entry<&entity_lookup_stand_in>);
    replace_function(call::sound_start.address, &guest::entry<&sound_stand_in>);
    replace_function(call::sound_play_positional.address, &guest::entry<&positional_sound_stand_in>);
    replace_function(call::mtx_f_rotate_axis.address, &guest::entry<&rotate_stand_in>);
    replace_function(call::draw_previous_frame_rect.address, &guest::entry<&screen_copy_stand_in>);
    replace_function(call::virtual_entity_make.address, &guest::entry<&ventity_make_stand_in>);
    replace_function(call::virtual_entity_place_int.address, &guest::entry<&ventity_place_stand_in>);
    replace_function(call::virtual_entity_resize.address, &guest::entry<&ventity_resize_stand_in>);
    replace_function(call::virtual_entity_remove.address, &guest::entry<&ventity_remove_stand_in>);
    replace_function(effects::spawn_sparkles.address, &guest::entry<&sparkles_stand_in>);
    replace_function(effects::spawn_landing_dust.address, &guest::entry<&dust_stand_in>);
    replace_function(effects::spawn_effect_2d.address, &guest::entry<&fx2d_stand_in>);
    replace_function(effects::spawn_effect_2e.address, &guest::entry<&fx2e_stand_in>);
    replace_function(effects::spawn_effect_56.address, &guest::entry<&fx56_stand_in>);
    replace_function(effects::spawn_effect_69.address, &guest::entry<&fx69_stand_in>);
    replace_function(effects::spawn_effect_6f.address, &guest::entry<&fx6f_stand_in>);
    replace_function(effects::spawn_effect_0f.address, &guest::entry<&fx0f_stand_in>);
    replace_function(effects::spawn_effect_17.address, &guest::entry<&fx17_stand_in>);
    replace_function(effects::spawn_effect_19.address, &guest::entry<&fx19_stand_in>);
    replace_function(effects::spawn_effect_26.address, &guest::entry<&fx26_stand_in>);
    replace_function(effects::spawn_effect_32.address, &guest::entry<&fx32_stand_in>);
    // The game status is reached through a pointer, so it is aimed at test memory before an
    // overlay can read through it.
    game_status.pointer(rdram) = kGameStatus;
    // The battle: the player with one part; an enemy in slot 0 with one part.
    const BattleRecord battle = battle_record(rdram);
    // The battle record holds guest addresses and not copies, so what a test writes through
    // player() or enemy() is what the actor lookups find.
    battle.player_actor() = kPlayer;
    battle.enemy_actors(0) = kEnemy;
    player().first_part_ptr() = kPlayerPart;
    ActorPartRecord(rdram, kPlayerPart).blueprint_ptr() = kPlayerPartBlueprint;
    // A factor of 1 leaves sizes multiplied by it unchanged, so expected positions can be worked
    // out from the plain sizes.
    player().size_factor() = 1.0f;
    enemy().id() = static_cast<int16_t>(kEnemyId);
    enemy().first_part_ptr() = kEnemyPart;
    enemy().blueprint_ptr() = kEnemyBlueprint;
    ActorPartRecord(rdram, kEnemyPart).blueprint_ptr() = kEnemyPartBlueprint;
    EffectObject(rdram, kEffect).data() = kEffectData;
    // Neither kEnemyId nor kPartnerId. A test whose script belongs to another actor sets this
    // after SetUp.
    script().ownerActorId() = 0;
  }

  // Brings the overlay in, as the battle's load of a move does.
  void load(guest::SectionNumber section) { ASSERT_TRUE(guest::testing::make_bound_section_resident(section.value)); }

  // The script stays at one address, so its local words carry over from one call to the next, as
  // functions that take several calls need.
  ScriptInstance script() const { return ScriptInstance(rdram, kScript); }
  BattleActor player() const { return BattleActor(rdram, kPlayer); }
  BattleActor enemy() const { return BattleActor(rdram, kEnemy); }
  ActorPartRecord enemy_part() const { return ActorPartRecord(rdram, kEnemyPart); }

  // The script's argument words, as a command's.
  void args(std::initializer_list<int32_t> words) const {
    // Words go in one after another, 4 bytes apart: args({10, 20, 30}) fills 0x80380400,
    // 0x80380404 and 0x80380408. Words left from a longer earlier list stay behind the new ones.
    addr_t at = kArgs;
    for (const int32_t w : words) {
      guest::store<int32_t>(rdram, at, w);
      at += 4;
    }
    // Set on each use, so the script reads from the first word again wherever an earlier run left
    // the pointer.
    script().argPointer() = kArgs;
  }

  // One call of the script function through the lookup.
  int32_t call_script(const auto& function, bool initial) const {
    // Only the function's address is used, so the loaded overlay decides what runs. Where two
    // overlays have functions at the same address, calling one by name while the other is loaded
    // runs the other.
    return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, function.address, script(), initial);
  }
  // Calls from the initial one on until the function returns other than 0; the number
  // of calls made (at most `most`).
  int32_t calls_until_done(const auto& function, int32_t most, int32_t* status = nullptr) const {
    // Only the first call is marked initial, as the functions set up their state on it. One that
    // blocks twice and then finishes gives 3.
    for (int32_t n = 1; n <= most; ++n) {
      const int32_t s = call_script(function, n == 1);
      if (s != kScriptBlocked) {
        if (status != nullptr)
          *status = s;
        return n;
      }
    }
    // One more than the limit means still blocked: with most at 5, a result of 5 is a finish on
    // the last call and 6 is no finish. In that case *status keeps what the caller put there.
    return most + 1;
  }
};

// A local word's argument word.
inline int32_t local_word(int n) { return ScriptArgWord::variable(VarSpace::LocalWords, n).word; }

}  // namespace game::testing
