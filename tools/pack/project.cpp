/*
 * Converts between a project folder and a game file's contents. ReadProject reads the game.json
 * manifest through Fields and builds a name table for every resource kind first. It then packs
 * each section with the per-kind readers, which resolve references through those tables. Unless
 * turned off, it finally loads and compiles the result with the runner's own code.
 * WriteProjectFromLoadedGame goes the other way: it starts from the runner's tables as they stand
 * after a game was loaded, writes the same name lists and per-resource files, and writes the
 * manifest last. ReadPng and WritePng convert between stb_image's RGBA bytes and the packed pixels
 * of RawBitmap.
 */
#include "project.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "actions_json.h"
#include "extensions_json.h"
#include "project_json.h"
#include "code/builtin_variables.h"
#include "code/code.h"
#include "code/constants.h"
#include "code/error_report.h"
#include "code/function_registry.h"
#include "code/scripts.h"
#include "extensions/extension_packages.h"
#include "runner/game_loader.h"
#include "runner/included_files.h"
#include "base/messages.h"
#include "resources/background.h"
#include "sound/sound.h"
#include "sounds_json.h"
#include "resources/font.h"
#include "resources/path.h"
#include "resources/sprite_list.h"
#include "resources_json.h"
#include "base/runner_state.h"
#include "base/sections.h"
#include "settings_json.h"
#include "world_json.h"
#include "runner/assemble.h"

namespace hearth::pack {

namespace {

constexpr const char* kManifest = "game.json";
constexpr const char* kFormat = "hearth-project 1";

// Reads a manifest list of resource names into a table whose positions are the resource indices;
// an absent or null list gives an empty table. Each entry must be null or a non-empty string that
// can serve as a file name and is not already in the list, otherwise the manifest fails with a
// message naming the key.
NameTable ReadNameList(const Fields& f, const char* key) {
  NameTable table;
  if (!f.Has(key)) return table;
  const Json& list = f.At(key);
  if (!list.is_array()) f.Fail(std::string("\"") + key + "\" must be a list of names");
  for (const Json& entry : list) {
    if (entry.is_null()) {
      table.names.emplace_back();  // an empty slot keeps the indices after it
      continue;
    }
    if (!entry.is_string() || entry.get<std::string>().empty()) {
      f.Fail(std::string("\"") + key + "\" must hold names (or null for an empty slot)");
    }
    const std::string name = entry.get<std::string>();
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..") {
      f.Fail("\"" + name + "\" cannot be used as a resource name (it names files)");
    }
    // Empty slots are stored as empty strings, which a non-empty name never matches, so only real
    // names count as duplicates.
    if (table.Find(name) >= 0) f.Fail(std::string("\"") + key + "\" names \"" + name + "\" twice");
    table.names.push_back(name);
  }
  return table;
}

// Inverse of ReadNameList: empty slots become null so that indices survive the round trip, e.g.
// names "a", "", "b" give ["a", null, "b"].
Json WriteNameList(const NameTable& table) {
  Json list = Json::array();
  for (const auto& name : table.names) list.push_back(name.empty() ? Json() : Json(name));
  return list;
}

template <class T>
NameTable NamesOf(const ResourceList<T>& list) {
  NameTable table;
  for (int i = 0; i < list.Count(); ++i) table.names.push_back(list.Exists(i) ? list.Name(i) : std::string());
  return table;
}

// Reads "guid" as 32 hexadecimal digits, two per byte in order; an absent or empty field leaves
// the zero-initialized array as it is. Example: text beginning "0a1f" gives the bytes 0x0a and
// 0x1f first.
std::array<uint8_t, 16> ReadGuid(const Fields& f) {
  std::array<uint8_t, 16> guid{};
  const std::string text = f.String("guid", "");
  if (text.empty()) return guid;
  if (text.size() != 32) f.Fail("\"guid\" must be 32 hexadecimal digits");
  for (size_t i = 0; i < 16; ++i) {
    try {
      // Each two-character piece is parsed on its own; stoul throws when a piece starts with no
      // hexadecimal digit, and that becomes the manifest error.
      guid[i] = static_cast<uint8_t>(std::stoul(text.substr(2 * i, 2), nullptr, 16));
    } catch (...) {
      f.Fail("\"guid\" must be 32 hexadecimal digits");
    }
  }
  return guid;
}

// Writes each byte as two lower-case hexadecimal digits, high nibble first, giving the
// 32-character form ReadGuid accepts.
std::string GuidText(const std::array<uint8_t, 16>& guid) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : guid) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 15]);
  }
  return text;
}

