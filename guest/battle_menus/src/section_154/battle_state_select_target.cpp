// Battle state 17, the choice of the chosen move's target. The menu state that chose the
// move left in the battle record the move, its targeting flags and two of its own
// sub-states: the one to resume on cancel and the one to run once on confirm. Control
// goes back to it by setting the sub-state and calling its update directly, before the
// battle state changes.

#include <algorithm>
#include <cstdint>

#include "battle_actors/actor_lookup.h"
#include "battle_actors/target_lists.h"
#include "battle_menus/battle_menu_counters.h"
#include "battle_menus/battle_state_select_target.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_menus.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "data/battle_menus.h"
#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_popups.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/camera.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "recomp/main_section.h"

namespace game {

namespace select_target {

// Runs the target choice as a state machine on the battle sub-state, with all its state in guest
// memory. Set-up builds the acting actor's target list, then either passes straight on to the move
// or allocates a pointer per target. Choosing moves the actor's target cursor; confirm copies the
// entry under it into the actor, and cancel returns to the menu. The draw function changes no
// cursor or sub-state: it reads the cursor, the pointer ids and the slide that the update leaves
// behind. The menus share the sub-state variable, so it must hold their value before their update
// is called.
enum Substate : int32_t { kSetUp = 0, kChoosing = 1, kConfirm = 2, kCancel = 10 };

constexpr uint32_t kButtonConfirm = 0x8000, kButtonCancel = 0x4000;
constexpr uint32_t kButtonsHoldingCycle = 0x2010;
constexpr uint32_t kRepeatPrevious = 0x40000, kRepeatNext = 0x80000;
constexpr uint32_t kMenuReturned = 0x10000;  // flags1: set when the choice is cancelled
constexpr int32_t kOneTarget = 0x1;          // targeting flags: one target is chosen from the list
constexpr uint32_t kPartPreferred = 0x8;     // a part's flag: the choice starts on it
constexpr int32_t kSoundCancel = 202, kSoundConfirm = 201, kSoundCycle = 199;
constexpr int32_t kChoiceDelay = 8, kSwitchDelay = 4;
constexpr int32_t kSlideStart = -100, kSlideStep = 20;
constexpr int32_t kOpaque = 255;
constexpr int32_t kNoHintAbility = 21;
constexpr int32_t kHintMessageBase = 46, kHintTime = 60;
constexpr int32_t kPlayerMoveState = 18, kPartnerMoveState = 19;
constexpr int32_t kPlayerMenuState = 13, kPartnerMenuState = 14;
GUEST_DATA(guest::kMainSection, 0x8007FF20, kSelectTargetPointerScript, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80080208, kPointerScriptUpsideDown, guest::addr_t)
constexpr int32_t kBattleCamera = 1;
constexpr uint32_t kNamePlayer = 0x1D00C4, kNameSeveral = 0x1D00C5;
constexpr int32_t kBoxStyle = 4, kBoxX = 52, kBoxY = 64, kBoxHeight = 20, kBoxPadding = 10;
constexpr int32_t kScreenWidth = 320, kScreenHeight = 240;
constexpr int32_t kTextX = 56, kTextY = 66, kTextPalette = 54;

// This flag decides whose target list, menu and move state are used. It has to keep its value from
// set-up to confirm or cancel, or the pointers would be counted from the other actor's list.
bool partner_acts(guest::Rdram rdram) {
  return (battle_record(rdram).flags1() & BattleRecord::kSecondControllerInput) != 0;
}
BattleActor acting_actor(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  return BattleActor(rdram, partner_acts(rdram) ? battle.partner_actor() : battle.player_actor());
}
bool special_battle(guest::Rdram rdram) { return (battle_record(rdram).flags2() & BattleRecord::kSpecialMode) != 0; }
bool one_target(guest::Rdram rdram) { return (battle_record(rdram).targeting_flags() & kOneTarget) != 0; }

// The cursor is a position in the sorted order, not an index into the target list, so every lookup
// goes through `target_order` first.
TargetEntry entry_at(BattleActor actor, int32_t position) { return actor.target(actor.target_order(position)); }

// The pointer over a target and its place above the target's point.
struct PointerLook {
  guest::addr_t script;
  int32_t dx, dy;
};
// The offsets are screen pixels added after projection: a normal target whose point lands at (100,
// 80) gets its pointer at (105, 69), an upside-down one at (116, 82).
PointerLook pointer_look(guest::Rdram rdram, TargetEntry entry) {
  if (call::actor_from_id(rdram, entry.actor()).flags() & BattleActor::kUpsideDown)
    return {data::kPointerScriptUpsideDown, 16, 2};
  return {data::kSelectTargetPointerScript, 5, -11};
}

void run_player_menu(guest::Rdram rdram) {
  if (special_battle(rdram))
    call::btl_state_update_quenby_menu(rdram);
  else
    call::btl_state_update_player_menu(rdram);
}
void run_partner_menu(guest::Rdram rdram) {
  if (special_battle(rdram))
    call::btl_state_update_sparkit_menu(rdram);
  else
    call::btl_state_update_partner_menu(rdram);
}

// The menu state runs its confirm sub-state once, then the acting ally's move follows.
void go_to_move(guest::Rdram rdram) {
  // The sub-state is written first because the menu's update, called directly below, works from
  // it. The move state is entered only after that call returns.
  data::battle_substate(rdram) = battle_record(rdram).menu_free_substate();
  if (partner_acts(rdram)) {
    run_partner_menu(rdram);
    call::btl_enter_state(rdram, kPartnerMoveState);
  } else {
    run_player_menu(rdram);
    call::btl_enter_state(rdram, kPlayerMoveState);
  }
}

// The count must be the one set-up allocated for, so the target list may not be rebuilt while the
// pointers exist. The ids stay in the array afterwards and are stale.
void destroy_pointers(guest::Rdram rdram, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    call::hud_element_destroy(rdram, data::target_choice_pointer_huds(rdram, i));
}

void show_action_hint(guest::Rdram rdram) {
  // The ability suppresses the hint for the player only; the partner's moves show theirs
  // regardless.
  if (!partner_acts(rdram) && call::is_ability_active(rdram, kNoHintAbility) != 0)
    return;
  const int16_t move = battle_record(rdram).selected_move();
  if (move <= 0 || move >= kMoveCount)
    return;
  // A negative hint means the move has none. Hint 3, for example, opens message 49 for 60 frames'
  // worth of popup time.
  const int8_t hint = move_table(rdram, move).hint_popup();
  if (hint >= 0)
    call::btl_open_message_popup(rdram, kHintMessageBase + hint, kHintTime);
}

void set_up(guest::Rdram rdram, BattleActor actor) {
  BattleRecord battle = battle_record(rdram);
  data::target_choice_pointer_opacity(rdram) = kOpaque;
  data::target_choice_box_slide(rdram) = kSlideStart;
  battle.flags1() &= ~BattleRecord::kEnemyHpBarsShown;
  show_action_hint(rdram);
  // The count and the order read below come from this call, so it has to run before either is
  // used.
  call::build_target_list_current(rdram, actor);
  const int32_t count = actor.target_count();
  if (one_target(rdram)) {
    for (int32_t i = 0; i < count; ++i) {
      const TargetEntry entry = entry_at(actor, i);
      const ActorPartRecord part =
          call::actor_part_by_index(rdram, call::actor_from_id(rdram, entry.actor()), entry.part_index());
      // The first preferred part in target order wins. Without one the cursor keeps its earlier
      // position, which the range check below then corrects if needed.
      if (!part.is_null() && (part.flags() & kPartPreferred)) {
        actor.target_cursor() = static_cast<int8_t>(i);
        break;
      }
    }
  }
  // A position left from an earlier choice may lie outside this list.
  if (count > 0 && (actor.target_cursor() < 0 || actor.target_cursor() >= count))
    actor.target_cursor() = 0;
  // A negative flag word, that is one with its top bit set, skips the choice, as does an empty
  // list. No pointer has been allocated yet, so there is nothing to destroy, and the actor's
  // target actor and part are left as they were.
  if (battle.targeting_flags() < 0 || count <= 0) {
    go_to_move(rdram);
    return;
  }
  // Each target gets a pointer even when only one is to be chosen; in that case only pointer 0 is
  // ever drawn, and the others stay parked at y -100, above the screen.
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = call::hud_element_alloc(rdram, data::kSelectTargetPointerScript);
    data::target_choice_pointer_huds(rdram, i) = id;
    call::hud_element_set_byte_44(rdram, id, 0);
    call::hud_element_set_screen_pos(rdram, id, 0, -100);
  }
  data::battle_substate(rdram) = kChoosing;
}

void choose(guest::Rdram rdram, BattleActor actor) {
  BattleRecord battle = battle_record(rdram);
  // From -100 the box takes five updates to arrive: -80, -60, -40, -20, 0.
  if (data::target_choice_box_slide(rdram) < 0)
    data::target_choice_box_slide(rdram) = std::min(data::target_choice_box_slide(rdram) + kSlideStep, 0);
  // Cancel is tested before confirm, so it wins when both are pressed in one frame. Either one
  // only sets the sub-state; the work is done by the next update.
  if (battle.buttons_pressed() & kButtonCancel) {
    call::sound_start(rdram, kSoundCancel);
    data::battle_substate(rdram) = kCancel;
    return;
  }
  if (battle.buttons_pressed() & kButtonConfirm) {
    call::sound_start(rdram, kSoundConfirm);
    data::battle_menu_choice_delay(rdram) = kChoiceDelay;
    data::battle_menu_switch_delay(rdram) = kSwitchDelay;
    data::battle_substate(rdram) = kConfirm;
    return;
  }
  // Holding either button of the mask hides the enemies' HP bars and stops the cycling. Confirm
  // and cancel still work, since they were tested above.
  if (battle.buttons_held() & kButtonsHoldingCycle) {
    battle.flags1() &= ~BattleRecord::kEnemyHpBarsShown;
    return;
  }
  battle.flags1() |= BattleRecord::kEnemyHpBarsShown;
  if (!one_target(rdram))
    return;
  const int32_t count = actor.target_count(), selected = actor.target_cursor();
  int32_t next = selected;
  // Both directions in one frame cancel out. The ends wrap: with three targets, next from 2 gives
  // 3 and so 0, and previous from 0 gives -1 and so 2. With a single target the result equals the
  // old position, so no sound plays.
  if (battle.buttons_repeated() & kRepeatPrevious)
    next -= 1;
  if (battle.buttons_repeated() & kRepeatNext)
    next += 1;
  if (next < 0)
    next = count - 1;
  if (next >= count)
    next = 0;
  if (next != selected) {
    call::hud_element_change_script(rdram, data::target_choice_pointer_huds(rdram, 0),
                                    pointer_look(rdram, entry_at(actor, next)).script);
    call::sound_start(rdram, kSoundCycle);
  }
  actor.target_cursor() = static_cast<int8_t>(next);
}

void confirm(guest::Rdram rdram, BattleActor actor) {
  battle_record(rdram).flags1() &= ~BattleRecord::kEnemyHpBarsShown;
  // For a move on several targets nothing cycles the cursor, so this is the entry at the position
  // set-up left.
  const TargetEntry entry = entry_at(actor, actor.target_cursor());
  actor.target_actor() = entry.actor();
  actor.target_part() = static_cast<int8_t>(entry.part_index() & 0xFF);
  destroy_pointers(rdram, actor.target_count());
  go_to_move(rdram);
}

void cancel(guest::Rdram rdram, BattleActor actor) {
  BattleRecord battle = battle_record(rdram);
  destroy_pointers(rdram, actor.target_count());
  battle.flags1() |= kMenuReturned | BattleRecord::kEnemyHpBarsShown;
  // The update clears this flag on each run before it dispatches, so it is set again here for the
  // menu.
  actor.flags() |= BattleActor::kStatusShown;
  const int16_t resume = battle.menu_resume_substate();
  // A nonzero `refuse_statuses` leads back to the player's menu even when the partner acts. In
  // both branches the resume sub-state is stored after the state is entered, so that it is the
  // value the menu's update finds.
  if (battle.refuse_statuses() == 0 && partner_acts(rdram)) {
    call::btl_enter_state(rdram, kPartnerMenuState);
    data::battle_substate(rdram) = resume;
    run_partner_menu(rdram);
  } else {
    call::btl_enter_state(rdram, kPlayerMenuState);
    data::battle_substate(rdram) = resume;
    run_player_menu(rdram);
  }
}

// The message that names the target the box shows.
uint32_t target_name(guest::Rdram rdram, BattleActor actor) {
  const int32_t count = actor.target_count();
  const bool single = one_target(rdram);
  // With several targets the entry under the cursor still matters: if it is the player or the
  // partner, that name is shown, and only otherwise the message for several.
  const TargetEntry entry = entry_at(actor, single || count > 1 ? actor.target_cursor() : 0);
  if (entry.actor() == actor_id::kPlayer)
    return kNamePlayer;
  if (entry.actor() == actor_id::kPartner) {
    const int32_t partner = special_battle(rdram) ? kSpecialModePartner : player_stats(rdram).current_partner();
    return partner >= 0 && partner < kPartnerNameCount ? data::target_choice_partner_names(rdram, partner) : 0;
  }
  if (!single && count > 1)
    return kNameSeveral;
  const BattleActor target = call::actor_from_id(rdram, entry.actor());
  const ActorPartRecord part = call::actor_part_by_index(rdram, target, entry.part_index());
  // A part's own name takes precedence; the actor type's name serves when the part, its blueprint
  // or its name message is missing.
  if (!part.is_null() && !part.blueprint().is_null() && part.blueprint().name_msg() != 0)
    return part.blueprint().name_msg();
  return data::battle_actor_type_names(rdram, target.type());
}

void draw_pointer(guest::Rdram rdram, int32_t hud, TargetEntry entry) {
  const PointerLook look = pointer_look(rdram, entry);
  // Set-up allocates every pointer with the normal script, so the first draw over an upside-down
  // target has to switch it.
  if (call::hud_element_current_script(rdram, hud) != look.script)
    call::hud_element_change_script(rdram, hud, look.script);
  // The projection writes its results to guest addresses, so they need scratch words in a guest
  // frame rather than host variables.
  guest::Frame frame(rdram);
  const guest::addr_t sx = frame.bytes(4), sy = frame.bytes(4), depth = frame.bytes(4);
  call::project_to_screen(rdram, kBattleCamera, static_cast<float>(entry.point(0)), static_cast<float>(entry.point(1)),
                          static_cast<float>(entry.point(2)), sx, sy, depth);
  call::hud_element_set_screen_pos(rdram, hud, guest::load<int32_t>(rdram, sx) + look.dx,
                                   guest::load<int32_t>(rdram, sy) + look.dy);
  call::hud_element_set_opacity(rdram, hud, data::target_choice_pointer_opacity(rdram));
}

}  // namespace select_target

