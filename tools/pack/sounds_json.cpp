/*
 * Packs sounds from sounds/<name>.json plus an optional data file into the sounds section, and
 * unpacks the loaded game's sounds into the same files. The section uses the list layout: version,
 * count, then per slot a presence flag and, for named slots, the name and record.
 */
#include "sounds_json.h"

#include <cctype>

#include "base/sections.h"
#include "sound/sound.h"

namespace hearth::pack {

namespace {

// The extension of the sound's data file: the stored file type when it is a plain
// extension, otherwise none.
std::string DataExtension(const std::string& fileType) {
  // A stored type is kept only if it is a dot followed by 1 to 15 letters or digits: ".wav" is
  // kept, while "wav", ".tar.gz" and "" give ".data".
  if (fileType.size() < 2 || fileType[0] != '.' || fileType.size() > 16) return ".data";
  for (size_t i = 1; i < fileType.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(fileType[i]);
    if (!std::isalnum(c)) return ".data";
  }
  return fileType;
}

}  // namespace

CStream PackSounds(const fs::path& root, const NameTable& names) {
  CStream s;
  s.WriteInteger(kSoundsSectionVersion);
  s.WriteInteger(static_cast<int32_t>(names.names.size()));
  for (const std::string& name : names.names) {
    s.WriteBoolean(!name.empty());
    if (name.empty()) continue;
    s.WriteString(name);
    const fs::path file = root / "sounds" / (name + ".json");
    const Json json = ReadJsonFile(file);
    const Fields f(json, file);
    CSound sound;
    sound.Kind = f.Int("kind", kSoundNormal);
    // A null "data" is treated like no data: no file is read, and file type and name default to
    // empty.
    if (f.Has("data") && !f.At("data").is_null()) {
      const std::string dataName = f.String("data", "");
      const fs::path dataFile = root / "sounds" / dataName;
      if (!fs::is_regular_file(dataFile)) f.Fail("the sound file \"" + dataName + "\" does not exist");
      const std::string bytes = ReadTextFile(dataFile);
      sound.Data.assign(bytes.begin(), bytes.end());
      sound.HasData = true;
      // File type and name default from the data file, so "boom.wav" gives ".wav" and "boom.wav".
      sound.FileType = f.String("file_type", fs::path(dataName).extension().string());
      sound.FileName = f.String("file_name", dataName);
    } else {
      sound.FileType = f.String("file_type", "");
      sound.FileName = f.String("file_name", "");
    }
    sound.Effects = f.Int("effects", 0);
    sound.Volume = f.Real("volume", 1.0);
    sound.Pan = f.Real("pan", 0.0);
    sound.Preload = f.Bool("preload", true);
    sound.WriteRecord(s);
  }
  return s;
}

void UnpackSounds(const fs::path& root) {
  for (int i = 0; i < Sounds().Count(); ++i) {
    const CSound* sound = Sounds().Get(i);
    if (!sound) continue;
    const std::string name = Sounds().Name(i);
    Json j{{"kind", sound->Kind},
           {"file_type", sound->FileType},
           {"file_name", sound->FileName},
           {"effects", sound->Effects},
           {"volume", sound->Volume},
           {"pan", sound->Pan},
           {"preload", sound->Preload}};
    if (sound->HasData) {
      // The data file is named after the sound, so sound "boom" with type ".wav" gives "boom.wav";
      // PackSounds finds it through the "data" field, not through the extension.
      const std::string dataName = name + DataExtension(sound->FileType);
      WriteTextFile(root / "sounds" / dataName, std::string(sound->Data.begin(), sound->Data.end()));
      j["data"] = dataName;
    } else {
      j["data"] = nullptr;
    }
    WriteJsonFile(root / "sounds" / (name + ".json"), j);
  }
}

}  // namespace hearth::pack
