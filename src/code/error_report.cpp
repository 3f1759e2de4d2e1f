/*
 * Sends every error the runner reports down one path. RecordCodeError turns a compile or execution
 * error into a message with its line and column, RunErrorHeading names the running event and
 * action, and ReportError shows, logs and stores the final text. The error state and the code
 * error text live in a runtime part, while the presenter and the hooks are process-wide statics.
 * Once a fatal error has been reported, the ending flag makes every later ReportError call return
 * at once.
 */
#include "code/error_report.h"

#include <cstdio>
#include <fstream>

#include "base/game_runtime.h"
#include "code/code.h"
#include "code/code_origins.h"
#include "code/event_context.h"
#include "platform/error_window.h"
#include "base/runner_state.h"

namespace hearth {

namespace {

// Empty until SetErrorPresenter installs one; ReportError uses DefaultPresenter while it is empty.
ErrorPresenter& Presenter() {
  static ErrorPresenter presenter;
  return presenter;
}

// A window that returns true means Ignore and false means Abort. Without a display the answer is
// always Ignore, so a non-fatal error stays non-fatal.
ErrorAnswer DefaultPresenter(std::string_view text, bool fatal) {
  if (HasDisplay()) return ShowErrorWindow(text, fatal) ? ErrorAnswer::Ignore : ErrorAnswer::Abort;
  // Without a display the text goes to standard error, line feeds for returns.
  std::string out;
  out.reserve(text.size() + 1);
  // A "\r\n" pair and a lone "\r" each become one "\n", so "a\r\nb\rc" prints as "a\nb\nc".
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  std::fprintf(stderr, "%s\n", out.c_str());
  return ErrorAnswer::Ignore;
}

}  // namespace

using detail::ErrorRuntimeState;

ErrorState& GetErrorState() { return RuntimePart<ErrorRuntimeState>().state; }

std::string& ErrorText() { return RuntimePart<ErrorRuntimeState>().errorText; }

ErrorHooks& GetErrorHooks() {
  static ErrorHooks hooks;
  return hooks;
}

void SetErrorPresenter(ErrorPresenter presenter) { Presenter() = std::move(presenter); }

void RecordCodeError(const CCode* code, int position, std::string_view message) {
  // Only the first error is kept until the flag is cleared again.
  if (CodeErrorFlag()) return;
  CodeErrorFlag() = true;
  const std::string_view text = code ? code->Text() : std::string_view();
  const int length = static_cast<int>(text.size());
  // The position is 1-based and clamped to 1..length. With no code or empty text it ends at 0, so
  // the loop below never indexes the text.
  int pos = position < 1 ? 1 : position;
  if (pos > length) pos = length;
  // Characters 1..pos are text[0..pos-1].
  int line = 1;
  int lastReturn = 0;  // 1-based position of the last carriage return up to pos, 0 if none
  for (int i = 1; i <= pos; ++i) {
    if (text[static_cast<size_t>(i - 1)] == '\r') {
      ++line;
      lastReturn = i;
    }
  }
  const int column = pos - lastReturn;
  size_t lineEnd = text.find('\r', static_cast<size_t>(lastReturn));
  if (lineEnd == std::string_view::npos) lineEnd = text.size();
  const std::string_view lineText = text.substr(static_cast<size_t>(lastReturn), lineEnd - static_cast<size_t>(lastReturn));
  std::string& out = ErrorText();
  // Kind 1, or no code, gives the located message with the offending line. Any other kind is an
  // expression, shown whole with only its column.
  if (!code || code->Kind() == 1) {
    out = "Error in code at line " + std::to_string(line) + ":\r   " + std::string(lineText) + "\r\rat position " +
          std::to_string(column) + ": " + std::string(message);
    // Played from a project folder: the file and line come first, where an author looks.
    if (const std::string origin = CodeOriginText(text, line); !origin.empty()) out = origin + "\r" + out;
  } else {
    out = "Error in expression:" + std::string(text) + "\r position " + std::to_string(column) + ": " +
          std::string(message);
  }
}

// Lines here end in "\r\n", while RecordCodeError uses "\r" alone. A name hook that is not
// installed gives a placeholder name.
std::string RunErrorHeading(bool fatal) {
  const EventContext& c = CurrentEventContext();
  const EventNameHooks& names = EventNames();
  std::string h = fatal ? "FATAL ERROR in\r\naction number " : "ERROR in\r\naction number ";
  // actionIndex is 0-based, so the first action shows as 1.
  h += std::to_string(c.actionIndex + 1);
  if (c.eventType == kTimeLineEventType) {
    // During a time line moment, eventNumber holds the time step and objectIndex the time line.
    h += "\r\nat time step " + std::to_string(c.eventNumber) + "\r\nof time line ";
    h += names.timeLineName ? names.timeLineName(c.objectIndex) : std::string("<undefined>");
  } else {
    h += "\r\nof ";
    h += names.eventName ? names.eventName(c.eventType, c.eventNumber) : std::string("<Unknown Event>");
    h += "\r\nfor object ";
    h += names.objectName ? names.objectName(c.objectIndex) : std::string("<undefined>");
  }
  h += ":\r\n\r\n";
  return h;
}

void ReportRunError(std::string_view message, bool fatal) {
  ReportError(RunErrorHeading(fatal) + std::string(message), fatal);
}

void ReportError(std::string_view text, bool fatal) {
  ErrorState& state = GetErrorState();
  if (state.ending) return;
  const GameSettingsRecord& settings = Runner().GameSettings;
  // AbortOnError makes every error fatal before it is shown.
  if (settings.AbortOnError) fatal = true;
  if (settings.DisplayErrors) {
    const ErrorAnswer answer = Presenter() ? Presenter()(text, fatal) : DefaultPresenter(text, fatal);
    // Any answer other than Ignore turns a non-fatal error into a fatal one.
    if (!fatal && answer != ErrorAnswer::Ignore) fatal = true;
  }
  if (GetErrorHooks().clearInput) GetErrorHooks().clearInput();
  if (settings.WriteErrors) {
    // The first write of a run truncates the log and later writes append. logWritten is set even
    // when opening fails.
    std::ofstream log("game_errors.log", state.logWritten ? std::ios::binary | std::ios::app
                                                          : std::ios::binary | std::ios::trunc);
    if (log) log << text << "\r\n\r\n\r\n";
    state.logWritten = true;
  }
  state.last = std::string(text);
  state.occurred = true;
  ++state.reportedCount;
  if (fatal) {
    // ending is set before endGame runs, so any error reported from inside that hook is dropped.
    state.ending = true;
    if (GetErrorHooks().endGame) GetErrorHooks().endGame();
  }
}

}  // namespace hearth
