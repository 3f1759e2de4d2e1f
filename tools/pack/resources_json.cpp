/*
 * Converts scripts, sprites, backgrounds, paths and fonts between project folder files and the
 * game's section streams. To pack a resource, the code reads its JSON and its PNG or code files
 * through Fields and writes the runner's record into a scratch stream. The runner's own reader
 * then parses that stream, and the parsed object is written out, so a record the runner refuses
 * makes the pack fail. To unpack, the code walks the loaded game's resource lists and writes the
 * same fields and files back. Sprites, backgrounds, paths and fonts share WriteList's slot layout,
 * and each calls RejectUnknown after its last field read.
 */
#include "resources_json.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "code/scripts.h"
#include "project.h"
#include "resources/background.h"
#include "resources/bitmap32.h"
#include "resources/font.h"
#include "resources/path.h"
#include "resources/sprite.h"
#include "resources/sprite_list.h"
#include "base/sections.h"

namespace hearth::pack {

namespace {

CBitmap32 ImageFromPng(const fs::path& file) {
  // Pixels exactly as stored: alpha kept, no colour key, no smoothing.
  return CBitmap32::FromBitmap32(ReadPng(file), false, false);
}

// Copies width times height pixels out of the image; an image with no pixel buffer gives a
// RawBitmap with its size set but an empty pixel list.
RawBitmap PngFromImage(const CBitmap32& image) {
  RawBitmap raw{image.Width(), image.Height(), {}};
  // The product is formed in size_t, so a large width times height is not first computed in int32.
  if (image.Pixels()) raw.pixels.assign(image.Pixels(), image.Pixels() + static_cast<size_t>(raw.width) * raw.height);
  return raw;
}

// The frame images a sprite's folder holds: 0.png, 1.png, ...; "frames", when
// given, must agree with them, so that no image is dropped or missing unnoticed.
std::vector<CBitmap32> ReadFrames(const Fields& f, const fs::path& dir) {
  // found ends as one more than the highest numbered PNG: 0.png, 1.png and 3.png give 4, and the
  // gap at 2.png is caught by the missing-file check in the loop below.
  int32_t found = 0;
  // Directory errors go into ec instead of throwing, so a missing or unreadable folder just leaves
  // found at 0.
  std::error_code ec;
  if (fs::is_directory(dir, ec)) {
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      const std::string stem = entry.path().stem().string();
      // Only stems made entirely of digits with a .png extension count; "a.png", ".png" and
      // "1.bmp" are skipped.
      if (entry.path().extension() != ".png" || stem.empty() ||
          stem.find_first_not_of("0123456789") != std::string::npos) {
        continue;
      }
      // The maximum is kept across all entries because directory iteration order is unspecified.
      found = std::max(found, std::stoi(stem) + 1);
    }
  }
  // Without a "frames" field the count comes from the folder, and reading through Fields also
  // marks the key as seen for RejectUnknown.
  const int32_t count = f.Int("frames", found);
  if (count < 0) f.Fail("\"frames\" cannot be negative");
  // Has is tested because an absent field already defaulted to found; a given value must match
  // exactly, so "frames": 2 with images up to 2.png (found 3) fails.
  if (f.Has("frames") && count != found) {
    f.Fail("field \"frames\" is " + std::to_string(count) + " but " + dir.string() + " holds " +
           (found == 0 ? std::string("no frame images") : "images up to " + std::to_string(found - 1) + ".png"));
  }
  std::vector<CBitmap32> frames;
  // Each index from 0 to count - 1 must exist as a file, so a gap in the numbering stops the pack
  // with the missing frame's path.
  for (int32_t i = 0; i < count; ++i) {
    const fs::path file = dir / (std::to_string(i) + ".png");
    if (!fs::is_regular_file(file, ec)) f.Fail("frame image " + file.string() + " is missing");
    frames.push_back(ImageFromPng(file));
    // Each frame is compared with frame 0, and the error names the offending frame's file rather
    // than the JSON file.
    if (frames.back().Width() != frames.front().Width() || frames.back().Height() != frames.front().Height()) {
      throw ProjectError(file, "all frames of a sprite must have the size of frame 0");
    }
  }
  return frames;
}

// Writes the section version and the slot count, then for each slot a presence flag and, only for
// named slots, the name followed by what writeRecord appends; names ["a", "", "b"] give count 3,
// then true "a" record, false, true "b" record.
CStream WriteList(const NameTable& names, int32_t version,
                  const std::function<void(CStream&, const std::string&)>& writeRecord) {
  CStream s;
  s.WriteInteger(version);
  s.WriteInteger(static_cast<int32_t>(names.names.size()));
  for (const std::string& name : names.names) {
    s.WriteBoolean(!name.empty());
    if (name.empty()) continue;
    s.WriteString(name);
    writeRecord(s, name);
  }
  return s;
}

}  // namespace

