/*
 * Keeps each game's ten-rank table in the user's registry, one string value per rank under a key
 * built from the game id. Each entry is packed as a sixteen-byte score block plus the name,
 * shifted byte by byte by an offset that depends on position and game id, then written as letters.
 * LoadHighScores decodes ranks one by one, InsertScore shifts them in memory, and only changed
 * ranks are written back.
 */
#include "dialogs/high_scores.h"

#include "base/runner_state.h"
#include "dialogs/dialog_state.h"
#include "system/registry_store.h"

namespace hearth {

namespace {

constexpr size_t kScoreBytes = 16;

uint8_t Offset(size_t position, int32_t gameId) {
  const uint32_t id = static_cast<uint32_t>(gameId);
  return static_cast<uint8_t>(position * 37 + (id & 0xFF) * 11 + ((id >> 8) & 0xFF) * 7 + ((id >> 16) & 0xFF) * 5 +
                              (id >> 24) * 3 + 89);
}

std::string RankName(int rank) { return "Rank" + std::to_string(rank); }

}  // namespace

std::string EncodeScoreEntry(const HighScoreEntry& entry, int32_t gameId) {
  // Only the first four bytes carry the score, least significant first; the other twelve stay zero
  // and are skipped when decoding, and the name starts at byte 16.
  std::string bytes(kScoreBytes, '\0');
  const uint32_t score = static_cast<uint32_t>(entry.score);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((score >> (8 * i)) & 0xFF);
  bytes += entry.name;
  std::string text;
  text.reserve(bytes.size() * 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The sum wraps modulo 256 and each nibble becomes a letter from 'a' to 'p': a sum of 0x64 is
    // written "ge".
    const uint8_t b = static_cast<uint8_t>(static_cast<uint8_t>(bytes[i]) + Offset(i, gameId));
    text += static_cast<char>('a' + (b >> 4));
    text += static_cast<char>('a' + (b & 0xF));
  }
  return text;
}

bool DecodeScoreEntry(std::string_view text, int32_t gameId, HighScoreEntry& entry) {
  // A valid form has at least 32 letters, two per byte of the sixteen-byte score block.
  if (text.size() % 2 != 0 || text.size() < kScoreBytes * 2) return false;
  std::string bytes;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = text[i] - 'a', lo = text[i + 1] - 'a';
    if (hi < 0 || hi > 15 || lo < 0 || lo > 15) return false;
    bytes += static_cast<char>(static_cast<uint8_t>((hi << 4 | lo) - Offset(i / 2, gameId)));
  }
  uint32_t score = 0;
  for (int i = 0; i < 4; ++i) score |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  entry.score = static_cast<int32_t>(score);
  entry.name = bytes.substr(kScoreBytes);
  return true;
}

std::string HighScoreKey(int32_t gameId) { return "\\Software\\Vorlane\\Scores\\" + std::to_string(gameId); }

HighScoreTable LoadHighScores() {
  const int32_t id = Runner().GameId;
  const std::string key = HighScoreKey(id);
  HighScoreTable table;
  for (int r = 1; r <= kHighScoreRanks; ++r) {
    HighScoreEntry& entry = table[r - 1];
    const auto value = UserRegistry().Read(RegistryHive::CurrentUser, key, RankName(r));
    // Each rank falls back on its own, so one bad value does not reset the others.
    if (!value || value->kind != RegistryValue::Kind::String || !DecodeScoreEntry(value->text, id, entry)) {
      entry = HighScoreEntry{Dialogs().HighScore.nobodyText, 0};
    }
  }
  return table;
}

void StoreHighScore(int rank, const HighScoreEntry& entry) {
  if (rank < 1 || rank > kHighScoreRanks) return;
  const int32_t id = Runner().GameId;
  // A store that cannot be written leaves the table as it was: scores are not errors.
  UserRegistry().Write(RegistryHive::CurrentUser, HighScoreKey(id), RankName(rank),
                       RegistryValue{RegistryValue::Kind::String, EncodeScoreEntry(entry, id), 0});
}

int RankEarnedBy(const HighScoreTable& table, int32_t score) {
  // Strictly less means ties do not displace: with scores 500, 400, 300, a score of 400 earns rank
  // 3.
  for (int r = 0; r < kHighScoreRanks; ++r)
    if (table[r].score < score) return r + 1;
  return 0;
}

int InsertScore(HighScoreTable& table, std::string_view name, int32_t score) {
  const int rank = RankEarnedBy(table, score);
  if (rank == 0) return 0;
  // Moving from the bottom up copies each rank before it is overwritten; the old rank 10 is
  // dropped.
  for (int r = kHighScoreRanks - 1; r >= rank; --r) table[r] = table[r - 1];
  table[rank - 1] = HighScoreEntry{std::string(name), score};
  return rank;
}

int InsertStoredScore(std::string_view name, int32_t score) {
  HighScoreTable table = LoadHighScores();
  const int rank = InsertScore(table, name, score);
  for (int r = rank; rank > 0 && r <= kHighScoreRanks; ++r) StoreHighScore(r, table[r - 1]);
  return rank;
}

}  // namespace hearth
