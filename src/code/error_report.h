#pragma once
// The one way in which errors are reported: compile and run-time errors get their
// heading here and are shown, logged and kept for "error_occurred"/"error_last".

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/game_runtime.h"

namespace hearth {

class CCode;

struct ErrorState {
  bool occurred = false;  // "error_occurred"
  std::string last;       // "error_last"
  bool logWritten = false;
  bool ending = false;  // a fatal error was reported: the game is ending because of it
  // Every error reported so far, whatever the game later sets "error_occurred" to:
  // what decides whether a run succeeded.
  int64_t reportedCount = 0;
};
ErrorState& GetErrorState();

namespace detail {
struct ErrorRuntimeState {
  ErrorState state;
  bool codeErrorFlag = false;
  std::string errorText;
};
}  // namespace detail

// The first error of a compilation or an execution, with its line and column. Every
// execution and script call clears the flag: it is inline.
[[gnu::always_inline]] inline bool& CodeErrorFlag() { return RuntimePart<detail::ErrorRuntimeState>().codeErrorFlag; }
std::string& ErrorText();
void RecordCodeError(const CCode* code, int position, std::string_view message);

// Puts the heading of the running event before the message, then ReportError.
void ReportRunError(std::string_view message, bool fatal);
// Shows, logs and keeps the text; a fatal error ends the game.
void ReportError(std::string_view text, bool fatal);
// The heading ReportRunError puts before a message.
std::string RunErrorHeading(bool fatal);

enum class ErrorAnswer { Abort, Ignore };
// How an error is shown: the error window when a display exists, standard error
// otherwise (answering Ignore). Tests and other front ends install their own.
using ErrorPresenter = std::function<ErrorAnswer(std::string_view text, bool fatal)>;
void SetErrorPresenter(ErrorPresenter presenter);

// What the rest of the runner does when an error is shown or ends the game.
struct ErrorHooks {
  void (*clearInput)() = nullptr;  // no key or button stays pressed because of the window
  void (*endGame)() = nullptr;     // room change request "end after an error"
};
ErrorHooks& GetErrorHooks();

}  // namespace hearth
