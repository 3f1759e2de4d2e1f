#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "runner/startup.h"

int main(int argc, char** argv) {
  // The executable's own path decides whether it carries its game.
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv[0]);
  return hearth::RunProgram(path, std::vector<std::string>(argv + 1, argv + argc));
}
