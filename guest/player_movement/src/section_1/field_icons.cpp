// The field icons' per-frame steps, draw entries and resets: each step loads its icon's
// overlay into the shared region when the icon may start, and calls the function its
// word holds while it runs. A step refuses to start while another icon holds the region.

#include "player_movement/field_icons.h"

#include "calls/boot_core.h"
#include "calls/player_movement.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/call.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// Starts, runs, draws and resets icons whose code takes turns in one overlay region. An icon's
// word is its state: zero means idle, and any other value is the guest function to call on this
// frame's step. Starting an icon copies its overlay in and then sets the word; the draw entries
// need both that word and the icon's bit in the player's flags2. A reset clears the two together,
// after which the icon must be loaded again before it can run.
constexpr int16_t kPulseArea = 10;
// Either of these bits keeps the pulse and spy icons from loading over the region.
constexpr uint32_t kOtherIconBits = PlayerRecord::kInspectIconOn | PlayerRecord::kNpcIconOn;

PlayerRecord player_of(guest::Rdram rdram) { return player_record_ptr(rdram); }

// The word is set after the copy, because a word that is not zero tells the steps that the code is
// in place.
void load_icon(guest::Rdram rdram, const FieldIconOverlay& overlay, guest::Global<uint32_t> word) {
  call::load_rom_range(rdram, overlay.rom_start, overlay.rom_end, kFieldIconRegion);
  word(rdram) = overlay.first_function;
}

// The word must not be zero. It is read at each call, so whatever address it holds at that moment
// is what runs.
void run_icon(guest::Rdram rdram, guest::Global<uint32_t> word) { guest::call_pointer<void()>(rdram, word(rdram)); }

// The draw address is fixed and lies in the overlay, so it may be called only while that overlay
// is resident; the draw entries check this through icon_shows.
void run_draw(guest::Rdram rdram, const FieldIconOverlay& overlay) { guest::call_pointer<void()>(rdram, overlay.draw); }

bool in_pulse_maps(int16_t map) { return pulse_map_distance(map) < kPulseMapReach; }

// Clearing the word stops the step and clearing the bit stops the draw. The region's bytes are
// left alone, and the next start copies the overlay again.
void reset_icon(guest::Rdram rdram, guest::Global<uint32_t> word, uint32_t bit) {
  word(rdram) = 0;
  player_of(rdram).flags2() &= ~bit;
}

}  // namespace

int32_t player_npc_icon_allowed(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const uint32_t npc = player.encounter_npc();
  // The null test comes first because the second half reads the flags of the NPC's record.
  if (npc == 0 || (NpcRecord(rdram, npc).flags() & kNpcTalksThroughInspect) != 0)
    return 0;
  // One comparison tests two things: contact must be set and the input lock clear. Contact alone
  // gives 1; contact with the lock, or no contact, gives 0.
  return (player.flags() & (PlayerRecord::kNpcContact | PlayerRecord::kInputLocked)) == PlayerRecord::kNpcContact ? 1
                                                                                                                  : 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800E0538, player_npc_icon_allowed)

void update_npc_icon(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // These tests come before the icon's own word, so even a running NPC icon skips its step while
  // one of the others is active.
  if ((player.flags2() & PlayerRecord::kSpyIconOn) != 0 || data::inspect_icon_fn(rdram) != 0 ||
      data::pulse_icon_fn(rdram) != 0)
    return;
  // Once running, the icon is called without the start conditions below: opening a menu or losing
  // contact does not stop it from here.
  if (data::npc_icon_fn(rdram) != 0) {
    run_icon(rdram, data::npc_icon_fn);
    return;
  }
  if (player.input_lock_count() != 0 || (player.flags() & PlayerRecord::kMenuOpen) != 0 ||
      call::player_npc_icon_allowed(rdram) != 1)
    return;
  load_icon(rdram, kNpcIconOverlay, data::npc_icon_fn);
  // The first step runs in the same call that loaded the overlay, so the icon loses no frame.
  run_icon(rdram, data::npc_icon_fn);
}
GUEST_FUNCTION(guest::kSection1, 0x800E0580, update_npc_icon)

