#pragma once
// The one way to write a built-in function: a name and a C++ callable, side by side in
// the family's table. The argument count and the conversion of every argument come
// from the callable's parameter types; the result from its return type.
//
//   RegisterFunctions("math", {
//       Builtin("abs", [](double x) { return std::fabs(x); }),
//       Builtin("string_copy", [](std::string_view s, int32_t index, int32_t count) { ... }),
//       Builtin("max", [](Arguments values) -> RValue { ... }),   // any number: -1
//       Builtin<&InstanceCreate>("instance_create"),             // a named function
//   });
//
// Parameter types and what they read (conversions.h holds the rules):
//   double                  the real component
//   int32_t, int64_t        the real component rounded halves to even, saturated; NaN 0
//   bool                    the real component is at least 0.5
//   std::string_view        the string component (valid for the call)
//   const RString&          the string component, shared
//   const RValue&           the value as it is
//   Self, Other             the calling instance and the other one; no argument
//   Arguments               every remaining argument: the function takes any number
// A family with a rule of its own (a data-structure id that must name a structure, a
// resource that must exist) specializes Argument<T> beside its functions; a rule whose
// Read returns false has reported the error itself, and the body is not run (the
// result stays real 0). Arguments are read left to right and reading stops at the
// first refusal.
//
// Return types: void (the result stays real 0), double, integers, bool (1 or 0),
// std::string, RString, const char* (a string), RValue (either kind, for functions
// that give a real 0 in some cases and a string in others), const RValue& (a value
// that outlives the call, such as one of the arguments: copied once).
//
// Registration order is the order of the tables and of the families' calls: a
// function's index is its position, which compiled code depends on.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "code/conversions.h"
#include "code/function_registry.h"
#include "code/rvalue.h"

namespace hearth {

// What a handler was called with.
struct BuiltinCall {
  CInstance* self;
  CInstance* other;
  int argc;
  RValue* args;
};

// The calling instance and the other instance of the call.
struct Self {
  CInstance* instance;
};
struct Other {
  CInstance* instance;
};

// The arguments of a function that takes any number of them, from its position on.
class Arguments {
 public:
  Arguments(RValue* values, int count) : values_(values), count_(count) {}
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const RValue& operator[](int i) const { return values_[i]; }
  const RValue* begin() const { return values_; }
  const RValue* end() const { return values_ + count_; }

 private:
  RValue* values_;
  int count_;
};

// How a parameter of type T is read. kValues: how many argument values it takes (0 or
// 1; -1 for all that remain). Read fills Held from argument `index` and returns false
// to skip the body; Pass hands the held value to the body. Held values are made in
// place and stay there until the body returns, so a parameter may point into its own.
template <class T>
struct Argument;

template <>
struct Argument<double> {
  static constexpr int kValues = 1;
  using Held = double;
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    out = c.args[i].real;
    return true;
  }
  static double Pass(Held h) { return h; }
};

template <>
struct Argument<int32_t> {
  static constexpr int kValues = 1;
  using Held = int32_t;
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    out = RoundToInt32(c.args[i].real);
    return true;
  }
  static int32_t Pass(Held h) { return h; }
};

template <>
struct Argument<int64_t> {
  static constexpr int kValues = 1;
  using Held = int64_t;
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    out = RoundToInt64(c.args[i].real);
    return true;
  }
  static int64_t Pass(Held h) { return h; }
};

template <>
struct Argument<bool> {
  static constexpr int kValues = 1;
  using Held = bool;
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    out = IsTrue(c.args[i].real);
    return true;
  }
  static bool Pass(Held h) { return h; }
};

template <>
struct Argument<std::string_view> {
  static constexpr int kValues = 1;
  using Held = std::string_view;
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    out = c.args[i].string.view();
    return true;
  }
  static std::string_view Pass(Held h) { return h; }
};

template <>
struct Argument<const RString&> {
  static constexpr int kValues = 1;
  using Held = const RString*;
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    out = &c.args[i].string;
    return true;
  }
  static const RString& Pass(Held h) { return *h; }
};

template <>
struct Argument<const RValue&> {
  static constexpr int kValues = 1;
  using Held = const RValue*;
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    out = &c.args[i];
    return true;
  }
  static const RValue& Pass(Held h) { return *h; }
};

template <>
struct Argument<Self> {
  static constexpr int kValues = 0;
  using Held = Self;
  static bool Read(const BuiltinCall& c, int, Held& out) {
    out = Self{c.self};
    return true;
  }
  static Self Pass(Held h) { return h; }
};

template <>
struct Argument<Other> {
  static constexpr int kValues = 0;
  using Held = Other;
  static bool Read(const BuiltinCall& c, int, Held& out) {
    out = Other{c.other};
    return true;
  }
  static Other Pass(Held h) { return h; }
};

template <>
struct Argument<Arguments> {
  static constexpr int kValues = -1;
  struct Held {
    RValue* values = nullptr;
    int count = 0;
  };
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    out = {c.args + i, c.argc > i ? c.argc - i : 0};
    return true;
  }
  static Arguments Pass(Held h) { return {h.values, h.count}; }
};

