// The sound archive reader on arbitrary archives: the engine's start-up reads the index,
// the start-up file, the resident banks, the extra files and the tables from the bytes
// at the archive's cartridge place; then every index entry is looked up by each kind and
// the songs and the second player's sequences are loaded. Whatever the bytes, the reader
// stays inside the audio heap (guard bands on both sides stay untouched), the heap never
// hands out memory past its end, and a lookup gives only its three results, with the
// address its entry names.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio_engine/engine.h"
#include "audio_engine/seq2_player.h"
#include "audio_engine/sound_archive.h"
#include "audio_engine/synth.h"
#include "audio_engine_testing/engine_setup.h"
#include "audio_engine_testing/heap_guards.h"
#include "guest/testing/guest_session.h"
#include "system_library_testing/test_cartridge.h"

namespace {

using namespace game;
using game::testing::require;

guest::testing::GuestSession* session = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  session = new guest::testing::GuestSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const guest::Rdram rdram = session->rdram;
  session->ctx.r29 = recomp::sign_extend32(guest::testing::kGuestStackTop);
  game::testing::install_test_cartridge(rdram);
  game::testing::put_cartridge_bytes(kSoundArchiveRom, std::vector<uint8_t>(data, data + size));
  game::testing::install_audio_game_data(rdram);
  for (int32_t i = 0; i < 21; ++i)  // sequence i from extra file i
    data::au_seq2_file_table(rdram, i) = static_cast<uint8_t>(i);
  game::testing::place_heap_guards(rdram);
  game::testing::start_synthesizer(rdram);
  au_engine_globals_init(rdram, 32000);

  const AuGlobals globals = au_globals(rdram);
  const uint32_t count = globals.archive_count();
  for (uint32_t i = 0; i < std::min(count, 256u); ++i) {
    const uint32_t entry = globals.archive_index() + 8 * i;
    for (const uint8_t kind : {kArchiveSong, kArchiveSfxData, kArchiveBank, kArchiveTable}) {
      ArchiveEntry found{7, 7};
      const int32_t result = au_fetch_archive_entry(rdram, i, kind, found);
      require(result == kAuOk || result == kAuArchiveWrongKind);
      if (result == kAuOk) {
        require(found.address == kSoundArchiveRom + (guest::load<uint32_t>(rdram, entry) & 0xFFFFFF));
        require(found.size >> 24 == kind);
      } else {
        require(found.address == 7 && found.size == 7);
      }
    }
  }
  ArchiveEntry past{};
  require(au_fetch_archive_entry(rdram, count, kArchiveSong, past) == kAuArchiveIndexOutOfRange);
  for (int32_t song = 0; song < static_cast<int32_t>(std::min(globals.song_count().get(), 4u)); ++song)
    au_load_song_files(rdram, song, song % 2 == 0 ? globals.song_buffer_0() : globals.song_buffer_1());
  for (int32_t sequence = 0; sequence <= kSeq2SetIndex; ++sequence)
    au_seq2_load_files(rdram, sequence);

  const AuHeap heap = au_heap(rdram);
  require(heap.next_free() <= heap.base() + heap.length());
  require(game::testing::heap_guards_intact(rdram));
  return 0;
}
