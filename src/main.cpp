#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "code/code_origins.h"
#include "project.h"
#include "project_json.h"
#include "runner/startup.h"

namespace {

bool PackInMemory(const std::string& dir, std::vector<uint8_t>& game, std::string& error) {
  try {
    // The runner compiles every piece of code itself while preparing the game.
    hearth::pack::PackOptions options;
    options.checkCode = false;
    game = hearth::WriteGameFile(hearth::pack::ReadProject(dir, options)).Bytes();
    // Errors while the game runs name the project's file and line.
    hearth::ClearCodeOrigins();
    for (const hearth::pack::CodeSource& source : hearth::pack::CollectedCode()) {
      hearth::AddCodeOrigin(source.storedText,
                            {source.file.lexically_relative(dir).generic_string(), source.where});
    }
    return true;
  } catch (const hearth::pack::ProjectError& e) {
    error = e.what();
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  hearth::SetProjectPacker(&PackInMemory);
  // The executable's own path decides whether it carries its game.
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv[0]);
  return hearth::RunProgram(path, std::vector<std::string>(argv + 1, argv + argc));
}