// Loads the packed game the way the runner does and compiles every piece of code with
// the runner's compiler, so that a broken script is reported with its file and line
// before anyone runs the game.
void CheckCode(const GameFileContents& game, const fs::path& manifestFile) {
  // The runner is assembled and its built-in constants are defined before loading, as the runner
  // itself would have them. The sink gathers load messages instead of printing them, and it is
  // removed before they are printed.
  AssembleRunner();
  DefineBuiltinConstants();
  std::vector<std::string> messages;
  SetMessageSink([&](std::string_view text) { messages.emplace_back(text); });
  CStream bytes = WriteGameFile(game);
  const bool loaded = LoadGameFromStream(bytes);
  if (loaded) DefineExtensionConstants();  // game constants may use those of packages
  // Game constants are defined only after a successful load; a failed definition is reported only
  // after the gathered messages have been printed.
  const bool constantsOk = loaded && DefineGameConstants();
  SetMessageSink(nullptr);
  // Warnings (such as action functions this runner does not know) do not stop packing.
  for (const auto& m : messages) std::fprintf(stderr, "hearth-pack: warning: %s\n", m.c_str());
  // Only the last gathered message is quoted when the load fails.
  if (!loaded) throw ProjectError(manifestFile, "the packed game does not load: " + (messages.empty() ? "" : messages.back()));
  if (!constantsOk) throw ProjectError(manifestFile, "a constant is not valid");
  // Compiles each piece of code that ReadCodeFile collected while the project was read; the first
  // one that fails to compile stops packing with its file and the compiler's error text.
  for (const CodeSource& source : CollectedCode()) {
    CCode code(source.storedText, false);
    if (code.Compile()) continue;
    // The runner's text breaks lines with carriage returns, and the quoted line keeps
    // the line feed of its CR LF; on a terminal plain line feeds read better.
    std::string text;
    const std::string raw = ErrorText();
    // Each CR becomes an LF, and an LF right after a CR is dropped, so a lone CR and a CR LF both
    // end up as one LF.
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\r') {
        text.push_back('\n');
        if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      } else {
        text.push_back(raw[i]);
      }
    }
    // Only the first run of three spaces followed by a line feed loses that line feed, which joins
    // the next line onto it.
    if (const size_t at = text.find("   \n"); at != std::string::npos) text.erase(at + 3, 1);
    throw ProjectError(source.file, text);
  }
}

}  // namespace