// The result of a body, stored as the function's result.
inline void StoreResult(RValue& result, double v) { result.SetReal(v); }
inline void StoreResult(RValue& result, int32_t v) { result.SetReal(v); }
inline void StoreResult(RValue& result, int64_t v) { result.SetReal(static_cast<double>(v)); }
inline void StoreResult(RValue& result, bool v) { result.SetReal(v ? 1 : 0); }
inline void StoreResult(RValue& result, const std::string& v) { result.SetString(RString(v)); }
inline void StoreResult(RValue& result, RString v) { result.SetString(std::move(v)); }
inline void StoreResult(RValue& result, const char* v) { result.SetString(RString(v)); }
inline void StoreResult(RValue& result, const RValue& v) { result = v; }
inline void StoreResult(RValue& result, RValue&& v) { result = std::move(v); }

struct BuiltinDefinition {
  std::string name;
  BuiltinFunction handler;
  int argumentCount;  // -1: any number
};

namespace builtin_detail {

template <class T>
using Param = std::remove_cv_t<T>;

// Parameter and return types of a callable: a function pointer or a lambda.
template <class T>
struct Signature : Signature<decltype(&T::operator())> {};
template <class R, class... P>
struct Signature<R (*)(P...)> {
  using Result = R;
  using Params = std::tuple<P...>;
};
template <class C, class R, class... P>
struct Signature<R (C::*)(P...) const> {
  using Result = R;
  using Params = std::tuple<P...>;
};

template <class... P>
constexpr int CountArguments() {
  int count = 0;
  for (int n : {0, Argument<Param<P>>::kValues...}) {
    if (n < 0) return -1;
    count += n;
  }
  return count;
}

// Where each parameter starts reading: the sum of what the ones before it take.
template <class... P>
constexpr std::array<int, sizeof...(P)> Positions() {
  std::array<int, sizeof...(P)> at{};
  const int takes[] = {0, Argument<Param<P>>::kValues...};
  int next = 0;
  for (size_t i = 0; i < sizeof...(P); ++i) {
    at[i] = next;
    next += takes[i + 1] > 0 ? takes[i + 1] : 0;
  }
  return at;
}

template <class... P>
constexpr bool RestComesLast() {
  const int takes[] = {0, Argument<Param<P>>::kValues...};
  for (size_t i = 1; i + 1 < std::size(takes); ++i)
    if (takes[i] < 0) return false;
  return true;
}

template <class F, class R, class... P>
struct Invoker {
  static_assert(RestComesLast<P...>(), "Arguments takes every remaining argument: it must come last");
  static constexpr std::array<int, sizeof...(P)> kAt = Positions<P...>();

  static void Call(CInstance* self, CInstance* other, int argc, RValue* args, RValue& result) {
    const BuiltinCall call{self, other, argc, args};
    Run(call, result, std::index_sequence_for<P...>{});
  }

  template <size_t... I>
  static void Run(const BuiltinCall& call, RValue& result, std::index_sequence<I...>) {
    std::tuple<typename Argument<Param<P>>::Held...> held;
    if (!(Argument<Param<P>>::Read(call, kAt[I], std::get<I>(held)) && ...)) return;
    if constexpr (std::is_void_v<R>) {
      F::Invoke(Argument<Param<P>>::Pass(std::get<I>(held))...);
    } else {
      StoreResult(result, F::Invoke(Argument<Param<P>>::Pass(std::get<I>(held))...));
    }
  }
};

template <class F, class Sig, class Params = typename Sig::Params>
struct InvokerFor;
template <class F, class Sig, class... P>
struct InvokerFor<F, Sig, std::tuple<P...>> {
  using type = Invoker<F, typename Sig::Result, P...>;
  static constexpr int kArgumentCount = CountArguments<P...>();
};

template <class F, class Sig>
BuiltinDefinition Define(std::string name) {
  using For = InvokerFor<F, Sig>;
  return {std::move(name), &For::type::Call, For::kArgumentCount};
}

template <class Lambda>
struct LambdaBody {
  template <class... A>
  static decltype(auto) Invoke(A&&... a) {
    return Lambda{}(std::forward<A>(a)...);
  }
};

template <auto Fn>
struct FunctionBody {
  template <class... A>
  static decltype(auto) Invoke(A&&... a) {
    return Fn(std::forward<A>(a)...);
  }
};

}  // namespace builtin_detail

// A built-in whose body is a lambda without captures.
template <class Lambda>
BuiltinDefinition Builtin(std::string name, Lambda) {
  static_assert(std::is_empty_v<Lambda>, "a built-in's body captures nothing");
  return builtin_detail::Define<builtin_detail::LambdaBody<Lambda>, builtin_detail::Signature<Lambda>>(
      std::move(name));
}

// A built-in whose body is a named function.
template <auto Fn>
BuiltinDefinition Builtin(std::string name) {
  return builtin_detail::Define<builtin_detail::FunctionBody<Fn>, builtin_detail::Signature<decltype(Fn)>>(
      std::move(name));
}

// Registers a family's functions in table order.
void RegisterFunctions(std::string_view family, std::initializer_list<BuiltinDefinition> table);

}  // namespace hearth