// Scripts keep one optional per slot, empty for unnamed slots, and pass the whole list to
// WriteScripts; each script's code comes from scripts/<name>.hsc through ReadCodeFile, which also
// records it for the compile check.
CStream PackScripts(const fs::path& root, const NameTable& names) {
  std::vector<std::optional<ScriptSource>> scripts;
  for (const std::string& name : names.names) {
    if (name.empty()) {
      scripts.emplace_back();
    } else {
      scripts.push_back(ScriptSource{name, ReadCodeFile(root / "scripts" / (name + ".hsc"))});
    }
  }
  CStream s;
  WriteScripts(s, scripts);
  return s;
}

void UnpackScripts(const fs::path& root) {
  for (int32_t i = 0; i < ScriptCount(); ++i) {
    // Only slots with text are written, and their line ends go back to plain line feeds, the
    // reverse of ReadCodeFile's conversion.
    if (auto text = ScriptText(i)) WriteTextFile(root / "scripts" / (ScriptName(i) + ".hsc"), ToFileLineEnds(*text));
  }
}

// The sprite record is assembled from its parts and then read by the runner's own
// reader, which checks it; a missing bounding box is computed the runner's way.
CStream PackSprites(const fs::path& root, const NameTable& names) {
  return WriteList(names, kSpritesSectionVersion, [&](CStream& out, const std::string& name) {
    const fs::path file = root / "sprites" / (name + ".json");
    const Json json = ReadJsonFile(file);
    const Fields f(json, file);
    const std::vector<CBitmap32> frames = ReadFrames(f, root / "sprites" / name);
    // width and height default to frame 0's size, or 1 x 1 when there are no frames; with frames,
    // a given value must equal frame 0's size.
    const int32_t width = f.Int("width", frames.empty() ? 1 : frames[0].Width());
    const int32_t height = f.Int("height", frames.empty() ? 1 : frames[0].Height());
    if (!frames.empty() && (width != frames[0].Width() || height != frames[0].Height())) {
      f.Fail("\"width\" and \"height\" must be the size of the frame images (" + std::to_string(frames[0].Width()) +
             " x " + std::to_string(frames[0].Height()) + ")");
    }
    // The default box covers the whole sprite, so 32 x 16 gives {0, 31, 15, 0}; without "bbox" it
    // only fills the record, since the box is recomputed after reading.
    std::array<int32_t, 4> box = {0, width - 1, height - 1, 0};  // left, right, bottom, top
    const bool explicitBox = f.Has("bbox");
    if (explicitBox) {
      const Json& b = f.At("bbox");
      if (!b.is_array() || b.size() != 4) f.Fail("\"bbox\" must be [left, top, right, bottom]");
      // The JSON order [left, top, right, bottom] becomes the record's left, right, bottom, top,
      // so [1, 2, 30, 40] becomes {1, 30, 40, 2}; UnpackSprites writes the JSON order back.
      box = {b[0].get<int32_t>(), b[2].get<int32_t>(), b[3].get<int32_t>(), b[1].get<int32_t>()};
    }
    // Fields are written in the order the runner's sprite reader expects, and the stream is
    // rewound before ReadRecord parses it.
    CStream record;
    record.WriteInteger(kSpriteRecordVersion);
    record.WriteInteger(width);
    record.WriteInteger(height);
    for (int32_t v : box) record.WriteInteger(v);
    record.WriteBoolean(f.Bool("transparent", true));
    record.WriteBoolean(f.Bool("smooth_edges", false));
    record.WriteBoolean(f.Bool("preload", true));
    record.WriteInteger(f.Int("bbox_mode", 0));
    record.WriteBoolean(f.Bool("precise", true));
    record.WriteInteger(f.Int("xorigin", 0));
    record.WriteInteger(f.Int("yorigin", 0));
    record.WriteInteger(static_cast<int32_t>(frames.size()));
    for (const CBitmap32& frame : frames) WriteImageRecord(record, frame);
    record.Seek(0);
    CSprite sprite;
    // Placed after the last field read, so every key this sprite reader knows has been marked as
    // seen.
    f.RejectUnknown();
    if (!sprite.ReadRecord(record)) f.Fail("the sprite could not be built");
    // Called only after ReadRecord has filled the sprite, and only when no "bbox" was given, so an
    // explicit box is kept as written.
    if (!explicitBox) sprite.ComputeBoundingBox();
    sprite.WriteRecord(out);
  });
}

