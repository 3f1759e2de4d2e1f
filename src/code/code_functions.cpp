/*
 * Registers execute_string, execute_file and show_debug_message in the "code" group. Both execute
 * functions build a fresh program CCode from their text and compile it. They run it for the
 * calling self and other, with the remaining call arguments as script arguments, and report a
 * compile failure under a heading naming the text's source. Debug messages go to a process-wide
 * sink when one is set, otherwise to standard output. ReadCodeFile turns every line ending into a
 * carriage return before the text is compiled.
 */
#include "code/code_functions.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "code/builtin.h"
#include "code/code.h"
#include "code/error_report.h"
#include "code/interpreter.h"
#include "code/scripts.h"

namespace hearth {

namespace {

DebugTextSink& Sink() {
  // One sink for the whole process; it stays null until SetDebugTextSink sets one.
  static DebugTextSink sink = nullptr;
  return sink;
}

void ShowDebugMessage(std::string_view text) {
  if (Sink()) {
    Sink()(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Compiles the text as a program and runs it with the arguments after the first as
// the script arguments; the compile error heading names where the text came from.
RValue RunText(std::string text, const char* heading, Self self, Other other, Arguments args) {
  ArgumentFrame frame;
  // args[0] is the code text, so args[1] becomes script argument 0. At most 16 are copied: a call
  // with 20 arguments passes args[1] to args[16].
  for (int i = 0; i + 1 < args.size() && i < 16; ++i) frame.Values()[static_cast<size_t>(i)] = args[i + 1];
  CCode code(std::move(text), false);
  RValue result;
  if (!code.Compile()) {
    // The heading and the compiler's error text are joined by a carriage return.
    ReportError(std::string(heading) + "\r" + ErrorText(), false);
  } else {
    ExecuteCodeReported(self.instance, other.instance, &code, result);
  }
  return result;
}

RValue ExecuteString(Self self, Other other, Arguments args) {
  // Without arguments there is no text: a default value is returned and nothing is compiled.
  if (args.empty()) return {};
  return RunText(args[0].string.str(), "COMPILATION ERROR in string to be executed", self, other, args);
}

RValue ExecuteFile(Self self, Other other, Arguments args) {
  if (args.empty()) return {};
  std::string text;
  // A missing file is reported as a run error and a default value is returned without compiling.
  if (!ReadCodeFile(args[0].string.view(), text)) {
    ReportRunError("Trying to execute non-existing file.", false);
    return {};
  }
  return RunText(std::move(text), "COMPILATION ERROR in file to be executed", self, other, args);
}

}  // namespace

bool ReadCodeFile(std::string_view path, std::string& text) {
  std::error_code ec;
  // The error_code overload turns failures into false rather than exceptions, and directories are
  // rejected too.
  if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec)) return false;
  std::ifstream in{std::string(path), std::ios::binary};
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string raw = buffer.str();
  // Lines end at a carriage return, a line feed or both; each is joined with a return.
  text.clear();
  text.reserve(raw.size() + 1);
  size_t i = 0;
  while (i < raw.size()) {
    // "a\r\nb\nc" gives "a\rb\rc\r": a return followed by a feed is one break, a final break adds
    // no empty line, and an empty file gives empty text.
    const size_t end = raw.find_first_of("\r\n", i);
    if (end == std::string::npos) {
      text.append(raw, i, std::string::npos);
      text += '\r';
      break;
    }
    text.append(raw, i, end - i);
    text += '\r';
    i = end + 1;
    if (raw[end] == '\r' && i < raw.size() && raw[i] == '\n') ++i;
  }
  return true;
}

void SetDebugTextSink(DebugTextSink sink) { Sink() = sink; }
DebugTextSink GetDebugTextSink() { return Sink(); }

void RegisterCodeFunctions() {
  RegisterFunctions("code", {
      Builtin<&ExecuteString>("execute_string"),
      Builtin<&ExecuteFile>("execute_file"),
      Builtin<&ShowDebugMessage>("show_debug_message"),
  });
}

}  // namespace hearth
