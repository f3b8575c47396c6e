#pragma once

// The declaration of a guest function at its guest address in its section:
//
//   GUEST_FUNCTION(kMainSection, 0x8002921C, heap_free)
//   GUEST_NATIVE(kMainSection, 0x80061AB0, osCreateThread_recomp)
//
// Each declaration records one row (section, address, name, registered entry, size)
// when the program starts; the guest toolkit's section table (guest/section.h) assembles
// the rows of every declaration linked into the program with the game's sections. Guest
// code and the runtime's native services declare their functions alike, so the form
// lives here, below both.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "recomp/guest_function.h"
#include "recomp/overlays.h"

namespace guest {

// A section's number in the game's table: its place among the code sections, in
// cartridge order. The runtime registers the table in this order, so the number is also
// the section's registration number there (bind_section_rom, save states).
struct SectionNumber {
  size_t value;
};

// Function entries without a stated size get the distance to the next function in
// their section (or to the section's end; the last function of a section whose size
// is bound at start-up keeps this marker until then).
inline constexpr uint32_t kSizeFromLayout = kSizeToSectionEnd;

struct FunctionRow {
  size_t section;
  addr_t address;
  const char* name;
  recomp_func_t* function;
  uint32_t size;
  uintptr_t data = 0;  // a copy's own values (guest/copy.h); 0 for every other function
};

// Constructing one records its row.
class FunctionDeclaration {
 public:
  FunctionDeclaration(SectionNumber section, addr_t address, const char* name, recomp_func_t* function,
                      uint32_t size = kSizeFromLayout, uintptr_t data = 0);
};

// The rows of every declaration linked into the program, in the order they were made.
const std::vector<FunctionRow>& declared_functions();

}  // namespace guest

#define GUEST_CONCAT_INNER_(a, b) a##b
#define GUEST_CONCAT_(a, b) GUEST_CONCAT_INNER_(a, b)

// Guest code reaches a guest function only through its typed call (guest/call.h), which
// goes through the lookup: in guest code the function's host form is deprecated, so that
// naming it is an error at that line (the build's marked headers mark every prototype;
// the declaration below marks a function from its registration on). Code that must name
// the host form does so within GUEST_HOST_FORM: the declarations, and a call of a
// native's body that no address reaches (a service the game calls directly).
#define GUEST_HOST_FORM(...)                                                                     \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wdeprecated-declarations\"") \
      __VA_ARGS__ _Pragma("GCC diagnostic pop")

// In guest code (VELT_GUEST_CODE) a declaration marks its function from there on, which
// covers a function without a prototype of its own (a script native). clang takes no
// attribute after a definition; the build with g++ holds the rule.
#if defined(VELT_GUEST_CODE) && !defined(__clang__)
#define GUEST_MARK_HOST_FORM_(function) \
  GUEST_HOST_FORM([[deprecated(         \
      "a guest function is called through its typed call, call::" #function)]] decltype(function) function;)
#else
#define GUEST_MARK_HOST_FORM_(function)
#endif

#define GUEST_FUNCTION(section, address, function)                                                       \
  GUEST_HOST_FORM(static const ::guest::FunctionDeclaration GUEST_CONCAT_(guest_function_, __COUNTER__){ \
      section, address, #function, &::guest::entry<&function>};)                                         \
  GUEST_MARK_HOST_FORM_(function)

// A native service of the runtime at a guest SDK routine's address: a typed function
// like any guest function, with no guest code of its own (size 0).
#define GUEST_NATIVE(section, address, native)                                                           \
  GUEST_HOST_FORM(static const ::guest::FunctionDeclaration GUEST_CONCAT_(guest_function_, __COUNTER__){ \
      section, address, #native, &::guest::entry<&native>, 0};)

// One native body standing in for several guest routines, each at its own address: the
// row at each address is called as call::<call_name> (the name says which routine).
#define GUEST_NATIVE_AS(section, address, native, call_name) GUEST_NATIVE(section, address, native)
