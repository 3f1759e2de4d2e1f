/*
 * Registers action_webpage, which hands the address to ExecuteShell unless secure mode is on. A
 * refusal and a shell failure are both reported as run errors.
 */
#include "system/function_action_webpage.h"

#include <string_view>

#include "base/runner_state.h"
#include "code/builtin.h"
#include "code/error_report.h"
#include "system/program_execution.h"

namespace hearth {

void RegisterActionWebpageFunction() {
  RegisterFunctions("action", {
      Builtin("action_webpage",
              [](std::string_view address) {
                if (Runner().SecureMode) {
                  ReportRunError("In secure mode you cannot open webpages.", false);
                  return;
                }
                if (!ExecuteShell(address, "")) ReportRunError("Failed to open the webpage.", false);
              }),
  });
}

}  // namespace hearth
