#pragma once
// The action functions of score, lives and health, particles, CD audio and drawing,
// and the rows that stay for old games and do nothing: all in the family "action".
// Each group registers its own table.

namespace hearth {

void RegisterActionScoreFunctions();
void RegisterActionParticleFunctions();
void RegisterActionCdFunctions();
void RegisterActionDrawFunctions();
void RegisterActionInertFunctions();

}  // namespace hearth
