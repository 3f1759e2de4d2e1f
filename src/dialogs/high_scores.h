#pragma once
// The table of the ten best scores of a game, kept in the user's registry under the
// game's own scores key, one value per rank ("Rank1" ... "Rank10").

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hearth {

inline constexpr int kHighScoreRanks = 10;

struct HighScoreEntry {
  std::string name;
  int32_t score = 0;
};
using HighScoreTable = std::array<HighScoreEntry, kHighScoreRanks>;  // [0] is rank 1

// The stored form of one entry: the score's 16 base-256 digits (least significant
// first) and the name's bytes, each offset by an amount that depends on its position
// and the game id, written as two letters "a" to "p" per byte.
std::string EncodeScoreEntry(const HighScoreEntry& entry, int32_t gameId);
// False for text that is not such a form (odd length, other letters, too short).
bool DecodeScoreEntry(std::string_view text, int32_t gameId, HighScoreEntry& entry);

// "\Software\Vorlane\Scores\" followed by the game id.
std::string HighScoreKey(int32_t gameId);

// The stored table of the running game; missing or unreadable ranks read as the
// nobody text with score 0.
HighScoreTable LoadHighScores();
void StoreHighScore(int rank, const HighScoreEntry& entry);  // rank 1 ... 10

// The first rank (1 ... 10) whose score is strictly less, or 0 when the score earns none.
int RankEarnedBy(const HighScoreTable& table, int32_t score);
// Moves the ranks below down and writes the entry at its rank; returns the rank or 0.
int InsertScore(HighScoreTable& table, std::string_view name, int32_t score);
// InsertScore on the stored table, storing the ranks that changed.
int InsertStoredScore(std::string_view name, int32_t score);

}  // namespace hearth
