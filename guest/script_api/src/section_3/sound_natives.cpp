/*
 * Script commands for music, background loops and sound effects, most of them thin adapters that
 * read arguments and pass them to the audio engine. Requests that the engine may refuse go through
 * accepted(), which keeps the script on the same command until the request is taken; the others
 * finish after one call. Music events work differently: one native installs a table and launches a
 * watcher script, and the dispatcher then polls the engine and starts and stops handler scripts.
 * Those two share the table address and the per-id script records.
 */
#include "script_api/sound_natives.h"

#include "audio_engine/music_control.h"
#include "audio_engine/sound_manager.h"
#include "calls/audio_engine.h"
#include "calls/script_interpreter.h"
#include "data/script_api.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// An operation whose request may be refused: the native is called again next step.
int32_t accepted(int32_t result) { return result != 0 ? kScriptDoneGoOn : kScriptBlocked; }

// kSongNone takes the place of a song or loop number when the request is to stop. The fade times
// apply where the script gives none of its own.
constexpr int32_t kSongNone = -1, kSongFadeMs = 500, kLoopFadeMs = 250;
constexpr int32_t kStopVolume = 8;

}  // namespace

// (player, fade time).
int32_t StopMusicPlayerWithFade(guest::Rdram rdram, ScriptInstance script, bool) {
  // The arguments are read afresh on every call, so a refused request is repeated with the same
  // argument list from its first entry.
  ScriptArgs args(script);
  const int32_t player = args.next_int();
  return accepted(call::music_set_song(rdram, player, kSongNone, 0, args.next_int(), kStopVolume));
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5CE0, StopMusicPlayerWithFade)

// (player, song, variation, volume): the volume travels as a 16-bit value.
int32_t StartMusicSong(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The reads stand in separate declarations because each one moves on to the next argument, and
  // C++ does not fix the order in which the arguments of one function call are evaluated.
  const int32_t player = args.next_int(), song = args.next_int(), variation = args.next_int();
  // Only the low 16 bits survive: 70000 would become 4464.
  const auto volume = static_cast<int16_t>(args.next_int());
  return accepted(call::music_set_song(rdram, player, song, variation, kSongFadeMs, volume));
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5D4C, StartMusicSong)

// (player, song, variation, fade time, start volume, end volume).
int32_t StartMusicSongWithVolumeRamp(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t player = args.next_int(), song = args.next_int(), variation = args.next_int();
  const int32_t fade = args.next_int();
  // The two volumes are read in script order, start before end; swapping these lines would reverse
  // the ramp.
  const auto from = static_cast<int16_t>(args.next_int());
  const auto to = static_cast<int16_t>(args.next_int());
  return accepted(call::music_set_song_with_fade_in(rdram, player, song, variation, fade, from, to));
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5DF4, StartMusicSongWithVolumeRamp)

int32_t EnableMusicPlayerControl(guest::Rdram rdram, ScriptInstance script, bool) {
  // Sets the one bit and leaves the player's other flags as they were.
  music_players(rdram, ScriptArgs(script).next_int()).flags() |= MusicPlayer::kMixControl;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5EE0, EnableMusicPlayerControl)

