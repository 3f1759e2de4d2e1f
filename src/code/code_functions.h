#pragma once
// The language's own built-in functions: running code given at run time and the
// debug message.

#include <string>
#include <string_view>

namespace hearth {

void RegisterCodeFunctions();

// Reads a code file as "execute_file" does: its lines joined with a carriage return
// after each. False when the file cannot be opened.
bool ReadCodeFile(std::string_view path, std::string& text);

// Where "show_debug_message" texts go; without a sink (headless and eval runs) they
// are written to standard output, one per line.
using DebugTextSink = void (*)(std::string_view text);
void SetDebugTextSink(DebugTextSink sink);
DebugTextSink GetDebugTextSink();

}  // namespace hearth
