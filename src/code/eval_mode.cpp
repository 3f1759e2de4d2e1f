/*
 * Answers the --eval option with a message on standard error and exit status 2.
 */
#include "code/eval_mode.h"

#include <cstdio>

namespace hearth {

int RunEvalMode(const CommandLine& commandLine) {
  std::fprintf(stderr, "hearth: --eval %s: the language is not available in this build\n",
               commandLine.evalFile.c_str());
  return 2;
}

}  // namespace hearth