void update_pulse_icon(guest::Rdram rdram) {
  // A running icon is served first, so leaving the area or opening a menu matters only for
  // starting it, not for keeping it going.
  if (data::pulse_icon_fn(rdram) != 0) {
    run_icon(rdram, data::pulse_icon_fn);
    return;
  }
  const PlayerRecord player = player_record(rdram);
  const GameStatusRecord status = game_status(rdram);
  // All of these must hold for a start: the right area and a map within reach, no battle, one of
  // the two pulse bits set, no spy icon, no open menu and no input lock.
  if ((player.flags2() & PlayerRecord::kSpyIconOn) != 0 || status.area() != kPulseArea || status.in_battle() != 0 ||
      !in_pulse_maps(status.room()) ||
      (player.flags2() & (PlayerRecord::kPulseIconOn | PlayerRecord::kPulseIconB)) == 0 ||
      (player.flags() & PlayerRecord::kMenuOpen) != 0 || player.input_lock_count() != 0)
    return;
  // If another icon's bit is set, the load is skipped and the word stays zero, so the start is
  // tried again on a later call.
  if ((player.flags2() & kOtherIconBits) == 0)
    load_icon(rdram, kPulseIconOverlay, data::pulse_icon_fn);
  // The word is tested again because the load above may not have happened, and calling through a
  // zero word would jump to no function.
  if (data::pulse_icon_fn(rdram) != 0)
    run_icon(rdram, data::pulse_icon_fn);
}
GUEST_FUNCTION(guest::kSection1, 0x800E0398, update_pulse_icon)

void update_ispy_icon(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // The trigger matters only for loading. Requiring a zero word keeps a running icon from being
  // copied in again and restarted at its first function.
  if (player_contact(rdram).ispy_trigger() != 0 && data::ispy_icon_fn(rdram) == 0 &&
      (player.flags2() & kOtherIconBits) == 0)
    load_icon(rdram, kSpyIconOverlay, data::ispy_icon_fn);
  // Covers both a fresh load and an icon already running, which continues even after the trigger
  // has gone back to zero.
  if (data::ispy_icon_fn(rdram) != 0)
    run_icon(rdram, data::ispy_icon_fn);
}
GUEST_FUNCTION(guest::kSection1, 0x800E0294, update_ispy_icon)

namespace {
// The word first: an idle icon never reaches the player record, which a frame drawn
// before the field has set up (the boot's first frames) does not have yet.
bool icon_shows(guest::Rdram rdram, guest::Global<uint32_t> word, uint32_t bit) {
  // Both are needed: the word shows that the overlay has been loaded, and the bit that the icon is
  // to be seen. An icon that runs with its bit clear is stepped but not drawn.
  return word(rdram) != 0 && (player_of(rdram).flags2() & bit) != 0;
}
}  // namespace

void draw_field_icons(guest::Rdram rdram) {
  // The four calls need no conditions here, since each entry checks its own word and bit and does
  // nothing for an idle icon.
  call::draw_npc_icon(rdram);
  call::draw_inspect_icon(rdram);
  call::draw_pulse_icon(rdram);
  call::draw_ispy_icon(rdram);
}
GUEST_FUNCTION(guest::kSection1, 0x800E0260, draw_field_icons)

void draw_npc_icon(guest::Rdram rdram) {
  if (icon_shows(rdram, data::npc_icon_fn, PlayerRecord::kNpcIconOn))
    run_draw(rdram, kNpcIconOverlay);
}
GUEST_FUNCTION(guest::kSection1, 0x800E0658, draw_npc_icon)

void draw_inspect_icon(guest::Rdram rdram) {
  if (icon_shows(rdram, data::inspect_icon_fn, PlayerRecord::kInspectIconOn))
    run_draw(rdram, kInspectIconOverlay);
}
GUEST_FUNCTION(guest::kSection1, 0x800E0AD0, draw_inspect_icon)

void draw_pulse_icon(guest::Rdram rdram) {
  if (icon_shows(rdram, data::pulse_icon_fn, PlayerRecord::kPulseIconOn))
    run_draw(rdram, kPulseIconOverlay);
}
GUEST_FUNCTION(guest::kSection1, 0x800E04D0, draw_pulse_icon)

void draw_ispy_icon(guest::Rdram rdram) {
  if (icon_shows(rdram, data::ispy_icon_fn, PlayerRecord::kSpyIconOn))
    run_draw(rdram, kSpyIconOverlay);
}
GUEST_FUNCTION(guest::kSection1, 0x800E0330, draw_ispy_icon)

void reset_inspect_icon(guest::Rdram rdram) { reset_icon(rdram, data::inspect_icon_fn, PlayerRecord::kInspectIconOn); }
GUEST_FUNCTION(guest::kSection1, 0x800E0B14, reset_inspect_icon)

void reset_npc_icon(guest::Rdram rdram) { reset_icon(rdram, data::npc_icon_fn, PlayerRecord::kNpcIconOn); }
GUEST_FUNCTION(guest::kSection1, 0x800E069C, reset_npc_icon)

void reset_pulse_icon(guest::Rdram rdram) { reset_icon(rdram, data::pulse_icon_fn, PlayerRecord::kPulseIconOn); }
GUEST_FUNCTION(guest::kSection1, 0x800E0514, reset_pulse_icon)

void reset_ispy_icon(guest::Rdram rdram) { reset_icon(rdram, data::ispy_icon_fn, PlayerRecord::kSpyIconOn); }
GUEST_FUNCTION(guest::kSection1, 0x800E0374, reset_ispy_icon)

}  // namespace game
