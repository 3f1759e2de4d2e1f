#pragma once
// The records of a saved game: one instance with everything that makes it continue where
// it was, and one run-time room with its layers, views, instances and tiles. Readers build
// new objects and never touch the running game; a record that is cut short or holds
// values no writer produces raises SaveFileDamaged.

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "base/stream.h"

namespace hearth {

class CInstance;
class CVariableList;
struct CRoom;

inline constexpr int32_t kSaveVersion = 540;

class SaveFileDamaged : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void WriteInstanceState(CStream& s, const CInstance& instance);
// The instance as stored: its box is taken from the record, not recomputed.
std::unique_ptr<CInstance> ReadInstanceState(CStream& s);

void WriteRoomState(CStream& s, const CRoom& room);
// The room with its instances in their lists and its per-object lists built.
std::unique_ptr<CRoom> ReadRoomState(CStream& s);

// Checked reads shared by the records: a count that cannot be negative, and a boolean
// that must be stored as 0 or 1.
int32_t ReadCount(CStream& s);
bool ReadStrictBoolean(CStream& s);
// A variable list in its stream form; another version than the list's own is damage.
void ReadCheckedVariables(CStream& s, CVariableList& list);

}  // namespace hearth