// stb_image is asked for four channels whatever the file holds. Each pixel is packed as alpha,
// red, green, blue from the high byte down: RGBA bytes 10 20 30 FF become 0xFF102030. A failure
// throws with stb_image's reason.
RawBitmap ReadPng(const fs::path& file) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* rgba = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!rgba) throw ProjectError(file, std::string("is not a readable image: ") + stbi_failure_reason());
  RawBitmap bmp{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  for (size_t i = 0; i < bmp.pixels.size(); ++i) {
    const stbi_uc* p = rgba + 4 * i;
    bmp.pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  stbi_image_free(rgba);
  return bmp;
}

// Unpacks the same layout back into RGBA bytes after creating the folder; each row is four bytes
// per pixel of width.
void WritePng(const fs::path& file, const RawBitmap& bmp) {
  fs::create_directories(file.parent_path());
  std::vector<uint8_t> rgba(bmp.pixels.size() * 4);
  for (size_t i = 0; i < bmp.pixels.size(); ++i) {
    const uint32_t p = bmp.pixels[i];
    rgba[4 * i] = uint8_t(p >> 16);
    rgba[4 * i + 1] = uint8_t(p >> 8);
    rgba[4 * i + 2] = uint8_t(p);
    rgba[4 * i + 3] = uint8_t(p >> 24);
  }
  if (!stbi_write_png(file.c_str(), bmp.width, bmp.height, 4, rgba.data(), bmp.width * 4)) {
    throw ProjectError(file, "cannot be written");
  }
}

GameFileContents ReadProject(const fs::path& dir, const PackOptions& options) {
  // The collected code is cleared first so that CheckCode compiles only the code files this call
  // reads.
  CollectedCode().clear();
  const fs::path manifestFile = dir / kManifest;
  const Json manifest = ReadJsonFile(manifestFile);
  const Fields m(manifest, manifestFile);
  // A missing "format" and a mismatched one both fail, each with its own message.
  if (!m.Has("format")) m.Fail(std::string("missing field \"format\" (it is \"") + kFormat + "\")");
  if (m.String("format", "") != kFormat) m.Fail(std::string("\"format\" must be \"") + kFormat + "\"");

  GameFileContents game;
  game.debug = m.Bool("debug", false);
  game.gameId = m.Int("game_id", 0);
  game.gameGuid = ReadGuid(m);
  // A set seed, 0 included, is used as given; otherwise each run draws a fresh one, so two packs
  // of the same project differ in bytes.
  game.writerSeed = options.seed ? *options.seed : std::random_device{}();
  game.settings = ReadSettings(m, dir);

  // Every name list is read before any section is packed, because timelines, objects and rooms
  // name resources of other kinds and resolve those names through these tables.
  ProjectNames names;
  names.sounds = ReadNameList(m, "sounds");
  names.sprites = ReadNameList(m, "sprites");
  names.backgrounds = ReadNameList(m, "backgrounds");
  names.paths = ReadNameList(m, "paths");
  names.scripts = ReadNameList(m, "scripts");
  names.fonts = ReadNameList(m, "fonts");
  names.timelines = ReadNameList(m, "timelines");
  names.objects = ReadNameList(m, "objects");
  names.rooms = ReadNameList(m, "rooms");
  game.SetSection(Section::Extensions, PackExtensions(m, dir));  // extension packages
  game.SetSection(Section::Sounds, PackSounds(dir, names.sounds));
  game.SetSection(Section::Sprites, PackSprites(dir, names.sprites));
  game.SetSection(Section::Backgrounds, PackBackgrounds(dir, names.backgrounds));
  game.SetSection(Section::Paths, PackPaths(dir, names.paths));
  game.SetSection(Section::Scripts, PackScripts(dir, names.scripts));
  game.SetSection(Section::Fonts, PackFonts(dir, names.fonts));

  ResourceList<CTimeLine> timeLines;
  // A null slot is kept as an empty entry so the indices after it stay those of the manifest; the
  // same holds for objects and rooms below.
  for (const auto& name : names.timelines.names) {
    if (name.empty()) {
      timeLines.AddEmpty();
    } else {
      timeLines.Add(name, ReadTimeLineFile(dir, name, names));
    }
  }
  CStream timeLineSection;
  WriteTimeLinesSection(timeLineSection, timeLines);
  game.SetSection(Section::TimeLines, std::move(timeLineSection));

  ResourceList<CObject> objects;
  for (const auto& name : names.objects.names) {
    if (name.empty()) {
      objects.AddEmpty();
    } else {
      objects.Add(name, ReadObjectFile(dir, name, names));
    }
  }
  CStream objectSection;
  WriteObjectsSection(objectSection, objects);
  game.SetSection(Section::Objects, std::move(objectSection));

  RoomTable rooms;
  for (const auto& name : names.rooms.names) {
    if (name.empty()) {
      rooms.rooms.AddEmpty();
    } else {
      rooms.rooms.Add(name, ReadRoomFile(dir, name, names));
    }
  }
  // New ids continue after the largest placed one unless the project says where.
  int32_t largestInstance = 100000, largestTile = 10000000;
  // The running maxima start from 100000 and 10000000, so the defaults never fall below those
  // values. Example: rooms placing instances 100005 and 100120 give a default last_instance_id of
  // 100120, and a manifest value of 100100 fails.
  for (int i = 0; i < rooms.rooms.Count(); ++i) {
    if (const CRoom* r = rooms.rooms.Get(i)) {
      for (const RRoomInstance& inst : r->placedInstances) largestInstance = std::max(largestInstance, inst.id);
      for (const RTile& tile : r->tiles) largestTile = std::max(largestTile, tile.id);
    }
  }
  rooms.LastInstanceId = m.Int("last_instance_id", largestInstance);
  rooms.LastTileId = m.Int("last_tile_id", largestTile);
  if (rooms.LastInstanceId < largestInstance) {
    m.Fail("\"last_instance_id\" must be at least the largest instance id (" + std::to_string(largestInstance) + ")");
  }
  if (rooms.LastTileId < largestTile) {
    m.Fail("\"last_tile_id\" must be at least the largest tile id (" + std::to_string(largestTile) + ")");
  }
  CStream roomSection;
  WriteRoomsSection(roomSection, rooms);
  game.SetSection(Section::Rooms, std::move(roomSection));

  std::vector<int32_t> order;
  // An absent or null room_order plays the named rooms in index order, skipping empty slots: rooms
  // ["a", null, "b"] give order 0, 2. Names that are given must each be in "rooms", and they are
  // stored as their indices.
  if (m.Has("room_order")) {
    const Json& list = m.At("room_order");
    if (!list.is_array()) m.Fail("\"room_order\" must be a list of room names");
    for (const Json& entry : list) {
      if (!entry.is_string() || names.rooms.Find(entry.get<std::string>()) < 0) {
        m.Fail("\"room_order\" names a room that is not in \"rooms\": " + entry.dump());
      }
      order.push_back(names.rooms.Find(entry.get<std::string>()));
    }
  } else {
    for (size_t i = 0; i < names.rooms.names.size(); ++i) {
      if (!names.rooms.names[i].empty()) order.push_back(static_cast<int32_t>(i));
    }
  }
  // Either way an empty order, whether from an empty list or from no named rooms, fails the
  // manifest.
  if (order.empty()) m.Fail("a game needs at least one room");
  CStream orderSection;
  WriteRoomOrder(orderSection, order);
  game.SetSection(Section::RoomOrder, std::move(orderSection));

  std::vector<std::string> init;
  if (m.Has("library_init")) {
    const Json& list = m.At("library_init");
    if (!list.is_array()) m.Fail("\"library_init\" must be a list of code files");
    // Each entry is a path relative to the project folder. The file is read through ReadCodeFile,
    // so CheckCode compiles it too.
    for (const Json& entry : list) {
      if (!entry.is_string()) m.Fail("\"library_init\" must be a list of code files");
      const fs::path file = dir / entry.get<std::string>();
      std::error_code ec;
      if (!fs::is_regular_file(file, ec)) m.Fail("\"library_init\": no file \"" + entry.get<std::string>() + "\"");
      init.push_back(ReadCodeFile(file));
    }
  }
  CStream initSection;
  WriteLibraryInitCode(initSection, init);
  game.SetSection(Section::LibraryInit, std::move(initSection));

  std::vector<CDataFile> included;
  if (m.Has("included_files")) {
    const Json& list = m.At("included_files");
    if (!list.is_array()) m.Fail("\"included_files\" must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
      // Each entry gets its own Fields tagged "included file N", so errors name its position and
      // unknown keys are rejected per entry.
      const Fields f(list[i], manifestFile, "included file " + std::to_string(i));
      CDataFile file;
      file.FileName = f.String("name", "");
      if (file.FileName.empty()) f.Fail("missing field \"name\"");
      file.SourceName = f.String("source_name", file.FileName);
      file.Stored = f.Bool("stored", true);
      // Without "data" the entry's data stays empty and source_size defaults to 0; with data it
      // defaults to the byte count of the file read.
      file.HasData = f.Has("data");
      if (file.HasData) {
        // The data file is read unchanged as bytes, because ReadTextFile opens files in binary.
        const std::string data = ReadTextFile(f.ExistingFile("data", dir));
        file.Data.assign(data.begin(), data.end());
      }
      file.SourceSize = f.Int("source_size", static_cast<int32_t>(file.Data.size()));
      file.ExportKind = f.Int("export", 2);
      file.ExportFolder = f.String("folder", "");
      file.Overwrite = f.Bool("overwrite", false);
      file.FreeAfterExport = f.Bool("free_after_export", true);
      file.RemoveAtEnd = f.Bool("remove_at_end", true);
      f.RejectUnknown();
      included.push_back(std::move(file));
    }
  }
  CStream includedSection;
  WriteIncludedFiles(includedSection, included);
  game.SetSection(Section::IncludedFiles, std::move(includedSection));

  CStream info;
  WriteGameInformation(info, ReadInformation(m, dir));
  game.SetSection(Section::GameInformation, std::move(info));
  // Must stay after every lookup on m, including those made inside ReadSettings, PackExtensions
  // and ReadInformation, since any key not yet asked about counts as unknown.
  m.RejectUnknown();
  // Checking runs last, on the finished contents, and throws rather than return a game whose code
  // does not load or compile.
  if (options.checkCode) CheckCode(game, manifestFile);
  return game;
}

void WriteProjectFromLoadedGame(const fs::path& dir) {
  // Everything comes from the runner's global tables, so a game must have been loaded before this
  // is called. The manifest is built in memory and written only at the end.
  const RunnerState& runner = Runner();
  Json manifest;
  manifest["format"] = kFormat;
  manifest["game_id"] = runner.GameId;
  manifest["guid"] = GuidText(runner.GameGuid);
  manifest["debug"] = runner.DebugFlag;
  WriteSettings(manifest, dir, runner.GameSettings);

  ProjectNames names;
  names.sounds = NamesOf(Sounds());
  names.sprites = NamesOf(Sprites());
  names.backgrounds = NamesOf(Backgrounds());
  names.paths = NamesOf(Paths());
  names.fonts = NamesOf(Fonts());
  // Script names are gathered by index with the same empty-slot rule that NamesOf uses.
  for (int32_t i = 0; i < ScriptCount(); ++i) names.scripts.names.push_back(ScriptExists(i) ? ScriptName(i) : "");
  manifest["sounds"] = WriteNameList(names.sounds);
  manifest["sprites"] = WriteNameList(names.sprites);
  manifest["backgrounds"] = WriteNameList(names.backgrounds);
  manifest["paths"] = WriteNameList(names.paths);
  manifest["scripts"] = WriteNameList(names.scripts);
  manifest["fonts"] = WriteNameList(names.fonts);
  UnpackSounds(dir);
  UnpackScripts(dir);
  UnpackSprites(dir);
  UnpackBackgrounds(dir);
  UnpackPaths(dir);
  UnpackFonts(dir);
  // Timeline, object and room files refer to other resources by name, so every name table is
  // filled before those files are written.
  names.timelines = NamesOf(TimeLines());
  names.objects = NamesOf(Objects());
  names.rooms = NamesOf(Rooms().rooms);
  manifest["timelines"] = WriteNameList(names.timelines);
  manifest["objects"] = WriteNameList(names.objects);
  manifest["rooms"] = WriteNameList(names.rooms);
  Json order = Json::array();
  // NameOrNull keeps a room index with no name as a number and writes -1 as null.
  for (int32_t room : runner.RoomOrder) order.push_back(NameOrNull(names.rooms, room));
  manifest["room_order"] = order;
  manifest["last_instance_id"] = Rooms().LastInstanceId;
  manifest["last_tile_id"] = Rooms().LastTileId;

  // Only existing entries get files; empty slots appear only as null in the name lists.
  for (int i = 0; i < TimeLines().Count(); ++i) {
    if (CTimeLine* t = TimeLines().Get(i)) WriteTimeLineFile(dir, TimeLines().Name(i), *t, names);
  }
  for (int i = 0; i < Objects().Count(); ++i) {
    if (const CObject* o = Objects().Get(i)) WriteObjectFile(dir, Objects().Name(i), *o, names);
  }
  for (int i = 0; i < Rooms().rooms.Count(); ++i) {
    if (const CRoom* r = Rooms().rooms.Get(i)) WriteRoomFile(dir, Rooms().rooms.Name(i), *r, names);
  }
  Json init = Json::array();
  for (size_t i = 0; i < LibraryInitCode().size(); ++i) {
    // Library init code goes to library_init_0.hsc, library_init_1.hsc and so on, in stored order,
    // with CR LF pairs turned into LF.
    const std::string file = "library_init_" + std::to_string(i) + ".hsc";
    WriteTextFile(dir / file, ToFileLineEnds(LibraryInitCode()[i]));
    init.push_back(file);
  }
  manifest["library_init"] = init;
  Json included = Json::array();
  for (size_t i = 0; i < IncludedFiles().size(); ++i) {
    const CDataFile& file = IncludedFiles()[i];
    Json j{{"name", file.FileName},
           {"source_name", file.SourceName},
           {"stored", file.Stored},
           {"source_size", file.SourceSize},
           {"export", file.ExportKind},
           {"folder", file.ExportFolder},
           {"overwrite", file.Overwrite},
           {"free_after_export", file.FreeAfterExport},
           {"remove_at_end", file.RemoveAtEnd}};
    if (file.HasData) {
      // The stored name may hold folders; the project keeps the data under a plain name.
      const std::string plain = std::to_string(i) + "_" + fs::path(file.FileName).filename().string();
      // The index prefix keeps entries with the same base name apart: "sub/a.txt" at index 3 is
      // saved as datafiles/3_a.txt.
      WriteTextFile(dir / "datafiles" / plain, std::string(file.Data.begin(), file.Data.end()));
      j["data"] = "datafiles/" + plain;
    }
    included.push_back(j);
  }
  manifest["included_files"] = included;
  WriteInformation(manifest, dir, runner.GameInformation);
  UnpackExtensions(manifest, dir);  // extension packages
  // Written last because the settings, information and extension writers all add fields to the
  // manifest first.
  WriteJsonFile(dir / kManifest, manifest);
}

}  // namespace hearth::pack
