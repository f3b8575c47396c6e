#pragma once

// The driver: the engine's start-up, the audio thread that runs one task per retrace and
// builds the next frame, the sample DMA cache every voice reads through, and the soft
// fade-out after the console's reset message.

#include "data/audio_engine.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

// One cached 1280-byte piece of cartridge sample data.
struct SampleDmaBuffer : guest::Record<SampleDmaBuffer, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, next, 0x00);
  GUEST_FIELD(uint32_t, previous, 0x04);
  GUEST_FIELD(uint32_t, start, 0x08);      // cartridge address, always even
  GUEST_FIELD(uint32_t, last_used, 0x0C);  // audio frame counter
  GUEST_FIELD(uint32_t, data, 0x10);
};

struct SampleDmaState : guest::Record<SampleDmaState, 0x0C> {
  using Record::Record;
  GUEST_FIELD(uint8_t, initialised, 0x00);
  GUEST_FIELD(uint32_t, in_use, 0x04);  // sorted by start, ascending
  GUEST_FIELD(uint32_t, free_list, 0x08);
};

inline constexpr uint32_t kSampleDmaBytes = 1280;
inline constexpr int32_t kSampleDmaBuffers = 50;

GUEST_DATA(guest::kNoSection, 0x800A3510, au_command_lists, guest::GlobalArray<uint32_t, 3>)
GUEST_DATA(guest::kNoSection, 0x800A3520, kAudioTaskRecords, guest::addr_t)  // 3 task records, 0x58 apart
GUEST_DATA(guest::kNoSection, 0x800A3628, au_output_buffers, guest::GlobalArray<uint32_t, 3>)
GUEST_DATA(guest::kNoSection, 0x800A3634, au_max_frame_samples, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x800A3638, au_min_frame_samples, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x800A3640, kSampleDmaQueue, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x800A3658, kSampleDmaMessages, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x800A3720, kSampleDmaRequests, guest::addr_t)  // 50 I/O requests, 24 bytes apart
inline constexpr guest::GlobalRecord<SampleDmaState> au_sample_dma_state{0x800A3BD0};
inline constexpr guest::GlobalRecordArray<SampleDmaBuffer, 50> au_sample_dma_buffers{0x800A3BE0};
GUEST_DATA(guest::kNoSection, 0x800A0F58, kAudioThread, guest::addr_t)
// The audio thread's stack runs down from the command lists.
inline constexpr guest::addr_t kAudioThreadStackTop = data::au_command_lists.address;
GUEST_DATA(guest::kNoSection, 0x800A0F50, au_reset_saved_volume, guest::Global<int16_t>)
GUEST_DATA(guest::kMainSection, 0x80078170, au_reset_counter, guest::Global<uint8_t>)
GUEST_DATA(guest::kMainSection, 0x80078174, au_reset_callback, guest::Global<uint32_t>)
GUEST_DATA(guest::kMainSection, 0x80078178, au_sample_dma_count, guest::Global<int32_t>)
GUEST_DATA(guest::kMainSection, 0x8007817C, au_frame_counter, guest::Global<uint32_t>)
GUEST_DATA(guest::kMainSection, 0x80078180, au_output_enabled, guest::Global<uint8_t>)

void au_engine_init(guest::Rdram rdram);
void au_thread_main(guest::Rdram rdram, uint32_t argument);
guest::addr_t au_sample_dma_new(guest::Rdram rdram, guest::addr_t out_state);
uint32_t au_sample_dma(guest::Rdram rdram, uint32_t address, int32_t length, uint32_t state, uint32_t in_cartridge);
void au_sample_dma_release(guest::Rdram rdram);
void au_list_link(guest::Rdram rdram, SampleDmaBuffer node, SampleDmaBuffer after);
void au_list_unlink(guest::Rdram rdram, SampleDmaBuffer node);
void au_reset_fade(guest::Rdram rdram, int32_t kind, int32_t counter);
void au_set_reset_callback(guest::Rdram rdram, guest::addr_t callback);

}  // namespace game
