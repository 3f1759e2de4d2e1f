// The game's settings, information and identity in the manifest.
#include "settings_json.h"

#include "project.h"

namespace hearth::pack {

namespace {

// Every plain field of the settings record, by the name the manifest uses.
template <class Visit>
void ForEachSettingsField(GameSettingsRecord& g, Visit visit) {
  // ReadSettings and WriteSettings both walk this one list, so each field's manifest name is
  // defined once for both directions.
  visit("FullScreen", g.FullScreen);
  visit("Interpolate", g.Interpolate);
  visit("NoBorder", g.NoBorder);
  visit("DisplayCursor", g.DisplayCursor);
  visit("Scaling", g.Scaling);
  visit("Sizeable", g.Sizeable);
  visit("StayOnTop", g.StayOnTop);
  visit("WindowColor", g.WindowColor);
  visit("SetResolution", g.SetResolution);
  visit("ColorDepth", g.ColorDepth);
  visit("Resolution", g.Resolution);
  visit("Frequency", g.Frequency);
  visit("NoButtons", g.NoButtons);
  visit("VSync", g.VSync);
  visit("KeyF4FullScreen", g.KeyF4FullScreen);
  visit("KeyF1Information", g.KeyF1Information);
  visit("KeyEscEnds", g.KeyEscEnds);
  visit("KeyF5F6SaveLoad", g.KeyF5F6SaveLoad);
  visit("KeyF9Screenshot", g.KeyF9Screenshot);
  visit("CloseAsEsc", g.CloseAsEsc);
  visit("Priority", g.Priority);
  visit("FreezeWhenInactive", g.FreezeWhenInactive);
  visit("ShowProgressBar", g.ShowProgressBar);
  visit("LoadingTransparent", g.LoadingTransparent);
  visit("LoadingAlpha", g.LoadingAlpha);
  visit("ScaleProgressBar", g.ScaleProgressBar);
  visit("DisplayErrors", g.DisplayErrors);
  visit("WriteErrors", g.WriteErrors);
  visit("AbortOnError", g.AbortOnError);
  visit("UninitializedIsZero", g.UninitializedIsZero);
}

// Pairs a manifest key with a pointer to the optional image member it fills, so reading and
// writing can loop over kImages.
struct ImageField {
  const char* name;
  std::optional<RawBitmap> GameSettingsRecord::*member;
};
constexpr ImageField kImages[] = {
    {"ProgressBarBack", &GameSettingsRecord::ProgressBarBack},
    {"ProgressBarFront", &GameSettingsRecord::ProgressBarFront},
    {"LoadingImage", &GameSettingsRecord::LoadingImage},
};

}  // namespace

// Constants sit beside the settings in the manifest and are read whether or not
// any setting is given.
static void ReadConstants(const Fields& manifest, GameSettingsRecord& g) {
  if (!manifest.Has("constants")) return;
  const Json& list = manifest.At("constants");
  if (!list.is_array()) manifest.Fail("\"constants\" must be a list of [name, value] pairs");
  for (const Json& pair : list) {
    // Both entries must be strings; a pair such as ["A", 1] fails rather than being converted.
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      manifest.Fail("each constant must be a pair of texts [name, value]");
    }
    // Names and values go into parallel lists, one entry each per pair, which keeps the two lists
    // the same length.
    g.ConstantNames.push_back(pair[0].get<std::string>());
    g.ConstantValues.push_back(pair[1].get<std::string>());
  }
}

GameSettingsRecord ReadSettings(const Fields& manifest, const fs::path& root) {
  GameSettingsRecord g;
  ReadConstants(manifest, g);
  if (!manifest.Has("settings")) return g;
  // The nested Fields shares the manifest's file and uses "settings" as its where text, so errors
  // point into that object; its RejectUnknown checks only the keys inside it.
  const Fields f(manifest.At("settings"), manifest.file(), "settings");
  ForEachSettingsField(g, [&](const char* name, auto& field) {
    // bool fields go through Bool and every other field through Int; each read defaults to the
    // value the default-constructed record already holds.
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, bool>) {
      field = f.Bool(name, field);
    } else {
      field = f.Int(name, field);
    }
  });
  for (const ImageField& image : kImages) {
    // An image key is read only when present; its value names a file relative to root, which must
    // exist.
    if (f.Has(image.name)) g.*image.member = ReadPng(f.ExistingFile(image.name, root));
  }
  f.RejectUnknown();
  return g;
}

void WriteSettings(Json& manifest, const fs::path& root, const GameSettingsRecord& settings) {
  // A copy is made because ForEachSettingsField takes a non-const record.
  GameSettingsRecord g = settings;
  Json s;
  ForEachSettingsField(g, [&](const char* name, auto& field) { s[name] = field; });
  for (const ImageField& image : kImages) {
    if (g.*image.member) {
      // The image goes to images/<key>.png under root, and the manifest stores that relative path,
      // which ReadSettings resolves against the same root.
      const std::string file = std::string("images/") + image.name + ".png";
      WritePng(root / file, *(g.*image.member));
      s[image.name] = file;
    }
  }
  manifest["settings"] = s;
  Json constants = Json::array();
  // Pairs stop at the shorter of the two lists.
  for (size_t i = 0; i < g.ConstantNames.size() && i < g.ConstantValues.size(); ++i) {
    constants.push_back(Json::array({g.ConstantNames[i], g.ConstantValues[i]}));
  }
  manifest["constants"] = constants;
}

GameInformationRecord ReadInformation(const Fields& manifest, const fs::path& root) {
  GameInformationRecord g;
  if (!manifest.Has("information")) return g;
  const Fields f(manifest.At("information"), manifest.file(), "information");
  // Each field defaults to the default-constructed record's value, so absent fields leave it
  // unchanged.
  g.BackgroundColor = f.Int("background_color", g.BackgroundColor);
  g.ShowInGameWindow = f.Bool("in_game_window", g.ShowInGameWindow);
  g.Caption = f.String("caption", g.Caption);
  g.Left = f.Int("left", g.Left);
  g.Top = f.Int("top", g.Top);
  g.Width = f.Int("width", g.Width);
  g.Height = f.Int("height", g.Height);
  g.ShowBorder = f.Bool("border", g.ShowBorder);
  g.Sizeable = f.Bool("sizeable", g.Sizeable);
  g.StayOnTop = f.Bool("stay_on_top", g.StayOnTop);
  g.StopGame = f.Bool("stop_game", g.StopGame);
  if (f.Has("text")) g.Text = ReadTextFile(f.ExistingFile("text", root));
  f.RejectUnknown();
  return g;
}

void WriteInformation(Json& manifest, const fs::path& root, const GameInformationRecord& g) {
  Json j{{"background_color", g.BackgroundColor},
         {"in_game_window", g.ShowInGameWindow},
         {"caption", g.Caption},
         {"left", g.Left},
         {"top", g.Top},
         {"width", g.Width},
         {"height", g.Height},
         {"border", g.ShowBorder},
         {"sizeable", g.Sizeable},
         {"stay_on_top", g.StayOnTop},
         {"stop_game", g.StopGame}};
  // Empty text writes neither a file nor a "text" key, and ReadInformation then keeps its default
  // text.
  if (!g.Text.empty()) {
    WriteTextFile(root / "information.rtf", g.Text);
    j["text"] = "information.rtf";
  }
  manifest["information"] = j;
}

}  // namespace hearth::pack
