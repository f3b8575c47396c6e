#pragma once

#include <cstdint>
#include <cstring>

// Reads of guest records through a host pointer to the record's first byte. Guest
// memory holds 32-bit words in host order, so a halfword at guest offset o lives at
// host offset o ^ 2 and a byte at o ^ 3 (the record itself is word aligned).
namespace Vyre::GuestBytes {

inline uint32_t word(const uint8_t* record, uint32_t offset) {
  uint32_t value;
  std::memcpy(&value, record + offset, sizeof(value));
  return value;
}

inline uint16_t half(const uint8_t* record, uint32_t offset) {
  uint16_t value;
  std::memcpy(&value, record + (offset ^ 2), sizeof(value));
  return value;
}

inline uint8_t byte(const uint8_t* record, uint32_t offset) { return record[offset ^ 3]; }

inline void setWord(uint8_t* record, uint32_t offset, uint32_t value) {
  std::memcpy(record + offset, &value, sizeof(value));
}
inline void setHalf(uint8_t* record, uint32_t offset, uint16_t value) {
  std::memcpy(record + (offset ^ 2), &value, sizeof(value));
}
inline void setByte(uint8_t* record, uint32_t offset, uint8_t value) { record[offset ^ 3] = value; }

}  // namespace Vyre::GuestBytes
