#pragma once

// Typed calls into guest functions. Every call from guest code to a guest function
// takes the callee's own parameter types, so an argument travels where the callee
// reads it:
//
//   call::load_room(rdram, area, room, kLoadRoomNormally);                    // a declared function
//   guest::call_pointer<void(NpcRecord)>(rdram, npc.update_callback(), npc);  // an address held in guest memory
//
// The `call::` objects come from the guest symbol table, which the build generates
// from the declarations (GUEST_FUNCTION, GUEST_NATIVE, GUEST_SCRIPT_NATIVE and the
// pending rows of GUEST_PENDING): one header per owner, `calls/<owner>.h`, whose
// objects take their signature from the owner's prototype with decltype and their
// address from the declaration. They call through the lookup at that address, so a
// replacement or a hook there sees the call.
//
// An argument is accepted only when it reaches the parameter the way the parameter
// travels: a float only for a float, a double only for a double, an integer (or an
// enumeration) of at most 32 bits for a word, any integer for a 64-bit value, a record
// view for its own view type or a guest address (addr_t) for a view. Anything else
// (an integer where a float goes, a double for a float, a 64-bit value for a word, a
// view of another type) does not compile.

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "guest/section.h"
#include "recomp/guest_function.h"

namespace guest {

namespace abi {

template <class A>
using value_type_of = std::remove_cvref_t<decltype(value_of(std::declval<const A&>()))>;

template <class V>
constexpr bool is_word_number() {
  return sizeof(V) <= 4 && (std::is_integral_v<V> || std::is_enum_v<V>);
}

// Whether an argument of type A may be passed for a parameter of type P.
template <class A, class P>
constexpr bool passes_as() {
  using V = value_type_of<A>;
  if constexpr (std::is_same_v<P, float> || std::is_same_v<P, double>) {
    return std::is_same_v<V, P>;
  } else if constexpr (RecordView<P>) {
    return std::is_same_v<V, P> || std::is_same_v<V, addr_t>;
  } else if constexpr (std::is_same_v<P, VarArgs> || std::is_same_v<P, ZeroExtended> || std::is_same_v<P, FloatAt>) {
    return false;
  } else if constexpr (std::is_enum_v<P>) {
    return std::is_same_v<V, P>;
  } else if constexpr (sizeof(P) == 8) {
    return std::is_integral_v<V> || std::is_enum_v<V>;
  } else {
    return is_word_number<V>();
  }
}

// A variable argument travels as the words it is: a word, a 64-bit value or a double
// (a float is promoted by the caller, as the guest's compiler does).
template <class A>
constexpr bool passes_as_variable() {
  using V = value_type_of<A>;
  return is_word_number<V>() || RecordView<V> || std::is_same_v<V, double> || (std::is_integral_v<V> && sizeof(V) == 8);
}

template <class P, class A>
P convert(Rdram rdram, const A& argument) {
  using V = value_type_of<A>;
  if constexpr (RecordView<P> && !std::is_same_v<V, P>)
    return P(rdram, value_of(argument));
  else
    return static_cast<P>(value_of(argument));
}

template <class... P>
constexpr bool has_varargs() {
  if constexpr (sizeof...(P) == 0)
    return false;
  else
    return std::is_same_v<std::tuple_element_t<sizeof...(P) - 1, std::tuple<P...>>, VarArgs>;
}

template <class R, class... P>
struct CallShape {
  static constexpr bool kVariable = has_varargs<P...>();
  static constexpr size_t kFixed = kVariable ? sizeof...(P) - 1 : sizeof...(P);

  // The type the I-th argument travels as: the callee's parameter, or a variable argument's own.
  template <size_t I, class A>
  static constexpr auto travelling() {
    if constexpr (I < kFixed)
      return std::type_identity<std::tuple_element_t<I, std::tuple<P...>>>{};
    else
      return std::type_identity<value_type_of<A>>{};
  }

  template <size_t I, class A>
  static constexpr bool accepts_one() {
    if constexpr (I < kFixed)
      return passes_as<A, std::tuple_element_t<I, std::tuple<P...>>>();
    else
      return passes_as_variable<A>();
  }

  template <class... A>
  static constexpr bool accepts() {
    if constexpr (kVariable ? sizeof...(A) < kFixed : sizeof...(A) != kFixed)
      return false;
    else
      return []<size_t... I>(std::index_sequence<I...>) { return (accepts_one<I, A>() && ... && true); }
    (std::index_sequence_for<A...>{});
  }

  // Places the arguments as the callee's parameters (the variable ones as their own
  // values) and runs the function.
  template <class... A>
  static R run(Rdram rdram, recomp_func_t* function, const A&... args) {
    static_assert(accepts<A...>(),
                  "a guest call's arguments must travel as the callee's parameters: no integer for a float, "
                  "no float for an integer, no double for a float or back, no 64-bit value for a word, a view "
                  "only for its own view type (see guest/call.h)");
    return [&]<size_t... I>(std::index_sequence<I...>) {
      return call_values<R>(rdram, function, convert<typename decltype(travelling<I, A>())::type>(rdram, args)...);
    }
    (std::index_sequence_for<A...>{});
  }
};

template <class Signature>
struct CallShapeOf;
template <class R, class... P>
struct CallShapeOf<R(P...)> {
  using Shape = CallShape<R, P...>;
  using Result = R;
};
template <class R, class... P>
struct CallShapeOf<R (*)(Rdram, P...)> {
  using Shape = CallShape<R, P...>;
  using Result = R;
};

}  // namespace abi

// A guest function of the symbol table: its name, section and guest address, called
// with the parameter types of Function (a function-pointer type R (*)(Rdram, P...), as
// decltype gives it, or R(P...)).
template <class Function>
struct Callee {
  using Result = typename abi::CallShapeOf<Function>::Result;
  using Shape = typename abi::CallShapeOf<Function>::Shape;

  const char* name;
  size_t section;
  addr_t address;

  template <class... A>
  Result operator()(Rdram rdram, const A&... args) const {
    return Shape::run(rdram, get_function(static_cast<int32_t>(address)), args...);
  }
};

// Calls the function at an address held in guest memory (a callback, a native, a
// hook) through the lookup, as a function of the given signature R(P...).
template <class Signature, class... A>
typename abi::CallShapeOf<Signature>::Result call_pointer(Rdram rdram, addr_t target, const A&... args) {
  return abi::CallShapeOf<Signature>::Shape::run(rdram, get_function(static_cast<int32_t>(target)), args...);
}

// A call with fixed arguments as a plain step f(rdram), for tables of calls:
//
//   constexpr guest::Step kResets[] = {guest::step<call::entities_init, 1>, guest::step<call::models_init>};
using Step = void (*)(Rdram rdram);
template <const auto& Function, auto... Arguments>
void step(Rdram rdram) {
  Function(rdram, Arguments...);
}

}  // namespace guest

// A declaration of a callee whose body is not written yet: its row in the symbol table,
// after the prototype in the owner's header, so that callers are typed before the body
// exists. The build rejects a pending row once the function itself is declared.
//
//   void sound_start(guest::Rdram rdram, int32_t id);
//   GUEST_PENDING(guest::kSection2, <its guest address>, sound_start)
#define GUEST_PENDING(section, address, function)                                          \
  static_assert(sizeof(::guest::SectionNumber{section}) > 0 && (address) >= 0x80000000u && \
                    std::is_pointer_v<decltype(&function)>,                                \
                "a pending row names a section, a guest address and a declared function");
