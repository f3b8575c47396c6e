/*
 * Writes the audio command list for a frame and sets up the synth that feeds it. au_synth_init has
 * to run first, because au_build_audio_frame returns an empty list while the synth is inactive. In
 * each update the voices are linked into one list per bus, each bus that has voices is mixed in
 * task data memory and summed into two accumulators in RAM, and the sums are combined, interleaved
 * and saved to the output. The bus lists are built and emptied again within one update, and the
 * delay counter and sample clock carry over to the next.
 */
#include "audio_engine/effects.h"
#include "audio_engine/engine.h"
#include "audio_engine/synth.h"
#include "audio_list.h"
#include "calls/vivezuzor.h"
#include "guest/call.h"

namespace game {

namespace {

// Task data memory as the frame uses it.
constexpr uint32_t kAccumulatorLeft = 0x000;
// The right side follows directly after the left, so one transfer of kStereoBytes from the left
// offset covers both.
constexpr uint32_t kAccumulatorRight = 0x170;
constexpr uint32_t kBusMainLeft = 0x4E0;
constexpr uint32_t kBusMainRight = 0x650;
constexpr uint32_t kBusFxLeft = 0x7C0;
constexpr uint32_t kBusFxRight = 0x930;
constexpr uint32_t kSideBytes = 0x170;       // 184 samples
constexpr uint32_t kStereoBytes = 0x2E0;     // both sides
// 4 * 0x170 = 0x5C0, so a single clear from kBusMainLeft reaches the end of kBusFxRight.
constexpr uint32_t kBusBufferBytes = 0x5C0;  // the four bus buffers

// Files every voice on a valid bus under that bus for this update.
void file_voices(guest::Rdram rdram, AuSynthDriver driver) {
  // Appending at the tail keeps voices in index order. This relies on every head, tail and next
  // link being 0 on entry, which au_synth_init sets up and render_buses restores.
  for (int32_t i = 0; i < driver.voice_count(); ++i) {
    const SynthVoice voice = driver.voice(i);
    if (voice.bus() == 0xFF || voice.bus() >= driver.bus_count())
      continue;
    const SynthBus bus = driver.bus(voice.bus());
    if (bus.tail() == 0)
      bus.head() = voice.address();
    else
      SynthVoice(rdram, bus.tail()).next() = voice.address();
    bus.tail() = voice.address();
  }
}

// The bus's chosen side trades places with the ring slot saved (length - 1) updates ago.
void delay_channel(guest::Rdram rdram, AudioList& list) {
  const int16_t mode = data::au_delay_mode(rdram);
  const int32_t length = data::au_delay_length(rdram);
  if ((mode != 1 && mode != 2) || length <= 0)
    return;
  const uint32_t main_side = mode == 1 ? kBusMainLeft : kBusMainRight;
  const uint32_t fx_side = mode == 1 ? kBusFxLeft : kBusFxRight;
  const int32_t counter = data::au_delay_counter(rdram);
  // With length 4 and counter 5 this saves into slot 1 and loads slot 2, which was last written at
  // counter 2, three updates ago. With length 1 both slots are the same and the sound comes back
  // undelayed.
  const uint32_t slot = static_cast<uint32_t>(counter % length) * kSideBytes;
  const uint32_t next = static_cast<uint32_t>((counter + 1) % length) * kSideBytes;
  // The save comes before the load because both use the same task memory; the other order would
  // lose the current sound.
  list.save(main_side, kSideBytes, au_physical(rdram, data::au_delay_main_ring(rdram) + slot));
  list.load(main_side, kSideBytes, au_physical(rdram, data::au_delay_main_ring(rdram) + next));
  list.save(fx_side, kSideBytes, au_physical(rdram, data::au_delay_fx_ring(rdram) + slot));
  list.load(fx_side, kSideBytes, au_physical(rdram, data::au_delay_fx_ring(rdram) + next));
}

// Adds the bus's two sides into an accumulator in RAM.
void accumulate(guest::Rdram rdram, AudioList& list, bool first, uint32_t accumulator, int16_t gain, uint32_t left,
                uint32_t right) {
  const uint32_t address = au_physical(rdram, accumulator);
  // The first bus of an update starts from silence, since RAM still holds the previous update's
  // sum. Later buses load what has been summed so far.
  if (first)
    list.clear(kAccumulatorLeft, kStereoBytes);
  else
    list.load(kAccumulatorLeft, kStereoBytes, address);
  list.mix(gain, left, kAccumulatorLeft);
  list.mix(gain, right, kAccumulatorRight);
  list.save(kAccumulatorLeft, kStereoBytes, address);
}

void render_buses(guest::Rdram rdram, AuSynthDriver driver, AudioList& list) {
  bool first = true;
  for (int32_t j = 0; j < driver.bus_count(); ++j) {
    const SynthBus bus = driver.bus(j);
    if (bus.head() == 0)
      continue;
    // Voices and effects add into these buffers, so the previous bus must be wiped first.
    list.clear(kBusMainLeft, kBusBufferBytes);
    while (bus.head() != 0) {
      const SynthVoice voice(rdram, bus.head());
      // The callee writes its commands at the position it is given and returns the new end, which
      // must go back into the list or the next command would overwrite them.
      list.set_position(au_pull_voice(rdram, voice, list.position()));
      // The link is read before it is zeroed. The loop ends with head at 0, leaving the voice and
      // bus ready to be filed again.
      bus.head() = voice.next();
      voice.next() = 0;
    }
    bus.tail() = 0;
    if (bus.fx_preset() != 0) {
      list.set_position(au_pull_fx(rdram, FxUnit(rdram, bus.left_fx()), list.position(), kBusFxLeft, 0));
      list.set_position(au_pull_fx(rdram, FxUnit(rdram, bus.right_fx()), list.position(), kBusFxRight, 0));
    }
    if (j == data::au_delay_bus(rdram))
      delay_channel(rdram, list);
    // The effect sum goes first so that the main sum is what remains at kAccumulatorLeft after the
    // last bus; output_update depends on that order.
    accumulate(rdram, list, first, driver.fx_accumulator(), bus.gain(), kBusFxLeft, kBusFxRight);
    accumulate(rdram, list, first, driver.main_accumulator(), bus.gain(), kBusMainLeft, kBusMainRight);
    first = false;
  }
}

// The main sum plus the effect sum, scaled by the master volume when that is on,
// interleaved and saved as 184 stereo frames.
void output_update(guest::Rdram rdram, AuSynthDriver driver, AudioList& list, uint32_t output) {
  // The main sum is still in task memory from the last accumulate call, so only the effect sum has
  // to be loaded.
  list.move(kAccumulatorLeft, kBusMainLeft, kStereoBytes);
  list.load(kBusFxLeft, kStereoBytes, au_physical(rdram, driver.fx_accumulator()));
  list.mix(kFullScale, kBusFxLeft, kBusMainLeft);
  list.mix(kFullScale, kBusFxRight, kBusMainRight);
  if (data::au_master_volume_enabled(rdram) != 0) {
    const int16_t master = data::au_master_volume(rdram);
    // A mix adds to its destination, so the sum is moved aside and the destination cleared before
    // it is mixed back at the master gain.
    list.move(kBusMainLeft, kAccumulatorLeft, kStereoBytes);
    list.clear(kBusMainLeft, kStereoBytes);
    list.mix(master, kAccumulatorLeft, kBusMainLeft);
    list.mix(master, kAccumulatorRight, kBusMainRight);
  }
  list.emit_first_word(kAudioInterleave << 24);
  list.save(kAccumulatorLeft, kStereoBytes, output);
}

}  // namespace

// Does nothing while a synth is already active. After au_synth_disable it may run again, and then
// allocates everything anew from the heap in the config.
void au_synth_init(guest::Rdram rdram, AuSynthDriver driver, SynthConfig config) {
  if (data::au_synth_active(rdram) != 0)
    return;
  const AuHeap heap(rdram, config.heap());
  driver.voice_count() = config.voice_count().get();
  data::au_synth_active(rdram) = driver.address();
  driver.sample_clock() = 0;
  driver.unused_04() = 0;
  driver.bus_count() = config.bus_count().get();
  au_synth_driver.pointer(rdram) = driver.address();
  data::au_master_volume_enabled(rdram) = 0;
  driver.output_rate() = config.output_rate().get();
  data::au_master_volume(rdram) = kFullScale;
  driver.dma_setup() = config.dma_setup().get();
  // Makes the first frame reapply the pan of voices that are already playing.
  data::au_output_mode_changed(rdram) = 1;

  driver.voices() = au_heap_alloc(rdram, heap, static_cast<uint32_t>(driver.voice_count()), SynthVoice::kSize);
  for (int32_t i = 0; i < driver.voice_count(); ++i) {
    const SynthVoice v = driver.voice(i);
    v.decoder_state() = au_heap_alloc(rdram, heap, 1, 32);
    v.loop_state() = au_heap_alloc(rdram, heap, 1, 32);
    v.resampler_state() = au_heap_alloc(rdram, heap, 1, 32);
    v.envelope_state() = au_heap_alloc(rdram, heap, 1, 80);
    // dma_setup is a guest function pointer, called once per voice with the address of its fetch
    // state; the value it returns is kept as the voice's fetch routine.
    v.fetch_routine() = guest::call_pointer<uint32_t(uint32_t)>(rdram, driver.dma_setup(), v.fetch_state().address());
    v.frame_phase() = 0;
    v.decoder_first() = 1;
    v.read_address() = 0;
    v.pitch() = 1.0f;
    v.carry() = 0.0f;
    v.resampler_first() = 1;
    v.envelope_first() = 1;
    v.play_state() = 0;
    v.ramp_elapsed() = 0;
    v.ramp_length() = 0;
    // The list holds references to guest fields, so assigning through the loop variable writes the
    // voice in guest memory.
    for (const auto& one : {v.volume(), v.left_level(), v.right_level(), v.left_rate(), v.left_target(), v.right_rate(),
                            v.right_target()})
      one = 1;
    for (const auto& zero :
         {v.dry_gain(), v.wet_gain(), v.left_rate_fraction(), v.right_rate_fraction(), v.unused_74()})
      zero = 0;
    v.pan() = 0x0040;
    v.next() = 0;
    v.bus() = 0;
    v.number() = static_cast<uint8_t>(i);
  }

  driver.buses() = au_heap_alloc(rdram, heap, static_cast<uint32_t>(driver.bus_count()), SynthBus::kSize);
  for (int32_t j = 0; j < driver.bus_count(); ++j) {
    const SynthBus bus = driver.bus(j);
    bus.head() = 0;
    bus.tail() = 0;
    bus.gain() = kFullScale;
    bus.fx_preset() = 0;
    bus.left_fx() = au_heap_alloc(rdram, heap, 1, FxUnit::kSize);
    au_fx_create(rdram, FxUnit(rdram, bus.left_fx()), 0, heap);
    bus.right_fx() = au_heap_alloc(rdram, heap, 1, FxUnit::kSize);
    au_fx_create(rdram, FxUnit(rdram, bus.right_fx()), 0, heap);
  }

  // 368 samples of 2 bytes are 0x2E0 bytes, one update of both sides.
  driver.main_accumulator() = au_heap_alloc(rdram, heap, 368, 2);
  driver.fx_accumulator() = au_heap_alloc(rdram, heap, 368, 2);

  data::au_delay_bus(rdram) = 0;
  data::au_delay_mode(rdram) = 0;
  data::au_delay_length(rdram) = 4;
  // 736 samples make four slots of 184, matching the delay length of 4 set above.
  data::au_delay_main_ring(rdram) = au_heap_alloc(rdram, heap, 736, 2);
  data::au_delay_fx_ring(rdram) = au_heap_alloc(rdram, heap, 736, 2);
  // Slots are loaded before they have first been saved, so they must start as silence.
  for (const uint32_t ring : {data::au_delay_main_ring(rdram).get(), data::au_delay_fx_ring(rdram).get()}) {
    for (uint32_t i = 0; i < 736; ++i)
      guest::store<int16_t>(rdram, ring + 2 * i, 0);
  }
  driver.heap_ptr() = heap.address();
}

uint32_t au_build_audio_frame(guest::Rdram rdram, uint32_t list_address, uint32_t count_pointer, uint32_t output,
                              int32_t samples) {
  if (data::au_synth_active(rdram) == 0) {
    guest::store<int32_t>(rdram, count_pointer, 0);
    return list_address;
  }
  const AuSynthDriver driver = au_synth_driver(rdram);
  AudioList list(rdram, list_address);
  // Runs once per frame, while au_update_players below runs once per update.
  au_update_frame(rdram);
  if (data::au_output_mode_changed(rdram) != 0) {
    for (int32_t i = 0; i < driver.voice_count(); ++i) {
      const SynthVoice voice = driver.voice(i);
      if (voice.play_state() == 1)
        au_synth_voice_set_pan(rdram, static_cast<uint8_t>(i), voice.pan_byte());
    }
    data::au_output_mode_changed(rdram) = 0;
  }
  // A remainder still costs a whole update, so the output buffer needs room for the sample count
  // rounded up.
  while (samples > 0) {
    au_update_players(rdram);
    file_voices(rdram, driver);
    render_buses(rdram, driver, list);
    output_update(rdram, driver, list, output);
    output += kStereoBytes;
    samples -= kUpdateSamples;
    data::au_delay_counter(rdram) += 1;
    driver.sample_clock() += kUpdateSamples;
  }
  // The count is in 8-byte commands: a list 0x100 bytes long gives 32.
  guest::store<int32_t>(rdram, count_pointer, static_cast<int32_t>((list.position() - list_address) / 8));
  return list.position();
}

void au_synth_disable(guest::Rdram rdram) {
  // Clearing the flag is all that happens; the allocations stay, and the next frame comes out
  // empty.
  if (data::au_synth_active(rdram) != 0)
    data::au_synth_active(rdram) = 0;
}

}  // namespace game
