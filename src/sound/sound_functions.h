#pragma once
// The built-in functions of sounds: playback and effects ("sound"), the sound
// resources ("sound resources") and the CD and media commands ("cd").

namespace hearth {

void RegisterSoundFunctions();

}  // namespace hearth