void btl_state_update_select_target(guest::Rdram rdram) {
  using namespace select_target;
  const BattleActor actor = acting_actor(rdram);
  actor.flags() &= ~BattleActor::kStatusShown;
  switch (data::battle_substate(rdram)) {
    case kSetUp:
      set_up(rdram, actor);
      break;
    case kChoosing:
      choose(rdram, actor);
      break;
    case kConfirm:
      confirm(rdram, actor);
      break;
    case kCancel:
      cancel(rdram, actor);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kBattleMenuSection, 0x802AA688, btl_state_update_select_target)

void btl_state_draw_select_target(guest::Rdram rdram) {
  using namespace select_target;
  const BattleActor actor = acting_actor(rdram);
  const int32_t count = actor.target_count();
  // An empty list has no entry to point at or name, so the lookups below must not be reached.
  if (count <= 0)
    return;
  if (one_target(rdram)) {
    draw_pointer(rdram, data::target_choice_pointer_huds(rdram, 0), entry_at(actor, actor.target_cursor()));
  } else {
    for (int32_t i = 0; i < count; ++i)
      draw_pointer(rdram, data::target_choice_pointer_huds(rdram, i), entry_at(actor, i));
  }
  const uint32_t name = target_name(rdram, actor);
  const int32_t slide = data::target_choice_box_slide(rdram);
  // Box and text move by the same slide, which keeps the text 4 pixels right of and 2 below the
  // box's corner. A name 60 pixels wide gets a box of 70.
  const int32_t width = call::msg_measure_width(rdram, name, 0) + kBoxPadding;
  call::ui_box_render(rdram, 0, kBoxStyle, kBoxX + slide, kBoxY, 0, width, kBoxHeight, kOpaque, 0, 0.0f, 0.0f, 0.0f,
                      0.0f, 0.0f, 0, 0, 0, kScreenWidth, kScreenHeight, 0);
  call::msg_draw_immediate(rdram, name, kTextX + slide, kTextY, kOpaque, kTextPalette, 0);
}
GUEST_FUNCTION(kBattleMenuSection, 0x802AACD8, btl_state_draw_select_target)

}  // namespace game
