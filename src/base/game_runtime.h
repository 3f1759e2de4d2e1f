#pragma once
// The state of one running game, owned in one place.
//
// Why: every subsystem keeps state for the game it runs (the global variables, the
// rooms entered, the data structures, the drawing colour...). Kept in statics of its
// own, each piece had to be reset by hand from lists in restart, in the tests and at
// the end, and those lists drifted. Here a game's state lives in one GameRuntime,
// reached through one current pointer: a new game (or a test) makes a fresh runtime
// and every part starts afresh; dropping it destroys every part.
//
// The layers below cannot name the types of the layers above, so the runtime holds
// parts it does not know: one slot per part type, created on first use and destroyed
// with the runtime in reverse order of creation (a part created while another part is
// built, because that one uses it, outlives it, as function-local statics did).
//
// Adding a part: declare the state struct in the subsystem's own .cpp (or header when
// others read its fields) and let the accessor return it:
//
//   struct DialogState { ... };
//   DialogState& Dialogs() { return RuntimePart<DialogState>(); }
//
// The struct must be default-constructible; its default values are the state of a
// fresh game. A part that a game start begins afresh (restart included) says so with
//   static constexpr bool kRenewedAtGameStart = true;
// and is dropped by RenewGameStartParts(); every other part lives for the whole run of
// the game, as restart keeps it. Tables that never change after start-up (registered
// functions and variables, constants, hooks) and the platform (window, device, audio)
// stay process-wide and are not parts.
//
// Lookup is a per-type index into a vector: accessors called for every instance in
// every step cost a load and a compare.

#include <cstddef>
#include <vector>

namespace hearth {

class GameRuntime {
 public:
  GameRuntime() = default;
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;
  ~GameRuntime();

  // Always inline: accessors called for every instance and every code execution cost a
  // few loads and a compare, not a call.
  template <class Part>
  [[gnu::always_inline]] Part& Get() {
    const size_t index = IndexOf<Part>();
    if (index < slots_.size() && slots_[index]) [[likely]] return *static_cast<Part*>(slots_[index]);
    return Create<Part>(index);
  }
  // Whether the part has been created in this runtime.
  template <class Part>
  bool Has() const {
    const size_t index = IndexOf<Part>();
    return index < slots_.size() && slots_[index];
  }
  // Drops the parts marked kRenewedAtGameStart, the latest first; the next use makes
  // them fresh.
  void RenewGameStartParts();
  size_t PartCount() const { return created_.size(); }

  template <class Part>
  static size_t IndexOf() {
    static const size_t index = NextIndex();
    return index;
  }

 private:
  struct Created {
    size_t index;
    void (*destroy)(void*);
    bool renewedAtGameStart;
  };

  template <class Part>
  static constexpr bool RenewedAtGameStart() {
    if constexpr (requires { Part::kRenewedAtGameStart; }) {
      return Part::kRenewedAtGameStart;
    } else {
      return false;
    }
  }

  template <class Part>
  [[gnu::noinline]] Part& Create(size_t index) {
    // Built before it is recorded: parts its constructor uses are recorded first and so
    // are destroyed after it.
    Part* part = new Part();
    Adopt(index, part, [](void* p) { delete static_cast<Part*>(p); }, RenewedAtGameStart<Part>());
    return *part;
  }
  void Adopt(size_t index, void* part, void (*destroy)(void*), bool renewedAtGameStart);
  void DestroyLast();
  static size_t NextIndex();

  std::vector<void*> slots_;      // by part index; nullptr where not created
  std::vector<Created> created_;  // in order of creation
};

namespace runtime_detail {
extern GameRuntime* current;
GameRuntime& StartFirst();
}  // namespace runtime_detail

// The runtime of the game being run (made on first use).
inline GameRuntime& CurrentGameRuntime() {
  GameRuntime* runtime = runtime_detail::current;
  return runtime ? *runtime : runtime_detail::StartFirst();
}

template <class Part>
[[gnu::always_inline]] inline Part& RuntimePart() {
  return CurrentGameRuntime().Get<Part>();
}

// Drops the current runtime (its parts destroyed, the latest first, while it is still
// current) and makes a fresh one current: a new game, or a test that starts clean.
void NewGameRuntime();
// Drops the current runtime without making another (the orderly end of the program,
// while the subsystems its parts reach still exist); the next use makes a fresh one.
void EndGameRuntime();
// The game start's parts afresh in the current runtime.
void RenewGameStartParts();

}  // namespace hearth
