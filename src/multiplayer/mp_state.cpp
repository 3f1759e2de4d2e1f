#include "multiplayer/mp_state.h"

#include "base/game_runtime.h"

namespace hearth {

MultiplayerState& Multiplayer() {
  return RuntimePart<MultiplayerState>();
}

void PumpMultiplayer() {
  MultiplayerState& s = Multiplayer();
  if (s.net) s.net->Pump();
}

void FetchMultiplayerMessages() {
  MultiplayerState& s = Multiplayer();
  if (!s.net) return;
  s.net->Pump();
  if (s.net->TakeMigrated()) s.pendingWrites.clear();  // the old host will not send them back
  std::deque<NetMessage>& inbox = s.net->inbox();
  const int32_t self = s.net->localId();
  while (!inbox.empty()) {
    NetMessage m = std::move(inbox.front());
    inbox.pop_front();
    if (m.player == 0) continue;  // nothing from the session itself reaches the game
    if (m.user == 1) {
      s.queue.Add(m);
      continue;
    }
    if (m.id < 0 || m.id > kMaxDataIndex) continue;
    auto pending = s.pendingWrites.find(m.id);
    if (pending != s.pendingWrites.end()) {
      // Our own write coming back, or an older one of another player that ours replaces.
      if (m.player == self && --pending->second == 0) s.pendingWrites.erase(pending);
      continue;
    }
    if (m.player == self) continue;
    if (s.data.size() <= static_cast<size_t>(m.id)) s.data.resize(static_cast<size_t>(m.id) + 1);
    s.data[static_cast<size_t>(m.id)] = std::move(m.value);
  }
}

void EndMultiplayer() {
  MultiplayerState& s = Multiplayer();
  s.net.reset();  // leaves the session
  s = MultiplayerState();
}

}  // namespace hearth