// (player, value, operation).
int32_t ControlMusicPlayer(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The value comes before the operation in the script's arguments, and the same order is kept in
  // the call below.
  const int32_t player = args.next_int(), value = args.next_int();
  call::music_player_control(rdram, player, value, static_cast<int16_t>(args.next_int()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5F28, ControlMusicPlayer)

int32_t ApplyMusicTrackVolumeSet(guest::Rdram rdram, ScriptInstance script, bool) {
  // The player is fixed at 0; the script supplies only the number of the volume set, cut to 16
  // bits.
  call::music_player_use_track_volumes(rdram, 0, static_cast<int16_t>(ScriptArgs(script).next_int()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5FA4, ApplyMusicTrackVolumeSet)

// (song, variation): player 0's song is kept for ResumeStashedSong.
int32_t StashSongAndPlay(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t song = args.next_int();
  // No result is checked here, so unlike StartMusicSong this command is not repeated.
  call::music_suspend_and_set_song(rdram, song, args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5FF8, StashSongAndPlay)

int32_t ResumeStashedSong(guest::Rdram rdram, ScriptInstance, bool) {
  call::music_resume_saved_song(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5FD8, ResumeStashedSong)

int32_t ChooseAlternateSong(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t song = args.next_int();
  // This only hands over the song and its variation; SwitchToAlternateSong makes the switch as a
  // separate command.
  call::music_set_alternate_song(rdram, song, args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6090, ChooseAlternateSong)

int32_t SwitchToAlternateSong(guest::Rdram rdram, ScriptInstance, bool) {
  call::music_switch_to_alternate_song(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6070, SwitchToAlternateSong)

int32_t ReturnToPreviousSong(guest::Rdram rdram, ScriptInstance, bool) {
  call::music_restore_previous_song(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6050, ReturnToPreviousSong)

int32_t StartBackgroundLoop(guest::Rdram rdram, ScriptInstance script, bool) {
  // The script gives just the loop, and the fade is fixed at kLoopFadeMs. A refused request holds
  // the script here and is made again.
  return accepted(call::sound_seq2_request(rdram, ScriptArgs(script).next_int(), kLoopFadeMs));
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D611C, StartBackgroundLoop)

// (fade time).
int32_t StopBackgroundLoop(guest::Rdram rdram, ScriptInstance script, bool) {
  // Stopping is the same request as starting, with kSongNone as the loop and the script's own fade
  // time.
  return accepted(call::sound_seq2_request(rdram, kSongNone, ScriptArgs(script).next_int()));
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D60E8, StopBackgroundLoop)

int32_t TriggerSound(guest::Rdram rdram, ScriptInstance script, bool) {
  call::sound_start(rdram, ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6150, TriggerSound)

// (sound, volume): the volume's low byte, centred, at the normal pitch.
int32_t TriggerSoundAtVolume(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t sound = args.next_int();
  // The mask keeps the volume within 0 to 255 by wrapping, not by clamping: 300 becomes 44.
  call::sound_start_ex(rdram, sound, static_cast<uint8_t>(args.next_int() & 0xFF), 0, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D617C, TriggerSoundAtVolume)

// (sound, flags, x, y, z), the position in whole units.
int32_t TriggerSoundAtPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t sound = args.next_int();
  const auto flags = static_cast<uint32_t>(args.next_int());
  // Coordinates are read as integers and converted to float in the call, so fractions cannot be
  // given here; TriggerSoundAtFloatPoint takes them.
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  call::sound_play_positional(rdram, sound, flags, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D61DC, TriggerSoundAtPoint)

// (sound as its word, flags, x, y, z): the sound word is passed unresolved.
int32_t TriggerSoundAtFloatPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t sound = args.next_raw();
  // Only the low 16 flag bits are passed on, so 0x12345 becomes 0x2345. TriggerSoundAtPoint passes
  // the whole word.
  const auto flags = static_cast<uint32_t>(args.next_int()) & 0xFFFF;
  const float x = args.next_float(), y = args.next_float(), z = args.next_float();
  call::sound_play_positional(rdram, sound, flags, x, y, z);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D636C, TriggerSoundAtFloatPoint)

int32_t HaltSound(guest::Rdram rdram, ScriptInstance script, bool) {
  call::sound_halt(rdram, ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D62B8, HaltSound)

// The looping slot is given up; its sound goes on playing.
int32_t ReleaseLoopingSoundSlot(guest::Rdram rdram, ScriptInstance script, bool) {
  call::sound_loop_stop(rdram, static_cast<uint32_t>(ScriptArgs(script).next_int()), 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D62E4, ReleaseLoopingSoundSlot)

int32_t SelectPairedSoundSetA(guest::Rdram rdram, ScriptInstance script, bool) {
  // Only stores the selector, cut to 16 bits; no sound is started or stopped here.
  data::sound_pair_selector_1(rdram) = static_cast<int16_t>(ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6314, SelectPairedSoundSetA)

int32_t SelectPairedSoundSetB(guest::Rdram rdram, ScriptInstance script, bool) {
  data::sound_pair_selector_2(rdram) = static_cast<int16_t>(ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6340, SelectPairedSoundSetB)

// (table): forgets the scripts of every event id (leaving them running) and starts
// another watcher.
int32_t InstallMusicEventTable(guest::Rdram rdram, ScriptInstance script, bool) {
  data::musicEventTable(rdram) = ScriptArgs(script).next_address();
  for (int32_t id = 0; id < kMusicEventIds; ++id) {
    // Zero is what DispatchMusicEvents takes to mean that no script was started for this id, so
    // the first event under the new table stops nothing.
    data::musicEventScripts(rdram, id) = 0;
    data::musicEventScriptIds(rdram, id) = 0;
  }
  call::launch_script(rdram, data::kMusicEventWatcher, 1, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5C70, InstallMusicEventTable)

// Every pending music event ends the script the last event of its id started and
// starts the handler of its index in the record of its id (or the table's last record).
// Never finishes: the watcher stays in this command.
int32_t DispatchMusicEvents(guest::Rdram rdram, ScriptInstance, bool) {
  guest::Frame frame(rdram);
  // The engine fills two words: the address of the event list, then the number of events in it.
  const guest::addr_t out = frame.bytes(8);
  call::snd_get_music_events(rdram, out, out + 4);
  const auto list = guest::load<uint32_t>(rdram, out);
  const auto count = guest::load<int32_t>(rdram, out + 4);
  for (int32_t i = 0; i < count; ++i) {
    const auto word = guest::load<uint32_t>(rdram, list + 4 * static_cast<guest::addr_t>(i));
    // Bits 16 to 23 hold the event id and the low byte the handler index, so 0x00030002 is id 3,
    // index 2. The other bits are ignored.
    const auto id = static_cast<int32_t>((word >> 16) & 0xFF);
    const auto index = static_cast<int32_t>(word & 0xFF);
    MusicEventRecord record(rdram, data::musicEventTable(rdram));
    // The walk stops at the matching id or at the record marked -1, whose handlers then serve as
    // the fallback. With records 1, 4 and -1, event 4 uses the second record and event 3 the last.
    // A table must therefore end with -1, or the walk runs past it.
    if (record.eventId() != -1)
      while (record.eventId() != id && record.eventId() != -1)
        record = MusicEventRecord(rdram, record.address() + MusicEventRecord::kSize);
    // The stored address only tells whether a script was started; the stop itself goes by script
    // id.
    if (data::musicEventScripts(rdram, id) != 0)
      call::stop_scripts_with_id(rdram, data::musicEventScriptIds(rdram, id));
    const guest::addr_t handler = record.handlers(index);
    // A zero handler starts nothing, so such an event only ends the earlier script of its id.
    if (handler != 0) {
      const ScriptInstance started = call::launch_script(rdram, handler, 1, 0);
      // Both words are updated together, since the next event of this id tests the first and stops
      // by the second.
      data::musicEventScripts(rdram, id) = started.address();
      data::musicEventScriptIds(rdram, id) = started.scriptId();
    }
  }
  // The list is cleared only after every entry has been handled; without this the next call would
  // meet the same events again.
  call::snd_reset_music_events(rdram);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5B10, DispatchMusicEvents)

}  // namespace game
