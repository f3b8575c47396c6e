/*
 * Starts, stops and adjusts sound effects by id, and keeps loops in a bank of slots so that they
 * can be refreshed, halted and restarted. An id with its top bit set is first looked up in a
 * table; other ids go straight to the effect player. Sounds with a position get volume and pan
 * from sound_placement, once for a single effect and at each sound_manager_update for a loop.
 * Battle and world have separate banks behind one bank pointer, which sound_manager_init must set
 * before slots are used.
 */
#include "audio_engine/sound_manager.h"

#include "audio_engine/audio_engine.h"
#include "audio_engine/sfx_player.h"
#include "audio_engine/sound_interface.h"
#include "calls/audio_engine.h"
#include "calls/game_states.h"
#include "calls/system_library.h"
#include "data/audio_engine.h"
#include "game_data/game_status.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

constexpr uint32_t kSpecialId = 0x80000000;

bool special(int32_t id) { return (static_cast<uint32_t>(id) & kSpecialId) != 0; }
// The three bits below the top bit choose the table: 0xB0000005 is special, of kind 3, with index
// 5.
uint32_t kind_of(int32_t id) { return (static_cast<uint32_t>(id) >> 28) & 7; }

SoundLoopSlot bank_slot(guest::Rdram rdram, int32_t i) {
  return SoundLoopSlot(rdram, data::sound_loop_bank(rdram)).at(i);
}

// The bank of the current game state: battle or world.
void select_bank(guest::Rdram rdram) {
  // Only stopping all loops and restarting or clearing them come through here; the other functions
  // go on with the bank last selected, even if the battle state has changed since.
  data::sound_loop_bank(rdram) = game_status(rdram).in_battle() != 0 ? data::kSoundLoopsBattle : data::kSoundLoopsWorld;
}

// The first slot that is not active; all ten active takes none (the sound is not kept).
SoundLoopSlot free_slot(guest::Rdram rdram) {
  for (int32_t i = 0; i < kSoundLoopSlots; ++i) {
    if ((bank_slot(rdram, i).state() & SoundLoopSlot::kActive) == 0)
      return bank_slot(rdram, i);
  }
  // A slot at address 0 tests false, which is how callers learn that there is none.
  return SoundLoopSlot(rdram, 0);
}

uint32_t looping_id(guest::Rdram rdram, int32_t id) { return data::sound_looping_ids(rdram, id & 0xFFFF); }

void start_plain(guest::Rdram rdram, uint32_t id, int32_t volume, int32_t pan, int32_t pitch) {
  // Volume and pan keep their low byte and are not clamped: 300 would arrive as 44.
  snd_start_effect_shifted(rdram, id, static_cast<uint8_t>(volume & 0xFF), static_cast<uint8_t>(pan & 0xFF),
                           static_cast<int16_t>(pitch));
}

void clear_bank(guest::Rdram rdram, guest::addr_t bank) {
  // Zeroed state flags make the slots free; sounds already playing are not cancelled by this.
  call::zero_bytes(rdram, bank, kSoundLoopSlots * SoundLoopSlot::kSize);
}

}  // namespace

void sound_start(guest::Rdram rdram, int32_t sound) { call::sound_start_ex(rdram, sound, 0, 0, 0); }
GUEST_FUNCTION(guest::kSection2, 0x80149CB4, sound_start)

