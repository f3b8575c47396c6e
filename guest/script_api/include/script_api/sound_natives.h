#pragma once

// The natives through which scripts drive the audio: the two music players, the
// background loop, sound effects, the paired sound-set selectors, and the music events
// by which a playing song starts and stops scripts at marked points of its sequence.

#include "data/script_api.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_record.h"
#include "script_interpreter/native.h"

namespace game {

// One entry of a music-event table: the scripts to start for the event's four indexes.
struct MusicEventRecord : guest::Record<MusicEventRecord, 0x14> {
  using Record::Record;
  GUEST_FIELD(int32_t, eventId, 0x00);  // -1: the table's last record
  GUEST_ARRAY(uint32_t, handlers, 0x04, 4);
};

inline constexpr int32_t kMusicEventIds = 10;
GUEST_DATA(guest::kNoSection, 0x802DB7D0, musicEventTable, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x802DB7D8, musicEventScripts, guest::GlobalArray<uint32_t, 10>)
GUEST_DATA(guest::kNoSection, 0x802DB800, musicEventScriptIds, guest::GlobalArray<int32_t, 10>)
// The built-in watcher script that calls DispatchMusicEvents (section 3 data).
GUEST_DATA(guest::kSection3, 0x802D9D34, kMusicEventWatcher, guest::addr_t)

int32_t StopMusicPlayerWithFade(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StartMusicSong(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StartMusicSongWithVolumeRamp(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EnableMusicPlayerControl(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ControlMusicPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ApplyMusicTrackVolumeSet(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StashSongAndPlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ResumeStashedSong(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChooseAlternateSong(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SwitchToAlternateSong(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReturnToPreviousSong(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StartBackgroundLoop(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StopBackgroundLoop(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TriggerSound(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TriggerSoundAtVolume(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TriggerSoundAtPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TriggerSoundAtFloatPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HaltSound(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReleaseLoopingSoundSlot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SelectPairedSoundSetA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SelectPairedSoundSetB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t InstallMusicEventTable(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DispatchMusicEvents(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