// Skips empty slots; writes each frame as sprites/<name>/<n>.png and the settings with the box in
// JSON order, which PackSprites reads back.
void UnpackSprites(const fs::path& root) {
  for (int i = 0; i < Sprites().Count(); ++i) {
    const CSprite* s = Sprites().Get(i);
    if (!s) continue;
    const std::string name = Sprites().Name(i);
    const BBoxRect& b = s->BBox();
    Json j{{"frames", s->FrameCount()},
           {"width", s->Width()},
           {"height", s->Height()},
           {"xorigin", s->XOrigin()},
           {"yorigin", s->YOrigin()},
           {"transparent", s->Transparent()},
           {"smooth_edges", s->SmoothEdges()},
           {"preload", s->Preload()},
           {"precise", s->Precise()},
           {"bbox_mode", s->BBoxMode()},
           {"bbox", Json::array({b.left, b.top, b.right, b.bottom})}};
    for (int f = 0; f < s->FrameCount(); ++f) {
      WritePng(root / "sprites" / name / (std::to_string(f) + ".png"), PngFromImage(s->Frame(f)));
    }
    WriteJsonFile(root / "sprites" / (name + ".json"), j);
  }
}

// A background has at most one image, backgrounds/<name>.png; with "image": false no PNG is read,
// width and height default to 0, and the record carries no image data.
CStream PackBackgrounds(const fs::path& root, const NameTable& names) {
  return WriteList(names, kBackgroundsSectionVersion, [&](CStream& out, const std::string& name) {
    const fs::path file = root / "backgrounds" / (name + ".json");
    const Json json = ReadJsonFile(file);
    const Fields f(json, file);
    const bool hasImage = f.Bool("image", true);
    CBitmap32 image;
    if (hasImage) {
      const fs::path png = root / "backgrounds" / (name + ".png");
      std::error_code ec;
      if (!fs::is_regular_file(png, ec)) f.Fail("its image " + png.string() + " is missing (or set \"image\": false)");
      image = ImageFromPng(png);
    }
    CStream record;
    record.WriteInteger(543);
    const int32_t width = f.Int("width", hasImage ? image.Width() : 0);
    const int32_t height = f.Int("height", hasImage ? image.Height() : 0);
    // With an image, any given width and height must equal the PNG's size; without one they are
    // stored as given.
    if (hasImage && (width != image.Width() || height != image.Height())) {
      f.Fail("\"width\" and \"height\" must be the size of the image (" + std::to_string(image.Width()) + " x " +
             std::to_string(image.Height()) + ")");
    }
    record.WriteInteger(width);
    record.WriteInteger(height);
    record.WriteBoolean(f.Bool("transparent", false));
    record.WriteBoolean(f.Bool("smooth_edges", false));
    record.WriteBoolean(f.Bool("preload", true));
    // Tells the reader whether image data follows in the record.
    record.WriteBoolean(hasImage);
    if (hasImage) WriteImageRecord(record, image);
    record.Seek(0);
    CBackground background;
    f.RejectUnknown();
    if (!background.ReadRecord(record)) f.Fail("the background could not be built");
    background.WriteRecord(out);
  });
}

