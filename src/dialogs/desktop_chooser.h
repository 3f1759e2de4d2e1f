#pragma once
// File and folder choosers of the desktop (zenity or kdialog, when one is installed).

#include <optional>
#include <string>
#include <string_view>

namespace hearth {

enum class ChooserKind { Open, Save, Directory };

// The chosen path, "" when cancelled; nothing when no chooser program exists.
// `filter` is the game's "description|patterns|..." text, patterns split by ";".
std::optional<std::string> RunDesktopChooser(ChooserKind kind, std::string_view title, std::string_view filter,
                                             std::string_view initial);

}  // namespace hearth
