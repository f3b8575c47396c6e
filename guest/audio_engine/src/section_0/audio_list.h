#pragma once

// The writer of the audio command list: 8-byte commands of two big-endian words, the
// opcode in the top byte of the first.

#include <cstdint>

#include "calls/vivezuzor.h"
#include "recomp/guest_memory.h"

namespace game {

enum AudioOpcode : uint32_t {
  kAudioAdpcm = 0x01,
  kAudioClear = 0x02,
  kAudioEnvelopeMix = 0x03,
  kAudioLoad = 0x04,
  kAudioResample = 0x05,
  kAudioSave = 0x06,
  kAudioSetVolume = 0x09,
  kAudioMove = 0x0A,
  kAudioLoadCodebook = 0x0B,
  kAudioMix = 0x0C,
  kAudioInterleave = 0x0D,
  kAudioSetLoop = 0x0F,
};

// The physical address an audio command carries for a RAM address.
inline uint32_t au_physical(guest::Rdram rdram, uint32_t address) {
  return call::osVirtualToPhysical_recomp(rdram, address);
}

class AudioList {
 public:
  AudioList(guest::Rdram rdram, uint32_t position) : rdram_(rdram), position_(position) {}

  void emit(uint32_t w0, uint32_t w1) {
    guest::store<uint32_t>(rdram_, position_, w0);
    guest::store<uint32_t>(rdram_, position_ + 4, w1);
    position_ += 8;
  }
  // A command whose second word the list keeps from before.
  void emit_first_word(uint32_t w0) {
    guest::store<uint32_t>(rdram_, position_, w0);
    position_ += 8;
  }
  void op(AudioOpcode opcode, uint32_t fields, uint32_t w1) { emit(opcode << 24 | fields, w1); }

  void clear(uint32_t dmem, uint32_t bytes) { op(kAudioClear, dmem & 0xFFFFFF, bytes); }
  void load(uint32_t dmem, uint32_t bytes, uint32_t physical) { op(kAudioLoad, bytes << 12 | dmem, physical); }
  void save(uint32_t dmem, uint32_t bytes, uint32_t physical) { op(kAudioSave, bytes << 12 | dmem, physical); }
  void move(uint32_t source, uint32_t destination, uint32_t bytes) {
    op(kAudioMove, source & 0xFFFFFF, destination << 16 | (bytes & 0xFFFF));
  }
  void mix(int16_t gain, uint32_t source, uint32_t destination) {
    op(kAudioMix, static_cast<uint16_t>(gain), source << 16 | destination);
  }

  uint32_t position() const { return position_; }
  void set_position(uint32_t position) { position_ = position; }

 private:
  guest::Rdram rdram_;
  uint32_t position_;
};

}  // namespace game