// "image" mirrors whether the background holds image data, so a background without one packs back
// without looking for a PNG.
void UnpackBackgrounds(const fs::path& root) {
  for (int i = 0; i < Backgrounds().Count(); ++i) {
    const CBackground* b = Backgrounds().Get(i);
    if (!b) continue;
    const std::string name = Backgrounds().Name(i);
    Json j{{"width", b->Width()},
           {"height", b->Height()},
           {"transparent", b->Transparent()},
           {"smooth_edges", b->SmoothEdges()},
           {"preload", b->Preload()},
           {"image", b->Image() != nullptr}};
    if (b->Image()) WritePng(root / "backgrounds" / (name + ".png"), PngFromImage(*b->Image()));
    WriteJsonFile(root / "backgrounds" / (name + ".json"), j);
  }
}

// Paths have no file besides their JSON; points default to an empty list, and each point must be
// three numbers.
CStream PackPaths(const fs::path& root, const NameTable& names) {
  return WriteList(names, kPathsSectionVersion, [&](CStream& out, const std::string& name) {
    const fs::path file = root / "paths" / (name + ".json");
    const Json json = ReadJsonFile(file);
    const Fields f(json, file);
    CStream record;
    record.WriteInteger(530);
    record.WriteInteger(f.Int("kind", 0));
    record.WriteBoolean(f.Bool("closed", true));
    record.WriteInteger(f.Int("precision", 4));
    const Json empty = Json::array();
    // empty is declared in the lambda's scope so the reference stays valid when "points" is
    // absent.
    const Json& points = f.Has("points") ? f.At("points") : empty;
    if (!points.is_array()) f.Fail("\"points\" must be a list of [x, y, speed]");
    record.WriteInteger(static_cast<int32_t>(points.size()));
    for (const Json& p : points) {
      if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number()) {
        f.Fail("each point must be [x, y, speed]");
      }
      // Each point becomes three reals in the order x, y, speed.
      for (int k = 0; k < 3; ++k) record.WriteReal(p[k].get<double>());
    }
    record.Seek(0);
    CPath path;
    f.RejectUnknown();
    if (!path.ReadRecord(record)) f.Fail("the path could not be built");
    path.WriteRecord(out);
  });
}

void UnpackPaths(const fs::path& root) {
  for (int i = 0; i < Paths().Count(); ++i) {
    const CPath* p = Paths().Get(i);
    if (!p) continue;
    Json points = Json::array();
    // Points are written as [x, y, speed] arrays, the shape PackPaths checks for.
    for (int k = 0; k < p->PointCount(); ++k) {
      const PathPoint pt = p->Point(k);
      points.push_back(Json::array({pt.x, pt.y, pt.speed}));
    }
    WriteJsonFile(root / "paths" / (Paths().Name(i) + ".json"),
                  Json{{"kind", p->Kind()}, {"closed", p->IsClosed()}, {"precision", p->GetPrecision()},
                       {"points", points}});
  }
}

