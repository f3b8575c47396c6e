#pragma once

// Functions the game copies into many overlays. Each room or battle overlay that uses
// a shared function carries a copy of its own at its own guest address, and copies of
// one function differ only in a few values of their own (the addresses of their
// constants and data, of the same overlay's callee copies, an id, a button mask). Such
// a function is one *family*: one plain body, written once, that takes a const record
// of what differs per copy,
//
//   struct FlyingRoamCopy {
//     guest::addr_t fixed_level_climb_factor;   // a double in the overlay's data
//     guest::addr_t floor_climb_factor;
//   };
//   void flying_ai_roam_step(guest::Rdram rdram, const FlyingRoamCopy& copy, ScriptInstance script,
//                            guest::addr_t settings, guest::addr_t view);
//
// and one row per copy in the family's table of placements (section, guest address,
// values), kept as reviewed data under guest/common/data/copies/ and registered from a
// constexpr array:
//
//   #define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
//   constexpr guest::CopyRow<FlyingRoamCopy> kFlyingRoamCopies[] = {
//   #include "copies/flying_ai_roam_step.inc"
//   };
//   #undef COPY_ROW
//   GUEST_COPY_FAMILY(kFlyingRoamCopies, flying_ai_roam_step)
//
// Every copy is registered at its address in its own section, so it is found only
// while that section is resident. All copies share one host entry,
// `copy_entry<&body>`; the lookup entry of each carries a word of per-copy data, the
// address of its row's values, which get_function leaves for the called entry
// (recomp::overlays::take_lookup_data) and the entry hands the body as its record.
// There is no host function per copy, so a mod's replacement or hook of one copy is
// made in that copy's own section entry and never reaches the other copies.
//
// Hand-written code calls a copy through the lookup at the copy's address (its own
// record names the copies of its overlay that it calls), typed by the family's body:
//
//   guest::call_copy<&flying_ai_roam_step>(rdram, copy.roam_step, script, settings, view);
//
// The same data file states the game's counts of the family (N copies, N
// overlays, N copies at one address, ...), and `copy_counts_agree` holds the rows to
// every one of those counts at compile time (GUEST_COPY_COUNTS).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "guest/call.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/overlays.h"

namespace guest {

// One copy: its section's number, its guest address and its own values.
template <class Values>
struct CopyRow {
  size_t section;
  addr_t address;
  Values values;
};

// A family whose copies differ in nothing but their place.
struct NoCopyValues {};

// The place of a family's copies, read from its rows whatever its values
// (`#define COPY_ROW(section, address, ...) {section, address, {}},`), for code of one
// section that calls its own section's copy through the lookup.
using CopyPlace = CopyRow<NoCopyValues>;
// The address of the copy in `section`, or 0 where the family has none there.
constexpr addr_t copy_address_in(std::span<const CopyPlace> places, size_t section) {
  for (const CopyPlace& place : places)
    if (place.section == section)
      return place.address;
  return 0;
}

// One of the game's counts of a family's copies.
enum class CopyCountKind {
  kCopies,           // all copies
  kSections,         // the sections that hold one or more
  kAtAddress,        // the copies at guest address `first`
  kInSections,       // the copies in sections `first` to `last`
  kInSection,        // the copies in section `first`
  kSectionsHolding,  // the sections that hold `first` or more
};

struct CopyCount {
  CopyCountKind kind;
  uint32_t first;
  uint32_t last;
  size_t count;
  const char* statement;  // how the count is stated
};

// What the rows give for one count.
template <class Values>
constexpr size_t counted(std::span<const CopyRow<Values>> rows, const CopyCount& count) {
  size_t n = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const CopyRow<Values>& row = rows[i];
    switch (count.kind) {
      case CopyCountKind::kCopies:
        ++n;
        break;
      case CopyCountKind::kSections: {
        bool first_of_section = true;
        for (size_t j = 0; j < i; ++j)
          first_of_section = first_of_section && rows[j].section != row.section;
        n += first_of_section ? 1 : 0;
        break;
      }
      case CopyCountKind::kAtAddress:
        n += row.address == count.first ? 1 : 0;
        break;
      case CopyCountKind::kInSections:
        n += row.section >= count.first && row.section <= count.last ? 1 : 0;
        break;
      case CopyCountKind::kInSection:
        n += row.section == count.first ? 1 : 0;
        break;
      case CopyCountKind::kSectionsHolding: {
        bool first_of_section = true;
        size_t held = 0;
        for (size_t j = 0; j < rows.size(); ++j) {
          first_of_section = first_of_section && !(j < i && rows[j].section == row.section);
          held += rows[j].section == row.section ? 1 : 0;
        }
        n += first_of_section && held >= count.first ? 1 : 0;
        break;
      }
    }
  }
  return n;
}

