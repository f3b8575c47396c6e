#pragma once

// Record views: a guest record is declared once, by the subsystem that owns it, as a
// view with named fields at their offsets and a size check. A view is two words (the
// guest memory base and the record's guest address) and is passed by value.
//
//   struct HeapBlockHeader : guest::Record<HeapBlockHeader, 0x10> {
//     using Record::Record;
//     GUEST_FIELD(uint32_t, next, 0x0);
//     GUEST_FIELD(uint32_t, size, 0x4);
//     GUEST_FIELD(uint16_t, in_use, 0x8);
//   };
//
//   HeapBlockHeader block(rdram, address);
//   block.size() = 0x40;
//   if (block.in_use() == 0) ...

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "recomp/guest_memory.h"

namespace guest {

// A reference to one guest value of type T.
template <class T>
class Field {
 public:
  Field(Rdram rdram, addr_t address) : rdram_(rdram), address_(address) {}

  operator T() const { return load<T>(rdram_, address_); }
  T get() const { return load<T>(rdram_, address_); }
  const Field& operator=(T value) const {
    store<T>(rdram_, address_, value);
    return *this;
  }
  const Field& operator=(const Field& other) const { return *this = other.get(); }
  Field(const Field&) = default;

  const Field& operator+=(T value) const { return *this = static_cast<T>(get() + value); }
  const Field& operator-=(T value) const { return *this = static_cast<T>(get() - value); }
  const Field& operator*=(T value) const { return *this = static_cast<T>(get() * value); }
  const Field& operator|=(T value) const requires std::is_integral_v<T> {
    return *this = static_cast<T>(get() | value);
  }
  const Field& operator&=(T value) const requires std::is_integral_v<T> {
    return *this = static_cast<T>(get() & value);
  }
  const Field& operator^=(T value) const requires std::is_integral_v<T> {
    return *this = static_cast<T>(get() ^ value);
  }

  addr_t address() const { return address_; }

 private:
  Rdram rdram_;
  addr_t address_;
};

// Base of every record view; `kSize` is the record's byte size in guest memory.
template <class Derived, uint32_t Size>
class Record {
 public:
  static constexpr uint32_t kSize = Size;
  static constexpr bool kIsGuestRecord = true;

  Record(Rdram rdram, addr_t address) : rdram_(rdram), address_(address) {}

  addr_t address() const { return address_; }
  Rdram rdram() const { return rdram_; }
  bool is_null() const { return address_ == 0; }
  explicit operator bool() const { return address_ != 0; }

  // The i-th record of an array of these records starting at this one.
  Derived at(int32_t i) const { return Derived(rdram_, address_ + static_cast<addr_t>(i) * Size); }

  template <class T>
  Field<T> field(uint32_t offset) const {
    return Field<T>(rdram_, address_ + offset);
  }

 private:
  Rdram rdram_;
  addr_t address_;
};

template <class T>
concept RecordView = requires {
  T::kIsGuestRecord;
};

// A view whose address is read from a pointer word.
template <class View>
View follow(Rdram rdram, addr_t pointer_word) {
  return View(rdram, load<uint32_t>(rdram, pointer_word));
}

}  // namespace guest

#define GUEST_RECORD_CHECK_(offset, bytes) static_assert((offset) + (bytes) <= kSize, "field lies outside its record")

// A scalar field (integer, float or double).
#define GUEST_FIELD(type, name, offset)        \
  ::guest::Field<type> name() const {          \
    GUEST_RECORD_CHECK_(offset, sizeof(type)); \
    return this->template field<type>(offset); \
  }

// An array of `count` scalars; name(i).
#define GUEST_ARRAY(type, name, offset, count)                                             \
  ::guest::Field<type> name(int32_t i) const {                                             \
    GUEST_RECORD_CHECK_(offset, sizeof(type) * (count));                                   \
    return this->template field<type>((offset) + static_cast<uint32_t>(i) * sizeof(type)); \
  }

// `count` scalars `stride` bytes apart (one field of each entry of an interleaved
// table); name(i).
#define GUEST_STRIDED_ARRAY(type, name, offset, count, stride)                         \
  ::guest::Field<type> name(int32_t i) const {                                         \
    static_assert((stride) >= sizeof(type), "entries overlap");                        \
    GUEST_RECORD_CHECK_((offset) + (stride) * ((count)-1), sizeof(type));              \
    return this->template field<type>((offset) + static_cast<uint32_t>(i) * (stride)); \
  }

// A record embedded at `offset`.
#define GUEST_SUBRECORD(view, name, offset)                 \
  view name() const {                                       \
    GUEST_RECORD_CHECK_(offset, view::kSize);               \
    return view(this->rdram(), this->address() + (offset)); \
  }

// An array of `count` embedded records; name(i).
#define GUEST_SUBRECORDS(view, name, offset, count)                                                  \
  view name(int32_t i) const {                                                                       \
    GUEST_RECORD_CHECK_(offset, view::kSize*(count));                                                \
    return view(this->rdram(), this->address() + (offset) + static_cast<uint32_t>(i) * view::kSize); \
  }

// A pointer word at `offset` to a record of type `view`: name() reads the view,
// name##_ptr() is the word itself.
#define GUEST_POINTER(view, name, offset)                                     \
  view name() const {                                                         \
    GUEST_RECORD_CHECK_(offset, 4);                                           \
    return view(this->rdram(), this->template field<uint32_t>(offset).get()); \
  }                                                                           \
  ::guest::Field<uint32_t> name##_ptr() const { return this->template field<uint32_t>(offset); }