void sound_start_ex(guest::Rdram rdram, int32_t id, int32_t volume, int32_t pan, int32_t pitch) {
  // The test comes before the id is decoded, so during the demo a loop started through here takes
  // no slot and a sequence does not advance.
  if (game_status(rdram).demo_state() != 0)
    return;
  if (!special(id)) {
    start_plain(rdram, static_cast<uint32_t>(id), volume, pan, pitch);
    return;
  }
  const uint32_t index = static_cast<uint32_t>(id) & 0xFF;
  switch (kind_of(id)) {
    case 0:
      // The table's id, not the special one, is kept in the slot, so later searches must translate
      // the id in the same way.
      sound_loop_start(rdram, data::sound_looping_ids(rdram, static_cast<int32_t>(index)), volume, pan, pitch);
      return;
    case 1:
    case 2: {
      const int16_t selector =
          kind_of(id) == 1 ? data::sound_pair_selector_1(rdram) : data::sound_pair_selector_2(rdram);
      // A row is a pair of 4-byte ids: the selector picks the row and the index the id within it.
      // Selector 3 with index 1 reads the word 28 bytes into the table.
      const uint32_t real =
          guest::load<uint32_t>(rdram, data::kSoundPairs + 8 * static_cast<uint32_t>(selector) + 4 * index);
      start_plain(rdram, real, volume, pan, pitch);
      return;
    }
    case 3: {
      // A record is 8 bytes: the address of a list of ids, then a halfword count and a halfword
      // position that is kept between calls.
      const uint32_t record = data::kSoundSequences + 8 * index;
      const guest::Field<int16_t> position(rdram, record + 6);
      // Wrapping is done before the read, so the position may rest at the count. With a count of
      // 3, calls play entries 0, 1 and 2 and leave 3; the next call goes back to entry 0.
      if (position >= guest::load<int16_t>(rdram, record + 4))
        position = 0;
      const uint32_t real = guest::load<uint32_t>(
          rdram, guest::load<uint32_t>(rdram, record) + 4 * static_cast<uint32_t>(position.get()));
      position += 1;
      start_plain(rdram, real, volume, pan, pitch);
      return;
    }
    // Kinds 4 to 7 have no table; the player gets the whole id, top bit included.
    default:
      start_plain(rdram, static_cast<uint32_t>(id), volume, pan, pitch);
      return;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80149AB8, sound_start_ex)

void sound_halt(guest::Rdram rdram, int32_t sound) {
  // Special ids of whatever kind are looked up as loops here; the 0 asks for the sound to be
  // cancelled along with its slot.
  if (special(sound))
    call::sound_loop_stop(rdram, looping_id(rdram, sound), 0);
  else
    call::snd_cancel_effect(rdram, static_cast<uint32_t>(sound));
}
GUEST_FUNCTION(guest::kSection2, 0x80149C6C, sound_halt)

void sound_adjust(guest::Rdram rdram, int32_t id, int32_t volume, int32_t pan, int32_t pitch) {
  if (!special(id)) {
    snd_adjust_effect_shifted(rdram, static_cast<uint32_t>(id), static_cast<uint8_t>(volume & 0xFF),
                              static_cast<uint8_t>(pan & 0xFF), static_cast<int16_t>(pitch));
    return;
  }
  // For a loop only the slot is written, and the next sound_manager_update passes the values on.
  // If the loop has a position, that update works out volume and pan afresh, so only the pitch set
  // here lasts.
  const SoundLoopSlot slot = sound_loop_find(rdram, looping_id(rdram, id));
  if (!slot)
    return;
  slot.volume() = static_cast<uint8_t>(volume);
  slot.pan() = static_cast<uint8_t>(pan);
  slot.pitch_shift() = static_cast<int16_t>(pitch);
}

void sound_play_positional(guest::Rdram rdram, int32_t sound, uint32_t flags, float x, float y, float z) {
  // The top four bits equal 8 for a special id of kind 0, a loop. Anything else is placed once and
  // does not follow the camera afterwards.
  if ((static_cast<uint32_t>(sound) & 0xF0000000) == kSpecialId) {
    sound_loop_start_at(rdram, looping_id(rdram, sound), flags, x, y, z);
    return;
  }
  const SoundPlacement placed = sound_placement(rdram, x, y, z, flags);
  // A negative volume means the point was rejected as out of range, and the sound is not started.
  if (placed.volume >= 0)
    call::sound_start_ex(rdram, sound, placed.volume & 0xFF, placed.pan & 0xFF, 0);
}
GUEST_FUNCTION(guest::kSection2, 0x80149D5C, sound_play_positional)

void sound_play_near_player(guest::Rdram rdram, int32_t id, uint32_t flags) {
  const PlayerRecord player = player_record(rdram);
  // The coordinates are taken now: a loop started this way stays where the player stood until
  // sound_loop_set_position moves it.
  call::sound_play_positional(rdram, id, flags, player.pos_x(), player.pos_y(), player.pos_z());
}
GUEST_FUNCTION(guest::kSection2, 0x80149CD8, sound_play_near_player)

void sound_start_at_npc(guest::Rdram rdram, int32_t id, uint32_t flags, int32_t npc_id) {
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, npc_id);
  // If the NPC is not found, nothing is played.
  if (npc)
    call::sound_play_positional(rdram, id, flags, npc.pos().x(), npc.pos().y(), npc.pos().z());
}
GUEST_FUNCTION(guest::kSection2, 0x80149D08, sound_start_at_npc)

