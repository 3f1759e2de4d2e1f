#pragma once
// RValue: the value of the scripting language, a real or an 8-bit string, told apart
// by its kind. Strings are immutable and reference counted, so copying a value never
// copies text and a real-valued value never touches the heap.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace hearth {

// Immutable, reference-counted 8-bit text. Single-threaded: the counts are plain ints.
class RString {
 public:
  RString() = default;
  RString(std::string_view text) { Assign(text); }  // NOLINT: implicit by design
  RString(const char* text) : RString(std::string_view(text)) {}
  RString(const std::string& text) : RString(std::string_view(text)) {}
  RString(const RString& o) : rep_(o.rep_) { Retain(); }
  RString(RString&& o) noexcept : rep_(std::exchange(o.rep_, nullptr)) {}
  RString& operator=(const RString& o) {
    if (rep_ != o.rep_) {
      Rep* old = rep_;
      rep_ = o.rep_;
      Retain();
      Release(old);
    }
    return *this;
  }
  RString& operator=(RString&& o) noexcept {
    std::swap(rep_, o.rep_);
    return *this;
  }
  ~RString() { Release(rep_); }

  size_t size() const { return rep_ ? rep_->size : 0; }
  // Text is only ever held when there is some: an empty string has no storage.
  bool empty() const { return rep_ == nullptr; }
  const char* data() const { return rep_ ? rep_->chars : ""; }
  std::string_view view() const { return {data(), size()}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT
  char operator[](size_t i) const { return rep_->chars[i]; }

  // Appends in place when this is the only reference and there is room; otherwise
  // makes a new text with room to grow, so that building a string piece by piece in
  // one variable costs linear time.
  void Append(std::string_view more);

  friend bool operator==(const RString& a, const RString& b) { return a.rep_ == b.rep_ || a.view() == b.view(); }
  friend bool operator==(const RString& a, std::string_view b) { return a.view() == b; }

 private:
  struct Rep {
    int refs;
    size_t size;
    size_t capacity;
    char chars[1];
  };
  static Rep* Allocate(size_t capacity) {
    Rep* rep = static_cast<Rep*>(::operator new(offsetof(Rep, chars) + capacity + 1));
    rep->refs = 1;
    rep->capacity = capacity;
    return rep;
  }
  void Assign(std::string_view text);
  void Retain() {
    if (rep_) ++rep_->refs;
  }
  static void Release(Rep* rep) {
    if (rep && --rep->refs == 0) ::operator delete(rep);
  }
  Rep* rep_ = nullptr;
};

inline void RString::Assign(std::string_view text) {
  if (text.empty()) return;
  rep_ = Allocate(text.size());
  rep_->size = text.size();
  std::memcpy(rep_->chars, text.data(), text.size());
  rep_->chars[text.size()] = 0;
}

inline void RString::Append(std::string_view more) {
  if (more.empty()) return;
  const size_t old = size();
  if (rep_ && rep_->refs == 1 && rep_->capacity - old >= more.size()) {
    std::memcpy(rep_->chars + old, more.data(), more.size());
    rep_->size = old + more.size();
    rep_->chars[rep_->size] = 0;
    return;
  }
  const size_t needed = old + more.size();
  Rep* grown = Allocate(old == 0 ? needed : (needed > old * 2 ? needed : old * 2));
  if (old) std::memcpy(grown->chars, rep_->chars, old);
  std::memcpy(grown->chars + old, more.data(), more.size());
  grown->size = needed;
  grown->chars[needed] = 0;
  Release(rep_);
  rep_ = grown;
}

enum class ValueKind : int32_t { Real = 0, String = 1 };

// A fresh value is the real 0 with an empty string. Both components always exist;
// only the one the kind selects means anything.
struct RValue {
  ValueKind kind = ValueKind::Real;
  double real = 0.0;
  RString string;

  RValue() = default;
  RValue(double r) : real(r) {}  // NOLINT: implicit by design
  RValue(int r) : real(r) {}     // NOLINT
  RValue(RString s) : kind(ValueKind::String), string(std::move(s)) {}  // NOLINT
  RValue(std::string_view s) : kind(ValueKind::String), string(s) {}   // NOLINT
  RValue(const char* s) : kind(ValueKind::String), string(s) {}        // NOLINT
  RValue(const std::string& s) : kind(ValueKind::String), string(s) {}  // NOLINT

  bool IsReal() const { return kind == ValueKind::Real; }
  bool IsString() const { return kind == ValueKind::String; }
  void SetReal(double r) {
    kind = ValueKind::Real;
    real = r;
  }
  void SetString(RString s) {
    kind = ValueKind::String;
    string = std::move(s);
  }
};

}  // namespace hearth
