#pragma once
// The registry of this runner: a per-user store of named string and real values
// under keys such as "Software\Vorlane\42", one tree per root. It lives in one text
// file that a person can read ($XDG_CONFIG_HOME/hearth/registry, by default
// ~/.config/hearth/registry):
//
//   [CurrentUser\Software\Vorlane\42]
//   name=string:Alice
//   score=real:1500
//
// "%XX" escapes stand for "%", control characters and characters that would end a
// field. Key paths and value names compare without regard to case. Every change is
// written at once to a temporary file that then replaces the store, under a lock,
// after reading what other running games wrote meanwhile.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hearth {

enum class RegistryHive { CurrentUser, LocalMachine, ClassesRoot, Users };

struct RegistryValue {
  enum class Kind { String, Real } kind = Kind::String;
  std::string text;
  double real = 0;
};

class RegistryStore {
 public:
  explicit RegistryStore(std::string file);

  const std::string& file() const { return file_; }
  std::optional<RegistryValue> Read(RegistryHive root, std::string_view key, std::string_view name);
  // Creates the key when missing. False when the store could not be written.
  bool Write(RegistryHive root, std::string_view key, std::string_view name, const RegistryValue& value);

 private:
  struct Entry {
    std::string name;  // as first written
    RegistryValue value;
  };
  struct Key {
    std::string path;                    // root and key as first written
    std::map<std::string, Entry> values;  // by lower-case name
  };
  bool Refresh();  // reloads when the file changed; false when it is unchanged
  void Parse(std::string_view text);
  std::string Format() const;

  std::string file_;
  std::map<std::string, Key> keys_;  // by lower-case root and key path
  bool known_ = false;
  ino_t inode_ = 0;
  off_t size_ = 0;
  int64_t modifiedSeconds_ = 0;
  int64_t modifiedNanoseconds_ = 0;
};

// The store of the current user, where the game's values live.
RegistryStore& UserRegistry();

// "\Software\Vorlane\" followed by the game id: the game's own key.
std::string GameRegistryKey();

}  // namespace hearth
