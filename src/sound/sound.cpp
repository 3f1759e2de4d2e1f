/*
 * CSound records move between the game file and memory, and each record's file bytes become a
 * playable sample in the sound engine. ReadFromStream and WriteRecord use the same field order, so
 * changing one means changing the other. LoadFromFile fills a record from disk and decodes it at
 * once when Preload is set. LoadSample replaces any existing sample and warns about undecodable
 * data once, until Clear resets Warned. The free functions wrap the process-wide resource list and
 * name new sounds by the list's count at the time they are added.
 */
#include "sound/sound.h"

#include <fstream>
#include <iterator>

#include "base/game_runtime.h"
#include "base/sections.h"
#include "sound/sound_engine.h"

namespace hearth {

// Frees the engine sample, if any, along with the resource.
CSound::~CSound() { DiscardSample(); }

bool CSound::ReadFromStream(CStream& s) {
  // Clear also frees any existing sample, so a record that has just been read never keeps a sample
  // decoded from other data.
  Clear();
  if (s.ReadInteger() != kSoundRecordVersion) return false;
  Kind = s.ReadInteger();
  FileType = s.ReadString();
  FileName = s.ReadString();
  HasData = s.ReadBoolean();
  // The compressed block is present only when HasData is set, and WriteRecord writes it under the
  // same condition.
  if (HasData) {
    CStream block = s.ReadCompressedBlock();
    Data = block.Bytes();
  }
  Effects = s.ReadInteger();
  Volume = s.ReadReal();
  Pan = s.ReadReal();
  Preload = s.ReadBoolean();
  return true;
}

void CSound::WriteRecord(CStream& s) const {
  s.WriteInteger(kSoundRecordVersion);
  s.WriteInteger(Kind);
  s.WriteString(FileType);
  s.WriteString(FileName);
  s.WriteBoolean(HasData);
  if (HasData) s.WriteCompressedBytes(Data.data(), Data.size());
  s.WriteInteger(Effects);
  s.WriteReal(Volume);
  s.WriteReal(Pan);
  s.WriteBoolean(Preload);
}

void CSound::Clear() {
  DiscardSample();
  Kind = -1;
  FileType.clear();
  FileName.clear();
  HasData = false;
  Data.clear();
  Effects = 0;
  Volume = 1.0;
  Pan = 0.0;
  Preload = true;
  Warned = false;
}

bool CSound::LoadFromFile(const std::filesystem::path& file, int32_t kind, bool preload) {
  // The whole file is read before Clear, so a file that cannot be opened or read leaves the sound
  // as it was.
  std::ifstream in(file, std::ios::binary);
  if (!in || std::filesystem::is_directory(file)) return false;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  Clear();
  FileType = file.extension().string();
  FileName = file.filename().string();
  Data = std::move(bytes);
  HasData = true;
  Kind = kind;
  Preload = preload;
  // A name set beforehand by AddSound or ReplaceSound survives, because Clear does not touch
  // WarningName.
  if (WarningName.empty()) WarningName = FileName;
  // Without preload, the sample is made later by EnsureSample.
  if (Preload) LoadSample();
  return true;
}

void CSound::LoadSample() {
  // Loading again (as "sound_restore" does) replaces the sample that exists.
  DiscardSample();
  if (!HasData) return;
  std::string error;
  Sample = LoadSampleFromMemory(Data, FileType, Kind, error);
  // On failure Sample stays negative, so each EnsureSample call tries again, while Warned keeps
  // the warning to one line.
  if (Sample < 0) {
    if (!Warned) {
      WarnUndecodableSound(WarningName.empty() ? FileName : WarningName, error);
      Warned = true;
    }
    return;
  }
  // These commands follow Open in the mixer's ring, so the group already exists when they are
  // applied.
  if (Effects > 0) SetSampleEffects(Sample, Effects);
  SetSampleVolume(Sample, 0, Volume);
  SetSamplePan(Sample, Pan);
}

void CSound::DiscardSample() {
  if (Sample >= 0) FreeSample(Sample);
  Sample = -1;
}

namespace {

// When the list holds 3 sounds, the next one is named "__newsound3".
std::string NewName(int32_t index) { return "__newsound" + std::to_string(index); }

}  // namespace

ResourceList<CSound>& Sounds() {
  return RuntimePart<ResourceList<CSound>>();
}

bool LoadSounds(CStream& s) {
  ResourceList<CSound>& list = Sounds();
  const bool ok = ReadResourceList(s, kSoundsSectionVersion, list, [](CStream& in) {
    auto sound = std::make_unique<CSound>();
    // A record that fails to read is handed to ReadResourceList as a null pointer instead of a
    // half-read sound.
    if (!sound->ReadFromStream(in)) sound.reset();
    return sound;
  });
  // Warning names are set only after the whole list has been read; samples are decoded later, in
  // PrepareSounds.
  for (int i = 0; i < list.Count(); ++i) {
    if (CSound* sound = list.Get(i)) sound->WarningName = list.Name(i);
  }
  return ok;
}

void WriteSounds(CStream& s, const ResourceList<CSound>& list) {
  WriteResourceList(s, kSoundsSectionVersion, list, [](CStream& out, const CSound& sound) { sound.WriteRecord(out); });
}

bool PrepareSounds() {
  ResourceList<CSound>& list = Sounds();
  for (int i = 0; i < list.Count(); ++i) {
    if (CSound* sound = list.Get(i)) sound->PrepareSample();
  }
  return true;
}

bool SoundExists(int32_t id) { return Sounds().Exists(id); }
const std::string& SoundName(int32_t id) { return Sounds().Name(id); }
int32_t FindSound(std::string_view name) { return Sounds().Find(name); }
CSound* GetSound(int32_t id) { return Sounds().Get(id); }

int32_t AddSound(const std::filesystem::path& file, int32_t kind, bool preload) {
  auto sound = std::make_unique<CSound>();
  const int32_t index = Sounds().Count();
  sound->WarningName = NewName(index);
  // When the file cannot be read, nothing is added and the result is -1.
  if (!sound->LoadFromFile(file, kind, preload)) return -1;
  return Sounds().Add(NewName(index), std::move(sound));
}

bool ReplaceSound(int32_t id, const std::filesystem::path& file, int32_t kind, bool preload) {
  ResourceList<CSound>& list = Sounds();
  if (id < 0 || id >= list.Count()) return false;
  auto& slot = list.SlotAt(id);
  auto sound = std::make_unique<CSound>();
  sound->WarningName = slot.name;
  if (!sound->LoadFromFile(file, kind, preload)) return false;
  // The slot changes only after a successful load; assigning destroys the old CSound, which frees
  // its sample.
  slot.item = std::move(sound);
  return true;
}

bool DeleteSound(int32_t id) {
  if (!SoundExists(id)) return false;
  Sounds().Delete(id);
  return true;
}

}  // namespace hearth
