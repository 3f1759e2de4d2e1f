#include "dialogs/dialog_state.h"

namespace hearth {

DialogState& Dialogs() {
  static DialogState state;
  return state;
}

void ResetDialogState() { Dialogs() = DialogState{}; }

}  // namespace hearth
