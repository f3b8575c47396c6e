/*
 * Holds small services for a battle: default actor sounds, ability queries by actor class, hiding
 * and showing the stage's listed models, rumble scripts and filled screen rectangles. The four
 * model functions share one list walker and differ only in its two switches. Rumble keeps a single
 * script id in shared battle data, so starting a type first stops the script started before it.
 * Rectangles given by position and size are turned into corners and passed on to the function that
 * appends the display list commands.
 */
#include "battle_actors/battle_utilities.h"

#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "data/battle_actors.h"
#include "game_data/actor_blueprint.h"
#include "game_data/battle_record.h"
#include "game_data/display_list.h"
#include "game_data/models.h"
#include "gbi/commands.h"

namespace game {

namespace {

constexpr int32_t kRumblePriority = 10;
constexpr int32_t kRumbleFlags = 0x20;
// The rumble patterns' scripts by type 1..11 (types 7 to 11 share one).
constexpr guest::addr_t kRumbleScripts[kRumbleTypes] = {0,          0x802939C4, 0x80293A10, 0x80293A34,
                                                        0x80293A58, 0x80293A7C, 0x80293AA0, 0x80293AC4,
                                                        0x80293AC4, 0x80293AC4, 0x80293AC4, 0x80293AC4};

// Walks the current stage's model list; a negative id is skipped or ends the walk.
void set_listed_models_hidden(guest::Rdram rdram, bool hidden, bool stop_at_negative) {
  // Either the stage or its list pointer may be 0, and then no model is touched.
  const guest::addr_t stage = battle_record(rdram).stage();
  if (stage == 0)
    return;
  guest::addr_t entry = guest::load<uint32_t>(rdram, stage + kStageModelListOffset);
  if (entry == 0)
    return;
  // The list is a run of 32-bit ids ended by 0. The step stands in the loop header so that
  // skipping an id still advances. With 5, -1, 7, 0 the skipping form reaches models 5 and 7, the
  // stopping form only 5.
  for (int32_t id; (id = guest::load<int32_t>(rdram, entry)) != 0; entry += 4) {
    if (id < 0) {
      if (stop_at_negative)
        return;
      continue;
    }
    // The id is first turned into an index, which is what the lookup takes. Only the hidden bit
    // changes afterwards; the model's other flags are kept.
    const Model model = call::model_lookup(rdram, call::model_index_for_id(rdram, id));
    if (hidden)
      model.flags() |= kModelHidden;
    else
      model.flags() &= static_cast<uint16_t>(~kModelHidden);
  }
}

}  // namespace

// Copies the default row of the actor's type into the actor's own set and from there into its
// parts. The row is found by multiplying the type by the row size, with no range check, so the
// type must have a row in the table.
void restore_default_actor_sounds(guest::Rdram rdram, BattleActor actor) {
  const ActorSoundSet row(rdram, actor_default_sounds.address + ActorSoundSet::kSize * actor.type());
  const ActorSoundSet own = actor.sounds();
  for (int32_t i = 0; i < ActorSoundSet::kSounds; ++i)
    own.sounds(i) = row.sounds(i);
  for (int32_t i = 0; i < ActorSoundSet::kSpacings; ++i)
    own.spacings(i) = row.spacings(i);
  // The parts copy from the actor's own set, which therefore has to be restored before this loop.
  for (ActorPartRecord part = actor.first_part(); !part.is_null(); part = part.next_part()) {
    for (int32_t i = 0; i < ActorSoundSet::kSounds; ++i)
      part.sounds().sounds(i) = own.sounds(i);
    for (int32_t i = 0; i < ActorSoundSet::kSpacings; ++i)
      part.sounds().spacings(i) = own.spacings(i);
  }
}
GUEST_FUNCTION(kBattleSection, 0x80267A9C, restore_default_actor_sounds)

int32_t actor_side_has_ability(guest::Rdram rdram, BattleActor actor, int32_t ability) {
  // Partner and player each have their own ability query; an actor of another class gets 0.
  switch (actor.actor_class()) {
    case actor_id::kPartner:
      return call::partner_is_ability_active(rdram, ability);
    case actor_id::kPlayer:
      // In special mode the player counts as having no ability, whichever one is asked for.
      if ((battle_record(rdram).flags2() & BattleRecord::kSpecialMode) != 0)
        return 0;
      return call::is_ability_active(rdram, ability);
    default:
      return 0;
  }
}
GUEST_FUNCTION(kBattleSection, 0x802672AC, actor_side_has_ability)

void btl_stage_hide_listed_models(guest::Rdram rdram) { set_listed_models_hidden(rdram, true, false); }
GUEST_FUNCTION(kBattleSection, 0x80267BDC, btl_stage_hide_listed_models)

void btl_stage_show_listed_models(guest::Rdram rdram) { set_listed_models_hidden(rdram, false, false); }
GUEST_FUNCTION(kBattleSection, 0x80267C48, btl_stage_show_listed_models)

void btl_stage_hide_listed_models_to_end(guest::Rdram rdram) { set_listed_models_hidden(rdram, true, true); }
GUEST_FUNCTION(kBattleSection, 0x80267CB4, btl_stage_hide_listed_models_to_end)

void btl_stage_show_listed_models_to_end(guest::Rdram rdram) { set_listed_models_hidden(rdram, false, true); }
GUEST_FUNCTION(kBattleSection, 0x80267D28, btl_stage_show_listed_models_to_end)

void start_rumble_type(guest::Rdram rdram, uint32_t type) {
  // The running script is stopped before the type is checked, so a call with type 0 serves to end
  // a rumble without starting another.
  if (data::btl_rumble_script_id(rdram) != 0)
    call::stop_scripts_with_id(rdram, data::btl_rumble_script_id(rdram));
  // The type is unsigned, so a negative number passed in becomes a large one and is turned away
  // too. Entry 0 of the table is a filler that this test keeps from being launched.
  if (type == 0 || type >= static_cast<uint32_t>(kRumbleTypes))
    return;
  const ScriptInstance script = call::launch_script(rdram, kRumbleScripts[type], kRumblePriority, kRumbleFlags);
  data::btl_rumble_script_id(rdram) = script.scriptId();
}
GUEST_FUNCTION(kBattleSection, 0x80267DF4, start_rumble_type)

int32_t Vibrate(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Each read moves on to the next argument. Separate statements fix the order, which C++ would
  // leave open if both reads stood inside the call below.
  const int32_t a = args.next_int();
  const int32_t b = args.next_int();
  call::request_vibration(rdram, a, b);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80267D9C, Vibrate)

void btl_fill_screen_rect(guest::Rdram rdram, int32_t red, int32_t green, int32_t blue, int32_t alpha, int32_t x0,
                          int32_t y0, int32_t x1, int32_t y1) {
  // Keeps the low 8 bits, so 256 counts as 0 and -1 as 255.
  const auto byte = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFF; };
  // Fill rectangle coordinates have two fraction bits, hence the shift: 320 becomes 1280. Only 10
  // bits of whole pixels are kept, so 1024 wraps to 0.
  const auto q = [](int32_t v) { return (static_cast<uint32_t>(v) & 0x3FFu) << 2; };
  const bool opaque = byte(alpha) == 255;
  // The order matters: a sync comes before the modes change, colour and modes are set before the
  // rectangle uses them, and a second sync lets the rectangle finish before the modes change again
  // for whatever is drawn next.
  const gbi::Command commands[] = {
      gbi::pipe_sync(),
      gbi::call_list(data::kBtlScreenRectSetup),
      gbi::set_render_mode(opaque ? 0x0F0A4000u : 0x00504240u),
      gbi::set_combine(opaque ? 0xFFFFFFFFFDFCFEu : 0xFFFFFFFFFDF6FBu),
      gbi::set_prim_color(byte(red) << 24 | byte(green) << 16 | byte(blue) << 8 | byte(alpha)),
      gbi::fill_rectangle(q(x0), q(y0), q(x1), q(y1)),
      gbi::pipe_sync(),
      gbi::set_render_mode(0x0F0A7008u),
      gbi::set_combine(0xFFFFFFFFFCF279u),
  };
  gfx_append(rdram, commands);
}
GUEST_FUNCTION(kBattleSection, 0x8026787C, btl_fill_screen_rect)

void btl_draw_screen_rect(guest::Rdram rdram, int32_t red, int32_t green, int32_t blue, int32_t alpha, int32_t x,
                          int32_t y, int32_t width, int32_t height) {
  // Corners are cut to 16 bits after the sums are taken. An x of -10 turns into 65526 here and
  // into 1014 under the 10-bit mask of the fill, so positions are expected to be 0 or more.
  const auto u16 = [](int32_t v) { return static_cast<int32_t>(static_cast<uint16_t>(v)); };
  call::btl_fill_screen_rect(rdram, red & 0xFF, green & 0xFF, blue & 0xFF, alpha & 0xFF, u16(x), u16(y), u16(x + width),
                             u16(y + height));
}
GUEST_FUNCTION(kBattleSection, 0x80267A3C, btl_draw_screen_rect)

}  // namespace game
