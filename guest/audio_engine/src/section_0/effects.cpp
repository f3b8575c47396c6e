/*
 * Implements the delay effects of the synthesizer buses, each of which has a left and a right
 * unit. A unit is a circular line of 16-bit samples read by taps; au_fx_create allocates it and
 * loads a preset, so it must run before the other calls on that unit. For one update, au_pull_fx
 * computes no samples itself: it appends audio commands that store the input in the line, run the
 * taps over it and leave their sum in the input's buffer. The same code sets bus gains and the
 * shared state of the channel delay, whose rings are zeroed before it is turned on.
 */
#include <cmath>

#include "audio_engine/effects.h"
#include "audio_engine/engine.h"
#include "audio_list.h"
#include "calls/vivezuzor.h"
#include "guest/arith.h"

namespace game {

namespace {

// 0x170 is 368 bytes, or 184 samples of two bytes, the same 184 that au_pull_fx scales by the
// resampling ratio.
constexpr uint32_t kFxBlockBytes = 0x170;

// The parameter block of a preset number (only its low byte counts).
uint32_t preset_block(guest::Rdram rdram, uint8_t preset) {
  switch (preset) {
    case 1:
      return 0x8007EFE0;
    case 2:
    case 10:
      return 0x8007F048;
    case 3:
      return 0x8007F180;
    case 4:
      return 0x8007F1A8;
    case 5:
      return 0x8007F158;
    case 6:
    case 7:
    case 8:
    case 9:
      // Presets 6 to 9 become indexes 0 to 3 of a table kept in guest memory, unlike the fixed
      // addresses above.
      return data::au_fx_preset_words(rdram, preset - 6);
    default:
      return data::au_fx_default_preset.address;
  }
}

// Returns the phase step per output sample. A rate of 1000 at 32000 Hz gives 2 / 32000 =
// 0.0000625; the phase runs over a span of 4, so one sweep then takes 64000 samples.
float chorus_rate(guest::Rdram rdram, float rate) {
  const double output_rate = au_synth_driver(rdram).output_rate();
  return static_cast<float>(2.0 * static_cast<double>(rate / 1000.0f) / output_rate);
}

// The depth is a share of the distance between the tap's two delays, so both delays must be set
// before this is called.
float chorus_depth(FxTap tap, double depth_factor) {
  return static_cast<float>(static_cast<double>(tap.output_delay() - tap.input_delay()) * depth_factor);
}

// Moves a position below the line's start up by the line's length.
uint32_t wrap_into_line(FxUnit unit, uint32_t position) {
  // Only one line length is added, so a delay must not exceed the length of the line. A position
  // 0x300 bytes below the start becomes 0x300 bytes before the end.
  return position < unit.line() ? position + unit.line_length() * 2 : position;
}

void zero_rings(guest::Rdram rdram) {
  for (const uint32_t ring : {data::au_delay_main_ring(rdram).get(), data::au_delay_fx_ring(rdram).get()}) {
    // 368 words are 1472 bytes, as much as four blocks of 0x170 bytes.
    for (uint32_t i = 0; i < 368; ++i)
      guest::store<uint32_t>(rdram, ring + 4 * i, 0);
  }
}

}  // namespace

// Loading a preset zeroes both delay lines, so an echo still sounding on this bus is cut off.
void au_bus_set_fx_preset(guest::Rdram rdram, uint8_t bus, uint8_t preset) {
  const SynthBus record = au_synth_driver(rdram).bus(bus);
  record.fx_preset() = preset;
  au_fx_load_preset(rdram, FxUnit(rdram, record.left_fx()), preset);
  au_fx_load_preset(rdram, FxUnit(rdram, record.right_fx()), preset);
}

void au_bus_set_fx_param(guest::Rdram rdram, uint8_t bus, int16_t tap, int16_t parameter, int32_t value) {
  const SynthBus record = au_synth_driver(rdram).bus(bus);
  au_fx_param_hdl(rdram, FxUnit(rdram, record.left_fx()), tap, parameter, value);
  au_fx_param_hdl(rdram, FxUnit(rdram, record.right_fx()), tap, parameter, value);
}

void au_bus_set_gain(guest::Rdram rdram, uint8_t bus, int16_t gain) {
  // The mask keeps the stored gain from 0 to 0x7FFF; a negative argument loses its sign bit, so -1
  // is stored as 0x7FFF.
  au_synth_driver(rdram).bus(bus).gain() = static_cast<int16_t>(gain & 0x7FFF);
}

uint16_t au_bus_get_gain(guest::Rdram rdram, uint8_t bus) {
  return static_cast<uint16_t>(au_synth_driver(rdram).bus(bus).gain().get());
}

// All four taps get a resampler and a low-pass record, whatever the first preset uses, so a later
// preset can switch them on without allocating. The preset comes last because loading it writes to
// the line and to these records.
void au_fx_create(guest::Rdram rdram, FxUnit unit, uint8_t preset, AuHeap heap) {
  unit.taps() = au_heap_alloc(rdram, heap, 4, FxTap::kSize);
  unit.line() = au_heap_alloc(rdram, heap, kFxLineSamples, 2);
  for (int32_t i = 0; i < 4; ++i) {
    const FxTap tap = unit.tap(i);
    tap.resampler_ptr() = au_heap_alloc(rdram, heap, 1, FxResampler::kSize);
    tap.resampler().state() = au_heap_alloc(rdram, heap, 1, 32);
    tap.lowpass_ptr() = au_heap_alloc(rdram, heap, 1, FxLowPass::kSize);
    tap.lowpass().state() = au_heap_alloc(rdram, heap, 1, 8);
  }
  au_fx_load_preset(rdram, unit, preset);
}

void au_echo_create(guest::Rdram rdram, EchoUnit echo, AuHeap heap) {
  echo.line() = au_heap_alloc(rdram, heap, kEchoLineSamples, 2);
  echo.lowpass_ptr() = au_heap_alloc(rdram, heap, 1, FxLowPass::kSize);
  au_echo_set_params(rdram, echo, 0, 0, kEchoFirstCutoff);
}

void au_echo_set_params(guest::Rdram rdram, EchoUnit echo, int16_t first, int16_t second, int16_t cutoff) {
  echo.first_coefficient() = first;
  echo.second_coefficient() = second;
  // A cutoff of 0 bypasses the filter by clearing only the in-use pointer; the record's own
  // pointer is kept, so a later cutoff can bring the filter back.
  if (cutoff == 0) {
    echo.lowpass_in_use() = 0;
    return;
  }
  echo.lowpass_in_use() = echo.lowpass_ptr().get();
  echo.lowpass().cutoff() = cutoff;
  au_fx_lowpass_init(rdram, echo.lowpass());
}

// Reads the tap count from byte 3, the line length from the word at 4 and then one 32-byte record
// per tap from offset 8. Word 4 of tap 2, its gain, is therefore at 8 + 64 + 16 = 88.
void au_fx_load_preset(guest::Rdram rdram, FxUnit unit, uint8_t preset) {
  const uint32_t block = preset_block(rdram, preset);
  unit.tap_count() = guest::load<uint8_t>(rdram, block + 3);
  unit.write() = unit.line().get();
  // Lengths and delays are stored in whole updates and become samples here. A line of whole
  // updates lets the write position of au_pull_fx land exactly on its end.
  unit.line_length() = guest::load<uint32_t>(rdram, block + 4) * kUpdateSamples;
  // The whole allocation is cleared, not just the length this preset uses; each word covers two
  // samples.
  for (uint32_t i = 0; i < kFxLineSamples / 2; ++i)
    guest::store<uint32_t>(rdram, unit.line() + 4 * i, 0);
  for (int32_t i = 0; i < unit.tap_count(); ++i) {
    const FxTap tap = unit.tap(i);
    const auto word = [&](uint32_t k) {
      return guest::load<uint32_t>(rdram, block + 8 + 32 * static_cast<uint32_t>(i) + 4 * k);
    };
    tap.input_delay() = word(0) * kUpdateSamples;
    tap.output_delay() = word(1) * kUpdateSamples;
    tap.feedback() = static_cast<int16_t>(word(2));
    tap.feed_forward() = static_cast<int16_t>(word(3));
    tap.gain() = static_cast<int16_t>(word(4));
    if (word(5) == 0) {
      tap.chorus_in_use() = 0;
    } else {
      tap.chorus_rate() = chorus_rate(rdram, static_cast<float>(static_cast<int32_t>(word(5))));
      const float depth = static_cast<float>(static_cast<int32_t>(word(6)));
      // This reads the two delays stored above, so it cannot move before them.
      tap.chorus_depth() = chorus_depth(tap, static_cast<double>(depth) / data::au_fx_depth_scale(rdram));
      tap.chorus_offset() = 0;
      // A phase of 1 makes the sweep value |1| - 1 = 0, so the chorus starts without any shift.
      tap.chorus_phase() = 1.0f;
      tap.chorus_in_use() = tap.resampler_ptr().get();
      tap.resampler().carry() = 0.0f;
      tap.resampler().first() = 1;
    }
    if (word(7) == 0) {
      tap.lowpass_in_use() = 0;
    } else {
      tap.lowpass_in_use() = tap.lowpass_ptr().get();
      tap.lowpass().cutoff() = static_cast<int16_t>(word(7));
      // The coefficients are derived from the cutoff, which must be stored first.
      au_fx_lowpass_init(rdram, tap.lowpass());
    }
  }
}

// Changes one parameter of a running tap without clearing the line. The tap must be 0 to 3, the
// records au_fx_create allocates. An unknown parameter changes nothing, and the result is 0 in
// every case.
int32_t au_fx_param_hdl(guest::Rdram rdram, FxUnit unit, int16_t tap, int16_t parameter, int32_t value) {
  const FxTap t = unit.tap(tap);
  switch (static_cast<uint16_t>(parameter)) {
    case 0:
      // Delays arrive here in samples, not updates, and are rounded down to a multiple of 8, which
      // is 16 bytes: 183 becomes 176. The chorus depth is not recomputed, so it keeps the old
      // distance until parameter 6 is sent.
      t.input_delay() = static_cast<uint32_t>(value) & ~7u;
      break;
    case 1:
      t.output_delay() = static_cast<uint32_t>(value) & ~7u;
      break;
    case 2:
      t.feedback() = static_cast<int16_t>(value);
      break;
    case 3:
      t.feed_forward() = static_cast<int16_t>(value);
      break;
    case 4:
      t.gain() = static_cast<int16_t>(value);
      break;
    case 5:
      t.chorus_rate() = chorus_rate(rdram, static_cast<float>(value));
      break;
    case 6:
      t.chorus_depth() = chorus_depth(t, static_cast<double>(value) / data::au_fx_param_depth_scale(rdram));
      break;
    case 7:
      // This only retunes a filter that the preset switched on; it neither enables one nor turns
      // one off.
      if (t.lowpass_in_use() != 0) {
        t.lowpass().cutoff() = static_cast<int16_t>(value);
        au_fx_lowpass_init(rdram, t.lowpass());
      }
      break;
    default:
      break;
  }
  return 0;
}

// Builds the filter table in fixed point, where 0x4000 stands for 1. A cutoff of 0x4000 gives c =
// 0x2000, or 0.5, a gain of 0x2000, and entries 8 to 15 of 8192, 4096, 2048 and so on down to 64:
// the first to eighth powers of 0.5.
void au_fx_lowpass_init(guest::Rdram, FxLowPass lowpass) {
  const int16_t c = static_cast<int16_t>(lowpass.cutoff() >> 1);
  lowpass.first() = 1;
  lowpass.gain() = static_cast<int16_t>(0x4000 - c);
  for (int32_t k = 0; k < 8; ++k)
    lowpass.coefficients(k) = 0;
  lowpass.coefficients(8) = c;
  const double a = c * (1.0 / 16384.0);
  double power = a;
  for (int32_t k = 2; k <= 8; ++k) {
    power *= a;
    lowpass.coefficients(k + 7) = static_cast<int16_t>(guest::trunc_w(power * 16384.0));
  }
}

// The phase climbs from -2 to 2 and wraps, and |phase| - 1 turns it into a triangle between -1 and
// 1. A phase of 1.9 plus 0.2 wraps to -1.9 and gives 0.9 of the depth. One subtraction is enough
// only while a step stays below 4.
float au_fx_chorus_step(guest::Rdram, FxTap tap, int32_t samples) {
  float phase = tap.chorus_phase() + tap.chorus_rate() * static_cast<float>(samples);
  if (phase > 2.0f)
    phase -= 4.0f;
  tap.chorus_phase() = phase;
  return (std::fabs(phase) - 1.0f) * tap.chorus_depth();
}

uint32_t au_fx_load_line(guest::Rdram rdram, FxUnit unit, uint32_t position, uint32_t dmem, int32_t samples,
                         uint32_t commands) {
  AudioList list(rdram, commands);
  const uint32_t bytes = static_cast<uint32_t>(samples) * 2;
  const uint32_t end = unit.line() + unit.line_length() * 2;
  // A read past the end is split in two. With 0x60 bytes left of 0x170, the first load takes 0x60
  // and the second takes 0x110 from the line's start, placed 0x60 further on in dmem.
  if (end < position + bytes) {
    const uint32_t first = ((end - position) >> 1) * 2;
    list.op(kAudioLoad, (first & 0xFFF) << 12 | (dmem & 0xFFF), au_physical(rdram, position));
    const uint32_t second = ((position + bytes - end) >> 1) * 2;
    list.op(kAudioLoad, (second & 0xFFF) << 12 | ((dmem + first) & 0xFFF), au_physical(rdram, unit.line()));
  } else {
    list.op(kAudioLoad, (bytes & 0xFFF) << 12 | (dmem & 0xFFF), au_physical(rdram, position));
  }
  return list.position();
}

uint32_t au_pull_fx(guest::Rdram rdram, FxUnit unit, uint32_t commands, uint32_t buffer, uint32_t scratch) {
  AudioList list(rdram, commands);
  const uint32_t write = unit.write();
  // The input must be stored in the line before the next command clears the buffer, which then
  // collects the taps' output alone.
  list.save(buffer & 0xFFF, kFxBlockBytes, au_physical(rdram, write));
  list.clear(buffer, kFxBlockBytes);
  uint32_t in = scratch, out = scratch + 0x170;
  const uint32_t chorus = scratch + 0x2E0;
  uint32_t previous_out = 0;
  for (int32_t i = 0; i < unit.tap_count(); ++i) {
    const FxTap tap = unit.tap(i);
    const uint32_t in_position = wrap_into_line(unit, write - tap.input_delay() * 2);
    const uint32_t out_position = wrap_into_line(unit, write - tap.output_delay() * 2);
    // When a tap starts where the previous one ended, its input is already in the out block, so
    // swapping the two blocks saves a load.
    if (in_position == previous_out) {
      std::swap(in, out);
    } else {
      list.load(in & 0xFFF, kFxBlockBytes, au_physical(rdram, in_position));
    }
    if (tap.chorus_in_use() != 0) {
      const FxResampler resampler = tap.resampler();
      const float m = au_fx_chorus_step(rdram, tap, kUpdateSamples);
      const float span = static_cast<float>(tap.output_delay() - tap.input_delay());
      // The sweep becomes a resampling ratio in steps of 1/32768. With m = 10 and a span of 1000,
      // steps is 327, the ratio is about 0.99002 and about 182.16 samples are wanted: 182 are read
      // and 0.16 is carried to the next update. The two delays must differ, as span is the
      // divisor.
      const int32_t steps = guest::trunc_w((m / span) * 32768.0f);
      const float ratio = 1.0f - static_cast<float>(steps) * (1.0f / 32768.0f);
      const float wanted = ratio * 184.0f + resampler.carry();
      const int32_t count = guest::trunc_w(wanted);
      resampler.carry() = wanted - static_cast<float>(count);
      uint32_t read = write + static_cast<uint32_t>(tap.chorus_offset() - static_cast<int32_t>(tap.output_delay())) * 2;
      // The load starts on an 8-byte boundary, so up to three extra samples are read in front and
      // the resampler is pointed past them. An address ending in 6 gives a = 3.
      const uint32_t a = (read & 7) >> 1;
      read = wrap_into_line(unit, read - a * 2);
      // The helper appends to the same command list, so its end position has to be taken over
      // before more commands are added.
      list.set_position(au_fx_load_line(rdram, unit, read, chorus, static_cast<int32_t>(a) + count, list.position()));
      const uint32_t pitch = static_cast<uint32_t>(guest::trunc_w(32768.0f * ratio)) & 0xFFFF;
      list.op(kAudioResample, au_physical(rdram, resampler.state()) & 0xFFFFFF,
              resampler.first() << 30 | pitch << 14 | ((chorus + a * 2) & 0xFFF) << 2 | ((out >> 8) & 3));
      resampler.first() = 0;
      // The offset gathers the difference between samples read and samples produced, so the read
      // point drifts with the sweep: 182 read for 184 moves it by -2.
      tap.chorus_offset() += count - kUpdateSamples;
    } else {
      list.load(out & 0xFFF, kFxBlockBytes, au_physical(rdram, out_position));
    }
    if (tap.feed_forward() != 0) {
      list.mix(tap.feed_forward(), in, out);
      if (tap.chorus_in_use() == 0 && tap.lowpass_in_use() == 0)
        list.save(out & 0xFFF, kFxBlockBytes, au_physical(rdram, out_position));
    }
    // The feedback takes the out block after feed-forward but before the low-pass, and goes back
    // into the line at the input position.
    if (tap.feedback() != 0) {
      list.mix(tap.feedback(), out, in);
      list.save(in & 0xFFF, kFxBlockBytes, au_physical(rdram, in_position));
    }
    if (tap.lowpass_in_use() != 0) {
      const FxLowPass lowpass = tap.lowpass();
      list.op(kAudioLoadCodebook, 0x20, au_physical(rdram, lowpass.coefficients(0).address()));
      list.emit(0x0E000000u | (lowpass.first() & 0xFF) << 16 | static_cast<uint16_t>(lowpass.gain()),
                (out & 0xFF00) << 16 | (au_physical(rdram, lowpass.state()) & 0xFFFFFF));
      lowpass.first() = 0;
    }
    // A chorused block came from a drifting position, so it is not written back at the fixed one.
    if (tap.chorus_in_use() == 0)
      list.save(out & 0xFFF, kFxBlockBytes, au_physical(rdram, out_position));
    // A tap with gain 0 still reshapes the line for the others but is not heard directly.
    if (tap.gain() != 0)
      list.mix(tap.gain(), out, buffer);
    previous_out = out_position;
  }
  unit.write() = write + kFxBlockBytes;
  if (!(unit.write() < unit.line() + unit.line_length() * 2))
    unit.write() = unit.line().get();
  return list.position();
}

void au_channel_delay_set_left(guest::Rdram rdram, uint8_t bus) {
  zero_rings(rdram);
  data::au_delay_bus(rdram) = bus;
  data::au_delay_mode(rdram) = 1;
  data::au_delay_counter(rdram) = 0;
}

void au_channel_delay_set_right(guest::Rdram rdram, uint8_t bus) {
  zero_rings(rdram);
  data::au_delay_bus(rdram) = bus;
  data::au_delay_mode(rdram) = 2;
  data::au_delay_counter(rdram) = 0;
}

void au_channel_delay_reset(guest::Rdram rdram, int16_t mode) {
  zero_rings(rdram);
  data::au_delay_bus(rdram) = 0;
  data::au_delay_mode(rdram) = mode;
  data::au_delay_counter(rdram) = 0;
}

// The rings keep their old samples here; turning a side on again clears them.
void au_channel_delay_off(guest::Rdram rdram) {
  data::au_delay_bus(rdram) = 0;
  data::au_delay_mode(rdram) = 0;
  data::au_delay_counter(rdram) = 0;
}

// Lengths above 4 are cut to 4. Below 2 the mode is switched off as well, so a caller that wants a
// side on must set the length first and the side after it, as au_apply_engine_requests does.
void au_channel_delay_set_length(guest::Rdram rdram, int32_t length) {
  if (length < 2) {
    data::au_delay_length(rdram) = 0;
    data::au_delay_mode(rdram) = 0;
    data::au_delay_length(rdram) = length;
  } else if (length > 4) {
    data::au_delay_length(rdram) = 4;
  } else {
    data::au_delay_length(rdram) = length;
  }
}

}  // namespace game