// A font is rendered from the named system font when the project gives only its
// name and size; an unpacked game keeps its stored glyphs and sheet.
CStream PackFonts(const fs::path& root, const NameTable& names) {
  return WriteList(names, kFontsSectionVersion, [&](CStream& out, const std::string& name) {
    const fs::path file = root / "fonts" / (name + ".json");
    const Json json = ReadJsonFile(file);
    const Fields f(json, file);
    const std::string family = f.String("name", "Arial");
    const int32_t size = f.Int("size", 12);
    const bool bold = f.Bool("bold", false), italic = f.Bool("italic", false);
    const int32_t first = f.Int("first", 32), last = f.Int("last", 127);
    CFont font;
    // Without "glyphs" the font is rendered through CreateSystemFont; RejectUnknown runs first,
    // when only the six fields read above are known, so sheet fields in such a file are refused.
    if (!f.Has("glyphs")) {
      f.RejectUnknown();
      if (!font.CreateSystemFont(family, size, bold, italic, first, last)) {
        f.Fail("no system font matches \"" + family + "\"");
      }
      if (const auto standIn = SystemFontStandIn(family)) {
        std::fprintf(stderr, "hearth-pack: warning: %s: field \"name\": no system font is called \"%s\"; \"%s\" is used\n",
                     file.string().c_str(), family.c_str(), standIn->c_str());
      }
      font.WriteRecord(out);
      return;
    }
    const Json& glyphs = f.At("glyphs");
    if (!glyphs.is_array() || glyphs.size() != 256) f.Fail("\"glyphs\" must list 256 glyphs");
    // Both sizes default to 1, so the PNG is read unless one of them is given as 0 or less; the
    // record takes its sheet size from the PNG itself, not from these fields.
    const bool hasSheet = f.Int("sheet_width", 1) > 0 && f.Int("sheet_height", 1) > 0;
    const RawBitmap sheet = hasSheet ? ReadPng(root / "fonts" / (name + ".png")) : RawBitmap{};
    f.RejectUnknown();
    CStream record;
    record.WriteInteger(kFontRecordVersion);
    record.WriteString(family);
    record.WriteInteger(size);
    record.WriteBoolean(bold);
    record.WriteBoolean(italic);
    record.WriteInteger(first);
    record.WriteInteger(last);
    for (const Json& g : glyphs) {
      // Each glyph must be an array of six values, written in the listed order.
      if (!g.is_array() || g.size() != 6) f.Fail("each glyph must be [x, y, width, height, advance, offset]");
      for (const Json& v : g) record.WriteInteger(v.get<int32_t>());
    }
    record.WriteInteger(sheet.width);
    record.WriteInteger(sheet.height);
    std::vector<uint8_t> alpha(sheet.pixels.size());
    // Only the top byte of each pixel is kept as glyph coverage, matching the white sheet
    // UnpackFonts writes: pixel 0x80FFFFFF gives 0x80. Without a sheet the list is empty.
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = static_cast<uint8_t>(sheet.pixels[i] >> 24);
    record.WriteCompressedBytes(alpha.data(), alpha.size());
    record.Seek(0);
    if (!font.ReadRecord(record)) f.Fail("the font could not be built");
    font.WriteRecord(out);
  });
}

void UnpackFonts(const fs::path& root) {
  for (int i = 0; i < Fonts().Count(); ++i) {
    const CFont* font = Fonts().Get(i);
    if (!font) continue;
    const std::string name = Fonts().Name(i);
    Json glyphs = Json::array();
    for (int c = 0; c < 256; ++c) {
      const Glyph& g = font->GlyphOf(c);
      glyphs.push_back(Json::array({g.x, g.y, g.width, g.height, g.advance, g.offset}));
    }
    // The sheet as white with the glyph coverage in its alpha.
    RawBitmap sheet{font->SheetWidth(), font->SheetHeight(), {}};
    // Each coverage byte becomes white with that alpha (0x40 gives 0x40FFFFFF); the resize then
    // pads to width times height with transparent white or cuts off extra bytes.
    for (uint8_t a : font->GlyphAlpha()) sheet.pixels.push_back(uint32_t(a) << 24 | 0xFFFFFF);
    sheet.pixels.resize(static_cast<size_t>(sheet.width) * sheet.height, 0x00FFFFFF);
    // No PNG is written for an empty sheet, and PackFonts then skips reading one because
    // sheet_width or sheet_height is 0.
    if (sheet.width > 0 && sheet.height > 0) WritePng(root / "fonts" / (name + ".png"), sheet);
    WriteJsonFile(root / "fonts" / (name + ".json"),
                  Json{{"name", font->Name()},
                       {"size", font->Size()},
                       {"bold", font->Bold()},
                       {"italic", font->Italic()},
                       {"first", font->First()},
                       {"last", font->Last()},
                       {"sheet_width", sheet.width},
                       {"sheet_height", sheet.height},
                       {"glyphs", glyphs}});
  }
}

}  // namespace hearth::pack
