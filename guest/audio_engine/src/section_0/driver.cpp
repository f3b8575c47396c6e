/*
 * Runs sound output from start-up to reset. Initialisation takes all buffers from the audio heap,
 * sets up the synthesizer and starts the audio thread last. On each retrace message the thread
 * runs the command list built in the round before, queues the resulting samples for playback and
 * builds the next list, so three lists and three output buffers rotate. While lists are built, the
 * sample loader serves pieces of cartridge data from a small cache, kept as an in-use list sorted
 * by address and a free list. A reset message starts a volume fade that ends by switching the
 * output off.
 */
#include "audio_engine/driver.h"

#include <algorithm>

#include "audio_engine/engine.h"
#include "audio_engine/synth.h"
#include "audio_list.h"
#include "calls/audio_engine.h"
#include "calls/system_library.h"
#include "calls/vivezuzor.h"
#include "data/audio_engine.h"
#include "data/boot_core.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "recomp/sdk_records.h"
#include "system_library/boot.h"
#include "system_library/cartridge.h"
#include "system_library/scheduler.h"

namespace game {

namespace {

GUEST_DATA(guest::kNoSection, 0x801AA000, kAudioHeapBase, guest::addr_t)
constexpr uint32_t kAudioHeapBytes = 0x56000;
constexpr uint32_t kCommandListBytes = 0x4000;
constexpr uint32_t kOutputRate = 32000;
constexpr uint16_t kMessageRetrace = 1;
constexpr uint16_t kMessageReset = 2;
constexpr int32_t kResetFadeFrames = 20;

GfxTaskRecord task_record(guest::Rdram rdram, int32_t i) { return GfxTaskRecord(rdram, data::kAudioTaskRecords).at(i); }

// These fields stay the same for every frame; the thread fills in the command list, its size and
// the reply queue each time. Type 2 marks an audio task, and the zero yield buffer means that no
// space is given for suspending it.
void fill_task_record(GfxTaskRecord record) {
  record.next() = 0;
  const RspTask task = record.task();
  task.type() = 2;
  task.boot_code() = data::kRspBootCode;
  task.boot_code_size() = 0x100;
  task.microcode() = 0x800731A0;
  task.microcode_data() = 0x80097A80;
  task.microcode_data_size() = 0x800;
  task.stack() = 0;
  task.stack_size() = 0;
  task.output_buffer() = 0;
  task.output_buffer_end() = 0;
  task.yield_buffer() = 0;
  task.yield_buffer_size() = 0;
  record.reply_message() = 0;
}

// Calls the reset callback, when there is one, with (kind, counter).
void run_reset_callback(guest::Rdram rdram, int32_t kind) {
  // The callback is a guest address, and 0 means that none is set. The counter passed is its value
  // before the thread increases it.
  if (data::au_reset_callback(rdram) != 0)
    guest::call_pointer<void(int32_t, int32_t)>(rdram, data::au_reset_callback(rdram), kind,
                                                int32_t{data::au_reset_counter(rdram)});
}

}  // namespace

void au_engine_init(guest::Rdram rdram) {
  guest::Frame frame(rdram);
  data::au_output_enabled(rdram) = 1;
  data::au_reset_counter(rdram) = 0;
  const AuHeap heap = au_heap(rdram);
  au_heap_init(rdram, heap, data::kAudioHeapBase, kAudioHeapBytes);
  const SynthConfig config = frame.alloc<SynthConfig>();
  // The hardware cannot hit every rate exactly, so the rate it reports back, not the requested
  // one, is used for the frame sizes and the synthesizer.
  const int32_t rate = static_cast<int32_t>(call::osAiSetFrequency_recomp(rdram, kOutputRate).value);
  config.voice_count() = kVoiceCount;
  config.bus_count() = kBusCount;
  config.output_rate() = rate;
  config.fx_type() = 0;
  config.dma_setup() = call::au_sample_dma_new.address;
  config.heap() = heap.address();

  // The samples per message are rounded up: at 32000 Hz and one retrace per message this is 534.
  // The long frame is the next multiple of the update size above that number and the short frame
  // is one update less, so alternating between them can follow the true rate.
  const int32_t nominal = (rate * static_cast<int32_t>(scheduler(rdram).retraces_per_message()) + 59) / 60;
  data::au_max_frame_samples(rdram) = nominal / kUpdateSamples * kUpdateSamples + kUpdateSamples;
  data::au_min_frame_samples(rdram) = data::au_max_frame_samples(rdram) - kUpdateSamples;

  for (int32_t i = 0; i < 3; ++i)
    data::au_command_lists(rdram, i) = au_heap_alloc(rdram, heap, 1, kCommandListBytes);
  for (int32_t i = 0; i < 3; ++i)
    fill_task_record(task_record(rdram, i));
  // A sample is 4 bytes, a 16-bit stereo pair. Every buffer is sized for the long frame so that it
  // can take either length.
  for (int32_t i = 0; i < 3; ++i)
    data::au_output_buffers(rdram, i) =
        au_heap_alloc(rdram, heap, 1, static_cast<uint32_t>(data::au_max_frame_samples(rdram)) * 4);

  // The first buffer's links are cleared because linking the next one reads them. The result is
  // one chain of all buffers from index 0, which later becomes the free list.
  const SampleDmaBuffer first = au_sample_dma_buffers(rdram, 0);
  first.next() = 0;
  first.previous() = 0;
  for (int32_t i = 0; i + 1 < kSampleDmaBuffers; ++i)
    au_list_link(rdram, au_sample_dma_buffers(rdram, i + 1), au_sample_dma_buffers(rdram, i));
  for (int32_t i = 0; i < kSampleDmaBuffers; ++i)
    au_sample_dma_buffers(rdram, i).data() = au_heap_alloc(rdram, heap, 1, kSampleDmaBytes);
  call::osCreateMessageQueue_recomp(rdram, data::kSampleDmaQueue, data::kSampleDmaMessages, kSampleDmaBuffers);
  data::au_reset_callback(rdram) = call::au_reset_fade.address;

  au_synth_init(rdram, au_synth_driver_record(rdram), config);
  au_engine_globals_init(rdram, rate);
  // The thread is created only now because it uses the lists, buffers and synthesizer set up
  // above. The stack argument is the top address, since the stack grows downwards.
  call::osCreateThread_recomp(rdram, data::kAudioThread, 3, call::au_thread_main.address, 0, kAudioThreadStackTop, 70);
  call::osStartThread_recomp(rdram, data::kAudioThread);
}
GUEST_FUNCTION(guest::kMainSection, 0x8004AB00, au_engine_init)

void au_thread_main(guest::Rdram rdram, uint32_t) {
  guest::Frame frame(rdram);
  // The queues live in the thread's own frame, which is fine because the loop below never returns.
  const guest::addr_t retraces = frame.bytes(24), retrace_slots = frame.bytes(4 * 8);
  const guest::addr_t done = frame.bytes(24), done_slot = frame.bytes(4);
  const guest::addr_t message = frame.bytes(4), count = frame.bytes(4);
  const SchedulerClient client = frame.alloc<SchedulerClient>();
  call::osCreateMessageQueue_recomp(rdram, retraces, retrace_slots, 8);
  call::osCreateMessageQueue_recomp(rdram, done, done_slot, 1);
  call::sched_register_client(rdram, client, retraces, 3);

  int32_t task_index = 0, output_index = 0, last_size = 0;
  bool alternate = false;
  uint32_t list = data::au_command_lists(rdram, 0), output = data::au_output_buffers(rdram, 0), end = list;
  // A count of zero marks that nothing is built yet, so the first round submits nothing.
  guest::store<int32_t>(rdram, count, 0);
  for (;;) {
    call::osReceiveMessage_recomp(rdram, retraces, message, 1);
    // The message is a pointer to a record whose first halfword is its type.
    const uint16_t type = guest::load<uint16_t>(rdram, guest::load<uint32_t>(rdram, message));
    // The callback first records the volume, then the counter leaves zero, which turns on the fade
    // step at the end of each built frame.
    if (type == kMessageReset) {
      run_reset_callback(rdram, kMessageReset);
      data::au_reset_counter(rdram) += 1;
      continue;
    }
    if (type != kMessageRetrace)
      continue;
    // This is read before the build below overwrites the count, as it describes the list from the
    // previous round.
    const bool built = guest::load<int32_t>(rdram, count) != 0;
    if (built && data::au_output_enabled(rdram) == 1) {
      const GfxTaskRecord record = task_record(rdram, task_index);
      record.task().data() = list;
      // Commands are 8 bytes each, so the size is kept to whole commands.
      record.task().data_size() = (end - list) & ~7u;
      record.reply_queue() = done;
      call::osSendMessage_recomp(rdram, scheduler(rdram).audio_queue(), record.address(), 1);
      // The indices move on here, but the list and output addresses still name the finished frame
      // until it has been queued for playback.
      output_index += 1;
      au_sample_dma_release(rdram);
      // Waiting for the task to finish ensures that its samples are complete before they are
      // queued.
      call::osReceiveMessage_recomp(rdram, done, 0, 1);
      if (output_index == 3)
        output_index = 0;
      if (++task_index == 3)
        task_index = 0;
    }
    // The top status bit means that the audio interface has no room for another buffer, so this
    // round neither queues nor builds.
    if (call::osAiGetStatus_recomp(rdram) & 0x80000000u) {
      alternate = false;
      continue;
    }
    // The remaining length is in bytes, 4 to a sample. It is taken before the next buffer is
    // queued, so it measures only what is left of the earlier output.
    const int32_t left = static_cast<int32_t>(call::osAiGetLength_recomp(rdram) >> 2);
    if (built && data::au_output_enabled(rdram) == 1) {
      // The size must be that of the frame just finished, so it is used before a new one is chosen
      // below.
      call::osAiSetNextBuffer_recomp(rdram, output, static_cast<uint32_t>(last_size) * 4);
      list = data::au_command_lists(rdram, task_index);
      output = data::au_output_buffers(rdram, output_index);
    }
    // With at least one update's worth of samples left, the next frame is the short one, but never
    // twice in a row; otherwise it is the long one. This keeps the queue from growing or running
    // dry.
    if (left >= kUpdateSamples && !alternate) {
      last_size = data::au_min_frame_samples(rdram);
      alternate = true;
    } else {
      last_size = data::au_max_frame_samples(rdram);
      alternate = false;
    }
    end = au_build_audio_frame(rdram, list, count, au_physical(rdram, output), last_size);
    if (data::au_reset_callback(rdram) != 0 && data::au_reset_counter(rdram) != 0) {
      run_reset_callback(rdram, 1);
      data::au_reset_counter(rdram) += 1;
    }
  }
}
// The thread's entry: the start-up hands this address to the thread service.
GUEST_FUNCTION(guest::kMainSection, 0x8004AEE0, au_thread_main)

guest::addr_t au_sample_dma_new(guest::Rdram rdram, guest::addr_t out_state) {
  // The lists are set up on the first call only. Later calls return the same state, so all users
  // share one cache and its contents survive.
  const SampleDmaState state = au_sample_dma_state(rdram);
  if (state.initialised() == 0) {
    state.in_use() = 0;
    state.free_list() = au_sample_dma_buffers(rdram, 0).address();
    state.initialised() = 1;
  }
  data::au_sample_dma_count(rdram) = 0;
  guest::store<uint32_t>(rdram, out_state, state.address());
  return call::au_sample_dma.address;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004B224, au_sample_dma_new)

uint32_t au_sample_dma(guest::Rdram rdram, uint32_t address, int32_t length, uint32_t, uint32_t in_cartridge) {
  // Samples already in memory need no transfer, only the physical address that the signal
  // processor uses.
  if ((in_cartridge & 0xFF) == 0)
    return au_physical(rdram, address);
  const SampleDmaState state = au_sample_dma_state(rdram);
  SampleDmaBuffer passed(rdram, 0);
  // The list is in ascending order of start address, so the search can stop at the first buffer
  // beyond the request. The last buffer passed is where a new one must be inserted to keep that
  // order.
  for (SampleDmaBuffer b(rdram, state.in_use()); b; b = SampleDmaBuffer(rdram, b.next())) {
    if (b.start() > address)
      break;
    // A buffer serves only if it holds the whole request. Marking it with the current frame keeps
    // it from being released while it is still in use.
    if (static_cast<int32_t>(b.start() + kSampleDmaBytes) >=
        static_cast<int32_t>(address + static_cast<uint32_t>(length))) {
      b.last_used() = data::au_frame_counter(rdram).get();
      return au_physical(rdram, b.data() + (address - b.start()));
    }
    passed = b;
  }
  const SampleDmaBuffer taken(rdram, state.free_list());
  if (!taken) {
    // Every buffer is in use: no transfer; the caller reads the in-use head's record.
    return au_physical(rdram, state.in_use());
  }
  // The free head advances before the buffer is unlinked, and unlinking then clears the new head's
  // link back to it.
  state.free_list() = taken.next();
  au_list_unlink(rdram, taken);
  if (passed) {
    au_list_link(rdram, taken, passed);
  } else {
    const SampleDmaBuffer head(rdram, state.in_use());
    taken.next() = head.address();
    taken.previous() = 0;
    if (head)
      head.previous() = taken.address();
    state.in_use() = taken.address();
  }
  // Cartridge transfers start at even addresses. A request for 0x1235 loads from 0x1234, and the
  // returned address is moved up by 1 to match.
  const uint32_t delta = address & 1;
  taken.start() = address - delta;
  taken.last_used() = data::au_frame_counter(rdram).get();
  // Each transfer needs its own request record while it is under way, so the count of transfers
  // since the last reset selects one.
  const recomp::PiRequest request(
      rdram, data::kSampleDmaRequests + 24 * static_cast<uint32_t>(data::au_sample_dma_count(rdram)));
  request.priority() = 0;
  request.completion_queue() = data::kSampleDmaQueue;
  request.ram_address() = taken.data();
  request.device_address() = taken.start();
  request.size() = kSampleDmaBytes;
  data::au_sample_dma_count(rdram) += 1;
  // This starts the transfer without waiting; completion is reported to the sample queue.
  call::osStartPiDma_recomp(rdram, data::cart_handle(rdram), request.address(), kPiRead);
  return au_physical(rdram, taken.data() + delta);
}
GUEST_FUNCTION(guest::kMainSection, 0x8004B260, au_sample_dma)

void au_sample_dma_release(guest::Rdram rdram) {
  const SampleDmaState state = au_sample_dma_state(rdram);
  const uint32_t frame = data::au_frame_counter(rdram);
  for (SampleDmaBuffer b(rdram, state.in_use()); b;) {
    const SampleDmaBuffer next(rdram, b.next());
    // A buffer last used in frame 10 is kept through frame 11 and released at 12, so data used by
    // the list just submitted stays in place.
    if (b.last_used() + 1 < frame) {
      // Unlinking changes only the neighbours, so the list head must be moved here. The next
      // buffer was saved earlier because joining the free list overwrites the link.
      if (state.in_use() == b.address())
        state.in_use() = next.address();
      au_list_unlink(rdram, b);
      const SampleDmaBuffer free_head(rdram, state.free_list());
      // Linking needs a node to follow, so a released buffer goes behind the free head; when the
      // free list is empty it becomes the head with both links cleared.
      if (free_head) {
        au_list_link(rdram, b, free_head);
      } else {
        state.free_list() = b.address();
        b.next() = 0;
        b.previous() = 0;
      }
    }
    b = next;
  }
  data::au_sample_dma_count(rdram) = 0;
  data::au_frame_counter(rdram) += 1;
}

void au_list_link(guest::Rdram rdram, SampleDmaBuffer node, SampleDmaBuffer after) {
  // The node copies the old successor before it is overwritten in the last step; the other order
  // would lose the rest of the list.
  node.next() = after.next().get();
  node.previous() = after.address();
  if (after.next() != 0)
    SampleDmaBuffer(rdram, after.next()).previous() = node.address();
  after.next() = node.address();
}

// The node's own links keep their old values, and no list head is updated. Callers must do both.
void au_list_unlink(guest::Rdram rdram, SampleDmaBuffer node) {
  if (node.next() != 0)
    SampleDmaBuffer(rdram, node.next()).previous() = node.previous().get();
  if (node.previous() != 0)
    SampleDmaBuffer(rdram, node.previous()).next() = node.next().get();
}

void au_reset_fade(guest::Rdram rdram, int32_t kind, int32_t counter) {
  if (kind == kMessageReset) {
    data::au_reset_saved_volume(rdram) = au_get_master_volume(rdram);
    au_enable_master_volume(rdram);
    return;
  }
  if (kind != kMessageRetrace)
    return;
  const int32_t saved = data::au_reset_saved_volume(rdram);
  // The level falls by a twentieth of the saved volume per frame and is then squared, so it drops
  // faster at first. From 32767, counter 10 gives 16387 and a volume of 8195; counter 20 leaves 7,
  // which squares to 0.
  const int32_t v = std::max(saved - saved / kResetFadeFrames * counter, 0);
  const auto volume = static_cast<int16_t>((v * v) >> 15);
  au_set_master_volume(rdram, volume);
  // At silence the thread stops submitting tasks and queuing buffers.
  if (volume == 0)
    data::au_output_enabled(rdram) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8004B0C8, au_reset_fade)

void au_set_reset_callback(guest::Rdram rdram, guest::addr_t callback) {
  // The store is one word: masking interrupts around it changes nothing here.
  data::au_reset_callback(rdram) = callback;
}

}  // namespace game
