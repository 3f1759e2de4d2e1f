// The file functions games call in loops: bytes and numbers from files, INI and
// registry reads, and names that need a case-insensitive search.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "code/function_registry.h"
#include "system/game_path.h"
#include "system/ini_file.h"
#include "system/registry_store.h"
#include "system/system_state.h"
#include "runner/assemble.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder that is the working directory while it lives.
struct Scratch {
  // dir is the scratch folder. previous is the working directory that the destructor restores.
  fs::path dir, previous;
  Scratch() {
    // The process id in the name keeps concurrent runs from sharing a folder. Data/Levels is where
    // BM_GamePath creates its files.
    dir = fs::temp_directory_path() / ("hearth_bench_" + std::to_string(getpid()));
    fs::create_directories(dir / "Data" / "Levels");
    previous = fs::current_path();
    // From here on, relative names in the benchmarks, such as bytes.bin, resolve inside the
    // scratch folder.
    fs::current_path(dir);
    hearth::AssembleRunner();
  }
  ~Scratch() {
    // Game files are closed before the old working directory is restored and the folder is
    // removed.
    hearth::CloseAllGameFiles();
    fs::current_path(previous);
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing from a
    // destructor.
    fs::remove_all(dir, ec);
  }
};

hearth::RValue Call(int index, std::initializer_list<hearth::RValue> args) {
  hearth::RValue argv[hearth::kMaxFunctionArguments];
  int argc = 0;
  // Copies the arguments into the fixed-size array that handlers take, counting them into argc.
  for (const auto& a : args) argv[argc++] = a;
  hearth::RValue result;
  hearth::RegisteredFunctions()[static_cast<size_t>(index)].handler(nullptr, nullptr, argc, argv, result);
  return result;
}

void BM_BinaryReadByte(benchmark::State& state) {
  Scratch scratch;
  // Writes 65536 bytes of 'x'. The temporary ofstream is closed at the end of this statement, so
  // the file is complete before file_bin_open sees it.
  std::ofstream("bytes.bin", std::ios::binary) << std::string(1 << 16, 'x');
  const int open = hearth::FindBuiltinFunction("file_bin_open");
  const int read = hearth::FindBuiltinFunction("file_bin_read_byte");
  const int seek = hearth::FindBuiltinFunction("file_bin_seek");
  const hearth::RValue handle = Call(open, {"bytes.bin", 0});
  int64_t n = 0;
  for (auto _ : state) {
    // Seeking back every 65536 iterations keeps reads within the file. Reads 1 to 65535 use 65535
    // bytes, and the seek comes before the 65536th read.
    if (++n % (1 << 16) == 0) Call(seek, {handle, 0});
    benchmark::DoNotOptimize(Call(read, {handle}).real);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BinaryReadByte);

void BM_TextReadReal(benchmark::State& state) {
  Scratch scratch;
  {
    std::ofstream out("numbers.txt", std::ios::binary);
    // Each line holds a leading space, the value i × 0.25 (for example 2.5 for i = 10) and CRLF.
    // The enclosing block closes the stream before the file is opened.
    for (int i = 0; i < 10000; ++i) out << ' ' << i * 0.25 << "\r\n";
  }
  const int open = hearth::FindBuiltinFunction("file_text_open_read");
  const int close = hearth::FindBuiltinFunction("file_text_close");
  const int read = hearth::FindBuiltinFunction("file_text_read_real");
  hearth::RValue handle = Call(open, {"numbers.txt"});
  int64_t n = 0;
  for (auto _ : state) {
    // Reopening every 10000 iterations restarts at the first number before the 10000 lines run
    // out.
    if (++n % 10000 == 0) {
      Call(close, {handle});
      handle = Call(open, {"numbers.txt"});
    }
    benchmark::DoNotOptimize(Call(read, {handle}).real);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextReadReal);

void BM_IniRead(benchmark::State& state) {
  Scratch scratch;
  {
    std::ofstream out("game.ini", std::ios::binary);
    for (int s = 0; s < 10; ++s) {
      out << "[section" << s << "]\r\n";
      for (int k = 0; k < 20; ++k) out << "key" << k << "=" << k << "\r\n";
    }
  }
  hearth::IniFile ini((scratch.dir / "game.ini").string());
  // SECTION9 and key19 are the last section and key written. The section is requested in upper
  // case, while the file has it in lower case.
  for (auto _ : state) benchmark::DoNotOptimize(ini.Read("SECTION9", "key19"));
}
BENCHMARK(BM_IniRead);

void BM_RegistryRead(benchmark::State& state) {
  Scratch scratch;
  hearth::RegistryStore store((scratch.dir / "registry").string());
  for (int i = 0; i < 50; ++i) {
    store.Write(hearth::RegistryHive::CurrentUser, "Software\\Vorlane\\1", "value" + std::to_string(i),
                {hearth::RegistryValue::Kind::Real, "", double(i)});
  }
  // VALUE25 is requested in upper case, while the value was written as value25.
  for (auto _ : state) benchmark::DoNotOptimize(store.Read(hearth::RegistryHive::CurrentUser, "Software\\Vorlane\\1", "VALUE25"));
}
BENCHMARK(BM_RegistryRead);

void BM_GamePath(benchmark::State& state) {
  Scratch scratch;
  for (int i = 0; i < 100; ++i) std::ofstream((scratch.dir / "Data" / "Levels" / ("Level" + std::to_string(i) + ".txt")).string());
  // Argument 1 requests the file with a different letter case in every part of the path; argument
  // 0 uses the case the file was created with. Both use backslash separators.
  const char* name = state.range(0) ? "data\\levels\\LEVEL50.TXT" : "Data\\Levels\\Level50.txt";
  for (auto _ : state) benchmark::DoNotOptimize(hearth::GamePath(name));
}
BENCHMARK(BM_GamePath)->Arg(0)->Arg(1)->ArgNames({"otherCase"});

}  // namespace

BENCHMARK_MAIN();
