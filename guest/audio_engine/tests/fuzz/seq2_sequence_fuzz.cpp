// The second sequence player on arbitrary sequence files: the file is made slot 0's,
// started, its ramp presets triggered, and the engine's updates run until the sequence
// ends or a bound of updates is reached. Whatever the bytes, the player stays inside its
// records and the voice requests (guard bands around the audio heap stay untouched, it
// allocates nothing), takes only the voices of the file's range, and a slot that ends
// clears its read position and its playing marker together.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio_engine/engine.h"
#include "audio_engine/instrument.h"
#include "audio_engine/seq2_player.h"
#include "audio_engine/sound_archive.h"
#include "audio_engine/synth.h"
#include "audio_engine_testing/engine_setup.h"
#include "audio_engine_testing/heap_guards.h"
#include "guest/testing/guest_session.h"
#include "recomp/memory.h"

namespace {

using namespace game;
using game::testing::require;

constexpr uint32_t kFile = 0x80300000;
constexpr uint32_t kFileArea = 0x20000;  // the file and everything its offsets reach
constexpr uint32_t kFileBytes = 0x1000;  // the most of an input that is placed
constexpr int32_t kUpdates = 800;
constexpr uint8_t kPriority = 6;
// The game's code, data and heaps lie in the first 4 MiB, the file among them.
constexpr uint32_t kGameMemory = 0x80000000, kGameMemoryEnd = 0x80400000;

guest::testing::GuestSession* session = nullptr;
// The game's memory as the set-up leaves it, the same for every input: each input starts
// from a copy of it.
std::vector<uint8_t>* prepared = nullptr;

uint8_t* game_memory(guest::Rdram rdram) { return recomp::access_host(rdram, guest::reg_address(kGameMemory)); }

// The audio engine started on its heap with an empty file area, the second player's
// slot 0 given the file.
void set_up(guest::Rdram rdram) {
  session->ctx.r29 = recomp::sign_extend32(guest::testing::kGuestStackTop);
  game::testing::install_audio_game_data(rdram);
  game::testing::place_heap_guards(rdram);
  game::testing::fill_words(rdram, kFile, kFile + kFileArea, 0);
  game::testing::start_synthesizer(rdram);
  game::testing::start_engine_records(rdram);
  const AuGlobals globals = au_globals(rdram);
  const AuHeap heap = au_heap(rdram);
  globals.output_rate() = 32000.0f;
  au_init_default_instrument(rdram, Instrument(rdram, globals.default_instrument()));
  globals.drum_table() = au_heap_alloc(rdram, heap, 1, kDrumTableBytes);
  for (int32_t group = 0; group < 8; ++group)  // empty slots: the default instrument
    globals.instrument_groups(group) = au_get_BK_instruments(rdram, 3, 0);
  au_seq2_player(rdram).files(0) = kFile;
  au_seq2_player(rdram).slot_count() = 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  session = new guest::testing::GuestSession();
  set_up(session->rdram);
  const uint8_t* memory = game_memory(session->rdram);
  prepared = new std::vector<uint8_t>(memory, memory + (kGameMemoryEnd - kGameMemory));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const guest::Rdram rdram = session->rdram;
  session->ctx.r29 = recomp::sign_extend32(guest::testing::kGuestStackTop);
  std::memcpy(game_memory(rdram), prepared->data(), prepared->size());
  for (size_t i = 0; i < std::min<size_t>(size, kFileBytes); ++i)
    guest::store<uint8_t>(rdram, kFile + static_cast<uint32_t>(i), data[i]);
  const AuGlobals globals = au_globals(rdram);
  const uint32_t allocated = au_heap(rdram).next_free();

  const Seq2Player player = au_seq2_player(rdram);
  require(snd_seq2_play(rdram, 0, 0) == kSeq2Started);
  const Seq2Slot slot = player.slot(0);
  const int32_t first = slot.first_voice();
  const int32_t end = std::min(first + kSeq2RangeVoices, kVoiceCount);
  snd_seq2_trigger_ramps(rdram, 0, 1);
  for (int32_t u = 0; u < kUpdates && slot.read_pos() != 0; ++u) {
    au_update_players(rdram);
    for (int32_t v = 0; v < kVoiceCount; ++v)
      if (v < first || v >= end)
        require(globals.voice(v).owner_priority() != kPriority && globals.voice(v).start_priority() != kPriority);
  }
  if (slot.read_pos() == 0)
    require(slot.playing() == 0);
  require(au_heap(rdram).next_free() == allocated);
  require(game::testing::heap_guards_intact(rdram));
  return 0;
}
