/*
 * Wraps dlopen and dlsym. The constructor opens the library at once, Symbol records each name it
 * cannot find, and Problem turns the open error or the missing names into a single message.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace hearth {

SharedLibrary::SharedLibrary(const std::string& soname, bool global) : soname_(soname) {
  handle_ = dlopen(soname.c_str(), RTLD_NOW | (global ? RTLD_GLOBAL : RTLD_LOCAL));
  if (!handle_) {
    const char* reason = dlerror();
    openError_ = reason ? reason : soname + " cannot be opened";
  }
}

void* SharedLibrary::Symbol(const char* name) {
  if (!handle_) return nullptr;
  void* const symbol = dlsym(handle_, name);
  if (!symbol) missing_.emplace_back(name);
  return symbol;
}

std::string SharedLibrary::Problem() const {
  if (!handle_) return openError_;
  if (missing_.empty()) return "";
  std::string text = soname_ + " lacks";
  // For example, two missing names a and b give "libx.so.1 lacks a, b".
  for (size_t i = 0; i < missing_.size(); ++i) text += (i == 0 ? " " : ", ") + missing_[i];
  return text;
}

}  // namespace hearth
