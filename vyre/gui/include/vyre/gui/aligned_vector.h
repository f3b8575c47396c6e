// The growable array the debug-draw kit keeps everything in: plain data copied bitwise,
// one heap block per array, growing by half its capacity with a minimum of eight.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Vyre {

template <typename T>
class AlignedVector {
 public:
  AlignedVector() = default;
  AlignedVector(const AlignedVector&) = delete;
  AlignedVector& operator=(const AlignedVector&) = delete;
  ~AlignedVector() { release(elements); }

  // Makes room for at least n elements (at least eight); never shrinks.
  void reserve(uint32_t n) {
    if (n < kMinimumCapacity) {
      n = kMinimumCapacity;
    }
    if (elementCapacity >= n) {
      return;
    }
    T* grown = allocate(n);
    if (count > 0) {
      std::memcpy(static_cast<void*>(grown), static_cast<const void*>(elements), size_t(count) * sizeof(T));
    }
    release(elements);
    elements = grown;
    elementCapacity = n;
  }

  void pushBack(const T& value) {
    // The value is read before the array grows: it may be one of the array's own elements.
    const T copy = value;
    growForOne();
    elements[count++] = copy;
  }

  // Grows by one and answers the new last element, uninitialised.
  T& pushSlot() {
    growForOne();
    return elements[count++];
  }

  void appendRange(const T* first, uint32_t rangeCount) {
    if (rangeCount == 0) {
      return;
    }
    reserve(count + rangeCount);
    std::memcpy(static_cast<void*>(elements + count), static_cast<const void*>(first), size_t(rangeCount) * sizeof(T));
    count += rangeCount;
  }
  void appendRange(const AlignedVector& other) { appendRange(other.elements, other.count); }

  void resize(uint32_t n) {
    reserve(n);
    count = n;
  }
  void resize(uint32_t n, const T& value) {
    const T copy = value;
    reserve(n);
    while (count < n) {
      elements[count++] = copy;
    }
    count = n;
  }

  void popBack() { count--; }
  T& back() { return elements[count - 1]; }
  const T& back() const { return elements[count - 1]; }
  T* begin() { return elements; }
  T* end() { return elements + count; }
  const T* begin() const { return elements; }
  const T* end() const { return elements + count; }
  T* data() { return elements; }
  const T* data() const { return elements; }
  uint32_t size() const { return count; }
  uint32_t capacity() const { return elementCapacity; }
  bool empty() const { return count == 0; }
  void clear() { count = 0; }
  T& operator[](uint32_t i) { return elements[i]; }
  const T& operator[](uint32_t i) const { return elements[i]; }

  void swap(AlignedVector& other) {
    T* const otherElements = other.elements;
    const uint32_t otherCount = other.count, otherCapacity = other.elementCapacity;
    other.elements = elements;
    other.count = count;
    other.elementCapacity = elementCapacity;
    elements = otherElements;
    count = otherCount;
    elementCapacity = otherCapacity;
  }

 private:
  static constexpr uint32_t kMinimumCapacity = 8;

  void growForOne() {
    if (count == elementCapacity) {
      reserve(elementCapacity + elementCapacity / 2);
    }
  }

  // One block: room for the elements, for aligning them, and for the block's own address
  // in the eight bytes before the first element.
  static T* allocate(uint32_t n) {
    constexpr size_t kAlign = alignof(T);
    void* block = std::malloc(size_t(n) * sizeof(T) + kAlign - 1 + sizeof(void*));
    if (block == nullptr) {
      std::abort();  // the kit has no error path: an exhausted heap ends the program here, not in a later write
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(block) + sizeof(void*);
    const uintptr_t aligned = (start + kAlign - 1) / kAlign * kAlign;
    std::memcpy(reinterpret_cast<void*>(aligned - sizeof(void*)), &block, sizeof(void*));
    return reinterpret_cast<T*>(aligned);
  }
  static void release(T* first) {
    if (first == nullptr) {
      return;
    }
    void* block;
    std::memcpy(&block, reinterpret_cast<const char*>(first) - sizeof(void*), sizeof(void*));
    std::free(block);
  }

  T* elements = nullptr;
  uint32_t count = 0;
  uint32_t elementCapacity = 0;
};

}  // namespace Vyre