// True when the rows meet every stated count and no copy is placed twice.
template <class Values>
constexpr bool copy_counts_agree(std::span<const CopyRow<Values>> rows, std::span<const CopyCount> counts) {
  for (const CopyCount& count : counts) {
    if (counted(rows, count) != count.count)
      return false;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (rows[i].section == rows[j].section && rows[i].address == rows[j].address)
        return false;
    }
  }
  return !rows.empty();
}

// The disagreements in words, one line each (for tools and tests).
template <class Values>
std::vector<std::string> copy_count_errors(const char* family, std::span<const CopyRow<Values>> rows,
                                           std::span<const CopyCount> counts) {
  std::vector<std::string> errors;
  if (rows.empty())
    errors.push_back(std::string(family) + ": no copies");
  for (const CopyCount& count : counts) {
    const size_t found = counted(rows, count);
    if (found != count.count) {
      errors.push_back(std::string(family) + ": \"" + count.statement + "\" counts " + std::to_string(count.count) +
                       ", the copies give " + std::to_string(found));
    }
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (rows[i].section == rows[j].section && rows[i].address == rows[j].address)
        errors.push_back(std::string(family) + ": two copies at one place in section " +
                         std::to_string(rows[i].section));
    }
  }
  return errors;
}

namespace abi {

template <class F>
struct CopySignature;
template <class R, class V, class... A>
struct CopySignature<R (*)(Rdram, const V&, A...)> {
  using Result = R;
  using Values = V;
  using Arguments = std::tuple<A...>;
  using Shape = CallShape<R, A...>;
};

template <auto Body, class V, class R, class... A>
void invoke_copy(Rdram rdram, recomp_context* ctx, const V& copy, std::tuple<A...>*) {
  static_assert(varargs_last<A...>(), "guest::VarArgs must be the last parameter");
  static constexpr auto slots = layout<A...>();
  [&]<size_t... I>(std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>)
      Body(rdram, copy, read_argument<A>(rdram, ctx, slots[I])...);
    else
      write_result<R>(ctx, Body(rdram, copy, read_argument<A>(rdram, ctx, slots[I])...));
  }
  (std::index_sequence_for<A...>{});
}

// A copy's entry reached without the lookup that names the copy: its values are not
// known, so nothing it could do would be right.
[[noreturn]] void copy_called_without_lookup(const char* family);

}  // namespace abi

// The one host entry f(rdram, ctx) of every copy of a family: the copy's values come
// with the lookup that found it.
template <auto Body>
void copy_entry(uint8_t* rdram, recomp_context* ctx) {
  using Sig = abi::CopySignature<decltype(Body)>;
  const uintptr_t word = recomp::overlays::take_lookup_data();
  if (word == 0)
    abi::copy_called_without_lookup(__PRETTY_FUNCTION__);
  ContextScope scope(ctx);
  abi::invoke_copy<Body, typename Sig::Values, typename Sig::Result>(
      rdram, ctx, *reinterpret_cast<const typename Sig::Values*>(word), static_cast<typename Sig::Arguments*>(nullptr));
}

// Calls the copy of Body's family at `address` through the lookup, with Body's
// parameters (the record aside) as the typed calls of guest/call.h take them.
template <auto Body, class... A>
typename abi::CopySignature<decltype(Body)>::Result call_copy(Rdram rdram, addr_t address, const A&... args) {
  return abi::CopySignature<decltype(Body)>::Shape::run(rdram, get_function(static_cast<int32_t>(address)), args...);
}

// Registers every row of a family in its section, with the family's entry and the
// address of the row's values as the entry's per-copy word. `size` is the bytes of
// guest code of each copy where it is known.
class CopyFamilyDeclaration {
 public:
  template <class Values, size_t N>
  CopyFamilyDeclaration(const char* name, const CopyRow<Values> (&rows)[N], recomp_func_t* entry,
                        uint32_t size = kSizeFromLayout) {
    for (const CopyRow<Values>& row : rows) {
      const FunctionDeclaration declaration{
          SectionNumber{row.section}, row.address, name, entry, size, reinterpret_cast<uintptr_t>(&row.values)};
      static_cast<void>(declaration);
    }
  }
};

}  // namespace guest

// A family's registration: its rows (a constexpr array of guest::CopyRow) and its body.
#define GUEST_COPY_FAMILY(rows, body, ...)                                               \
  static const ::guest::CopyFamilyDeclaration GUEST_CONCAT_(guest_copies_, __COUNTER__){ \
      #body, rows, &::guest::copy_entry<&body>, ##__VA_ARGS__};

// The build check of a family's counts: fails the compile when its rows disagree with a
// count of the game's copies (or place one copy twice).
#define GUEST_COPY_COUNTS(rows, counts)                                                                 \
  static_assert(::guest::copy_counts_agree(std::span<const std::remove_extent_t<decltype(rows)>>(rows), \
                                           std::span<const ::guest::CopyCount>(counts)),                \
                "the copies of " #rows " disagree with a count of " #counts " (guest::copy_count_errors names it)")
