#pragma once
// CSound: a sound resource (its kind, the bytes of the sound file it was made from and
// its initial settings) with its game-file record; and the process-wide sound list.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/resource_list.h"
#include "base/stream.h"

namespace hearth {

inline constexpr int32_t kSoundRecordVersion = 600;

// Sound kinds, as "sound_get_kind" reports them.
inline constexpr int32_t kSoundNormal = 0;
inline constexpr int32_t kSoundBackground = 1;
inline constexpr int32_t kSound3D = 2;
inline constexpr int32_t kSoundMultimedia = 3;

class CSound {
 public:
  CSound() = default;
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;
  ~CSound();

  // The record after the resource name. False on a wrong version or cut-off data.
  bool ReadFromStream(CStream& s);
  void WriteRecord(CStream& s) const;

  void Clear();
  // False (sound unchanged) when the file cannot be read.
  bool LoadFromFile(const std::filesystem::path& file, int32_t kind, bool preload);
  // Creates the playable sample; a sound whose data cannot be decoded stays silent.
  void LoadSample();
  void PrepareSample() {
    if (Preload) LoadSample();
  }
  void DiscardSample();
  int32_t EnsureSample() {
    if (Sample < 0) LoadSample();
    return Sample;
  }

  int32_t Kind = -1;
  std::string FileType;  // extension with the dot
  std::string FileName;  // without directory
  bool HasData = false;
  std::vector<uint8_t> Data;
  int32_t Effects = 0;
  double Volume = 1.0;
  double Pan = 0.0;
  bool Preload = true;
  int32_t Sample = -1;
  // Name used in the one warning about data that cannot be decoded.
  std::string WarningName;
  bool Warned = false;
};

ResourceList<CSound>& Sounds();

bool LoadSounds(CStream& s);
void WriteSounds(CStream& s, const ResourceList<CSound>& list);
// Preloads every sound that asks for it.
bool PrepareSounds();

bool SoundExists(int32_t id);
const std::string& SoundName(int32_t id);
int32_t FindSound(std::string_view name);
CSound* GetSound(int32_t id);
int32_t AddSound(const std::filesystem::path& file, int32_t kind, bool preload);
bool ReplaceSound(int32_t id, const std::filesystem::path& file, int32_t kind, bool preload);
bool DeleteSound(int32_t id);

}  // namespace hearth