int32_t sound_loop_set_position(guest::Rdram rdram, uint32_t id, uint32_t flags, float x, float y, float z) {
  // Expects the real id, as kept in the slot. The result is 0 when no active loop has it and 1
  // when one was moved.
  const SoundLoopSlot slot = sound_loop_find(rdram, id);
  if (!slot)
    return 0;
  slot.position_flags() = flags;
  slot.position().x() = x;
  slot.position().y() = y;
  slot.position().z() = z;
  slot.sound_id() = id;
  // A loop started without a position becomes positional here, so updates begin to work out its
  // volume and pan.
  slot.state() |= SoundLoopSlot::kActive | SoundLoopSlot::kPositional;
  return 1;
}
GUEST_FUNCTION(guest::kSection2, 0x801499EC, sound_loop_set_position)

void sound_loop_stop(guest::Rdram rdram, uint32_t id, int32_t keep_playing) {
  const SoundLoopSlot slot = sound_loop_find(rdram, id);
  if (!slot)
    return;
  // Clearing the flags frees the slot but leaves its id behind. With keep_playing set the sound
  // goes on, no longer refreshed by the manager.
  slot.state() &= ~(SoundLoopSlot::kActive | SoundLoopSlot::kPositional);
  if (keep_playing == 0)
    call::snd_cancel_effect(rdram, id);
}
GUEST_FUNCTION(guest::kSection2, 0x80149A6C, sound_loop_stop)

SoundLoopSlot sound_loop_find(guest::Rdram rdram, uint32_t id) {
  for (int32_t i = 0; i < kSoundLoopSlots; ++i) {
    const SoundLoopSlot slot = bank_slot(rdram, i);
    // The active flag has to be tested too, because a freed slot still holds its old id. If two
    // slots hold the same id, the first is returned.
    if ((slot.state() & SoundLoopSlot::kActive) && slot.sound_id() == id)
      return slot;
  }
  return SoundLoopSlot(rdram, 0);
}

void sound_loop_start(guest::Rdram rdram, uint32_t id, int32_t volume, int32_t pan, int32_t pitch) {
  const SoundLoopSlot slot = free_slot(rdram);
  if (slot) {
    slot.sound_id() = id;
    slot.volume() = static_cast<uint8_t>(volume);
    slot.pan() = static_cast<uint8_t>(pan);
    slot.pitch_shift() = static_cast<int16_t>(pitch);
    slot.state() |= SoundLoopSlot::kActive;
  }
  // The sound starts even when no slot was free; it then gets no refresh and sound_loop_find
  // cannot see it.
  start_plain(rdram, id, volume, pan, pitch);
}

void sound_loop_start_at(guest::Rdram rdram, uint32_t id, uint32_t flags, float x, float y, float z) {
  const SoundLoopSlot slot = free_slot(rdram);
  if (slot) {
    slot.position_flags() = flags;
    slot.position().x() = x;
    slot.position().y() = y;
    slot.position().z() = z;
    slot.sound_id() = id;
    slot.state() |= SoundLoopSlot::kActive | SoundLoopSlot::kPositional;
  }
  // The slot is filled whether or not the point is in range now, so a loop out of range at its
  // start is still tracked. Its volume and pan are written by the next update.
  call::sound_play_positional(rdram, static_cast<int32_t>(id), flags, x, y, z);
}

