#pragma once
// A shared library opened by its soname when a feature first needs it, instead of being
// linked: libraries that only some games use (video, MIDI) would otherwise be loaded and
// relocated at every start. Its functions are looked up into pointers typed after the
// library's own declarations, e.g. `decltype(&::some_function)`, so that they cannot drift.

#include <string>
#include <type_traits>
#include <vector>

namespace hearth {

class SharedLibrary {
 public:
  // Opens the library at once, binding every symbol now. `global` lets libraries opened
  // later resolve their own symbols against this one.
  explicit SharedLibrary(const std::string& soname, bool global = false);
  // The library stays loaded: functions looked up in it may run until the process ends.
  ~SharedLibrary() = default;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Sets `function` to the symbol `name`, or to nullptr when the library did not open or
  // lacks it (which Problem() then tells).
  template <typename Function>
  void Find(Function*& function, const char* name) {
    static_assert(std::is_function_v<Function>, "look up functions only");
    function = reinterpret_cast<Function*>(Symbol(name));
  }

  // The address of the symbol `name`, or nullptr when the library did not open or lacks
  // it (which Problem() then tells), for slots that are not typed.
  void* Symbol(const char* name);

  // The library opened, whatever it lacks.
  bool Opened() const { return handle_ != nullptr; }
  // The library opened and had every symbol looked up so far.
  bool Complete() const { return handle_ != nullptr && missing_.empty(); }
  // Why it is not complete, for a message: the loader's reason it did not open, or the
  // symbols it lacks. Empty when complete.
  std::string Problem() const;

 private:
  std::string soname_;
  std::string openError_;
  void* handle_ = nullptr;
  std::vector<std::string> missing_;
};

}  // namespace hearth
