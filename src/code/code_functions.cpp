#include "code/code_functions.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "code/code.h"
#include "code/error_report.h"
#include "code/function_registry.h"
#include "code/interpreter.h"
#include "code/scripts.h"

namespace hearth {

namespace {

DebugTextSink& Sink() {
  static DebugTextSink sink = nullptr;
  return sink;
}

void ShowDebugMessage(CInstance*, CInstance*, int, RValue* args, RValue&) {
  const std::string_view text = args[0].string.view();
  if (Sink()) {
    Sink()(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Compiles the text as a program and runs it with the remaining arguments as the
// script arguments; the compile error heading names where the text came from.
void RunText(std::string text, const char* heading, CInstance* self, CInstance* other, int argc, RValue* args,
             RValue& result) {
  ArgumentFrame frame;
  for (int i = 0; i + 1 < argc && i < 16; ++i) frame.Values()[static_cast<size_t>(i)] = args[i + 1];
  CCode code(std::move(text), false);
  if (!code.Compile()) {
    ReportError(std::string(heading) + "\r" + ErrorText(), false);
  } else {
    ExecuteCodeReported(self, other, &code, result);
  }
}

void ExecuteString(CInstance* self, CInstance* other, int argc, RValue* args, RValue& result) {
  if (argc == 0) return;
  RunText(args[0].string.str(), "COMPILATION ERROR in string to be executed", self, other, argc, args, result);
}

void ExecuteFile(CInstance* self, CInstance* other, int argc, RValue* args, RValue& result) {
  if (argc == 0) return;
  std::string text;
  if (!ReadCodeFile(args[0].string.view(), text)) {
    ReportRunError("Trying to execute non-existing file.", false);
    return;
  }
  RunText(std::move(text), "COMPILATION ERROR in file to be executed", self, other, argc, args, result);
}

}  // namespace

bool ReadCodeFile(std::string_view path, std::string& text) {
  std::error_code ec;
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
  RegisterFunction("execute_string", &ExecuteString, -1);
  RegisterFunction("execute_file", &ExecuteFile, -1);
  RegisterFunction("show_debug_message", &ShowDebugMessage, 1);
}

}  // namespace hearth