void sound_loops_stop_all(guest::Rdram rdram) {
  select_bank(rdram);
  for (int32_t i = 0; i < kSoundLoopSlots; ++i) {
    const SoundLoopSlot slot = bank_slot(rdram, i);
    // The slots stay active on purpose of the pairing with sound_loops_restart_or_clear, which can
    // start the same loops again from them.
    if (slot.state() & SoundLoopSlot::kActive)
      call::snd_cancel_effect(rdram, slot.sound_id());
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80149838, sound_loops_stop_all)

void sound_loops_restart_or_clear(guest::Rdram rdram, int32_t restart) {
  select_bank(rdram);
  // Only the low 16 bits count, so 0x10000 clears the bank just as 0 does.
  if ((restart & 0xFFFF) == 0) {
    clear_bank(rdram, data::sound_loop_bank(rdram));
    return;
  }
  for (int32_t i = 0; i < kSoundLoopSlots; ++i) {
    const SoundLoopSlot slot = bank_slot(rdram, i);
    // Loops come back with the volume and pan last stored; those with a position are corrected at
    // the next update.
    if (slot.state() & SoundLoopSlot::kActive)
      start_plain(rdram, slot.sound_id(), slot.volume(), slot.pan(), slot.pitch_shift());
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80149670, sound_loops_restart_or_clear)

void sound_manager_init(guest::Rdram rdram) {
  clear_bank(rdram, data::kSoundLoopsWorld);
  clear_bank(rdram, data::kSoundLoopsBattle);
  // A nonzero bank pointer is also what tells sound_manager_update that the manager is running.
  data::sound_loop_bank(rdram) = data::kSoundLoopsWorld;
  call::sound_set_mode(rdram, 0);
  call::clear_room_script_halfwords(rdram);
}
GUEST_FUNCTION(guest::kSection2, 0x80149618, sound_manager_init)

void sound_manager_update(guest::Rdram rdram) {
  if (data::sound_loop_bank(rdram) == 0)
    return;  // the manager has not been started: no bank to refresh
  for (int32_t i = 0; i < kSoundLoopSlots; ++i) {
    const SoundLoopSlot slot = bank_slot(rdram, i);
    if ((slot.state() & SoundLoopSlot::kActive) == 0)
      continue;
    // Worked out again at each update, so that a moving camera or a moved loop is heard. The
    // results are stored in the slot, where a later restart finds them.
    if (slot.state() & SoundLoopSlot::kPositional) {
      const SoundPlacement placed =
          sound_placement(rdram, slot.position().x(), slot.position().y(), slot.position().z(), slot.position_flags());
      slot.volume() = static_cast<uint8_t>(placed.volume);
      slot.pan() = static_cast<uint8_t>(placed.pan);
    }
    snd_adjust_effect_shifted(rdram, slot.sound_id(), slot.volume(), slot.pan(), slot.pitch_shift());
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80149734, sound_manager_update)

// The mode is the sound-effect player's reverb type; it is remembered for the game.
void sound_set_mode(guest::Rdram rdram, int32_t mode) {
  // The player gets the low byte only while the whole value is remembered: 0x102 sets type 2, and
  // sound_get_mode returns 0x102.
  snd_set_sfx_reverb_type(rdram, static_cast<uint8_t>(mode));
  data::sound_mode(rdram) = static_cast<uint32_t>(mode);
}
GUEST_FUNCTION(guest::kSection2, 0x801497FC, sound_set_mode)

int32_t sound_get_mode(guest::Rdram rdram) { return static_cast<int32_t>(data::sound_mode(rdram)); }
GUEST_FUNCTION(guest::kSection2, 0x80149828, sound_get_mode)

// The room loader calls it too: the selectors that a room's scripts set start at 0.
void clear_room_script_halfwords(guest::Rdram rdram) {
  // Selector 0 makes ids of kinds 1 and 2 read the first row of the pair table.
  data::sound_pair_selector_1(rdram) = 0;
  data::sound_pair_selector_2(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x80149600, clear_room_script_halfwords)

}  // namespace game
