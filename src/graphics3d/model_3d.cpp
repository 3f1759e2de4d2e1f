/*
 * Keeps numbered 3D models in a table of owned slots, each a list of commands that carry a kind
 * and ten numbers, and replays them through the builder and shape calls of graphics_3d.h. NewModel
 * reuses the first emptied slot, so an id stays valid until DestroyModel and may later be handed
 * to a new model. SaveModel writes a version line, a count line and one line per command, each
 * ending in CRLF; LoadModel reads that layout back, checks every field, and swaps in the command
 * list only after the whole file has parsed. DrawModel offsets every position by the given point
 * and hands every shape the one texture it receives.
 */
#include "graphics3d/model_3d.h"

#include "base/game_runtime.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "code/conversions.h"
#include "code/error_report.h"
#include "graphics/colors.h"
#include "graphics/draw.h"
#include "graphics3d/graphics_3d.h"

namespace hearth {

namespace {

// Written as the first line of every file; LoadModel refuses any file whose first number differs.
constexpr int kModelFileVersion = 100;

// Owned models by id; a null entry is a destroyed model whose slot NewModel may reuse.
struct ModelTable {
  std::vector<std::unique_ptr<C3DModel>> models;
};
std::vector<std::unique_ptr<C3DModel>>& Table() { return RuntimePart<ModelTable>().models; }

// Null for a negative id, an id past the end, or a destroyed slot, so every public function treats
// all three alike as a missing model.
C3DModel* Get(int id) {
  auto& t = Table();
  if (id < 0 || id >= static_cast<int>(t.size())) return nullptr;
  return t[static_cast<size_t>(id)].get();
}

// Four decimals in either form, so 1.23456 is saved as 1.2346 and loads back that way; 1e10 is
// saved as 1.0000E+10.
std::string Number(double v) {
  char buf[64];
  // Ten digits before the point at most in fixed notation; beyond that the exponent form.
  std::snprintf(buf, sizeof buf, std::fabs(v) >= 1e10 ? "%.4E" : "%.4f", v);
  return buf;
}

// Reads one whole line (either line end); false at the end of the file.
bool ReadLine(std::istream& in, std::string& line) {
  // getline splits only at LF, and the CR of a CRLF line is removed afterwards, so files from
  // SaveModel and LF-only files read alike.
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// p moves past the number only on success, and strtol skips leading blanks, so repeated calls read
// the numbers of one line in turn; errno catches values beyond long, which strtol would clamp.
bool ParseInteger(const char*& p, long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtol(p, &end, 10);
  if (end == p || errno != 0) return false;
  p = end;
  return true;
}

// Same advance-on-success rule as ParseInteger; out-of-range text keeps whatever strtod returned,
// since errno is not examined here.
bool ParseReal(const char*& p, double& out) {
  char* end = nullptr;
  out = std::strtod(p, &end);
  if (end == p) return false;
  p = end;
  return true;
}

// Reports a run error naming the file and the reason, then returns false so LoadModel can return
// its result directly.
bool Refuse(const std::string& path, const char* why) {
  ReportRunError("Cannot load model file " + path + ": " + why + ".", false);
  return false;
}

int Rounded(double v) { return RoundToInt32(v); }

// Colours are stored as doubles, so they are rounded to an integer before conversion together with
// their alpha.
uint32_t Color(double color, double alpha) { return ToDeviceColor(Rounded(color), alpha); }

}  // namespace

// First free slot wins: after models 0, 1, 2 and DestroyModel(1), the next NewModel returns 1;
// with no free slot the table grows by one.
int NewModel() {
  auto& t = Table();
  for (size_t i = 0; i < t.size(); ++i) {
    if (!t[i]) {
      t[i] = std::make_unique<C3DModel>();
      return static_cast<int>(i);
    }
  }
  t.push_back(std::make_unique<C3DModel>());
  return static_cast<int>(t.size()) - 1;
}

// The slot stays, now null, so ids of later models never shift.
void DestroyModel(int id) {
  if (Get(id)) Table()[static_cast<size_t>(id)].reset();
}

void ClearModel(int id) {
  if (C3DModel* m = Get(id)) m->Commands.clear();
}

bool ModelExists(int id) { return Get(id) != nullptr; }
const C3DModel* ModelGet(int id) { return Get(id); }

// Unknown or destroyed ids are ignored; the kind is not checked here.
void AddModelCommand(int id, const ModelCommand& command) {
  if (C3DModel* m = Get(id)) m->Commands.push_back(command);
}

// The kind as a plain integer, then all ten values with a space before each, used or not: kind 2
// at (1, 2, 3) gives "2 1.0000 2.0000 3.0000" followed by seven " 0.0000".
std::string ModelCommandLine(const ModelCommand& c) {
  std::string line = std::to_string(c.Kind);
  for (double v : c.Value) {
    line += ' ';
    line += Number(v);
  }
  return line;
}

// False for a missing model, a file that cannot be opened, or a stream failure after the flush; a
// write that fails midway leaves a partly written file.
bool SaveModel(int id, const std::string& path) {
  const C3DModel* m = Get(id);
  if (!m) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // Binary mode keeps these CRLF endings byte for byte.
  out << kModelFileVersion << "\r\n" << m->Commands.size() << "\r\n";
  for (const ModelCommand& c : m->Commands) out << ModelCommandLine(c) << "\r\n";
  out.flush();
  return static_cast<bool>(out);
}

// The whole file is read before the model changes: a damaged file leaves the model as
// it was instead of half replaced.
bool LoadModel(int id, const std::string& path) {
  C3DModel* m = Get(id);
  if (!m) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  long version = 0, count = 0;
  const char* p = nullptr;
  // p is reassigned inside the condition so ParseInteger reads from the start of the line just
  // read; text after the number is not checked.
  if (!ReadLine(in, line) || !ParseInteger(p = line.c_str(), version)) return Refuse(path, "no version");
  if (version != kModelFileVersion) return Refuse(path, ("unknown version " + std::to_string(version)).c_str());
  // A negative count is refused; a count of zero loads an empty model.
  if (!ReadLine(in, line) || !ParseInteger(p = line.c_str(), count) || count < 0)
    return Refuse(path, "no command count");
  std::vector<ModelCommand> commands;
  // Lines beyond the counted commands are never read.
  for (long i = 0; i < count; ++i) {
    if (!ReadLine(in, line)) return Refuse(path, "fewer commands than its count says");
    ModelCommand c;
    long kind = 0;
    p = line.c_str();
    // Only kinds from kModelBegin to kModelFloor are accepted, the same range DrawModel handles.
    if (!ParseInteger(p, kind) || kind < kModelBegin || kind > kModelFloor)
      return Refuse(path, "a command of unknown kind");
    c.Kind = static_cast<int>(kind);
    // Exactly ten numbers are required on every line, whatever the kind; any text after them is
    // ignored.
    for (double& v : c.Value)
      if (!ParseReal(p, v)) return Refuse(path, "a command with missing values");
    commands.push_back(c);
  }
  // Reached only when every command parsed, which is what keeps a failed load from touching the
  // model.
  m->Commands = std::move(commands);
  return true;
}

void DrawModel(int id, double x, double y, double z, int texture) {
  const C3DModel* m = Get(id);
  if (!m) return;
  // Read once before the loop, so every vertex without its own colour gets the drawing colour
  // current when replay starts.
  const uint32_t current = Draw().DrawColor;
  for (const ModelCommand& c : m->Commands) {
    const auto& v = c.Value;
    // Values 0 to 2 are a position shifted by the draw point; for shapes, values 3 to 5 are the
    // second corner, shifted likewise.
    const double px = v[0] + x, py = v[1] + y, pz = v[2] + z;
    switch (c.Kind) {
      // For Begin, value 0 is the primitive kind, so px is unused; the texture is always the
      // caller's, since commands store none.
      case kModelBegin: Begin3D(Rounded(v[0]), texture); break;
      case kModelEnd: End3D(); break;
      // Kinds without a normal pass (0, 0, 0), and kinds without texture coordinates pass (0, 0).
      case kModelVertex: AddVertex3D(px, py, pz, 0, 0, 0, current, 0, 0); break;
      // Colour and alpha follow whatever the kind already uses, so their slots move: 3 and 4 here,
      // 5 and 6 after texture, 6 and 7 after a normal, 8 and 9 after both.
      case kModelVertexColor: AddVertex3D(px, py, pz, 0, 0, 0, Color(v[3], v[4]), 0, 0); break;
      case kModelVertexTexture: AddVertex3D(px, py, pz, 0, 0, 0, current, v[3], v[4]); break;
      case kModelVertexTextureColor: AddVertex3D(px, py, pz, 0, 0, 0, Color(v[5], v[6]), v[3], v[4]); break;
      case kModelVertexNormal: AddVertex3D(px, py, pz, v[3], v[4], v[5], current, 0, 0); break;
      case kModelVertexNormalColor: AddVertex3D(px, py, pz, v[3], v[4], v[5], Color(v[6], v[7]), 0, 0); break;
      case kModelVertexNormalTexture: AddVertex3D(px, py, pz, v[3], v[4], v[5], current, v[6], v[7]); break;
      case kModelVertexNormalTextureColor:
        AddVertex3D(px, py, pz, v[3], v[4], v[5], Color(v[8], v[9]), v[6], v[7]);
        break;
      case kModelBlock: DrawBlock(px, py, pz, v[3] + x, v[4] + y, v[5] + z, texture, v[6], v[7]); break;
      case kModelCylinder:
        // Value 8 at 0.5 or more closes the ends; value 9, rounded, is the step count.
        DrawCylinder(px, py, pz, v[3] + x, v[4] + y, v[5] + z, texture, v[6], v[7], v[8] >= 0.5, Rounded(v[9]));
        break;
      case kModelCone:
        DrawCone(px, py, pz, v[3] + x, v[4] + y, v[5] + z, texture, v[6], v[7], v[8] >= 0.5, Rounded(v[9]));
        break;
      case kModelEllipsoid:
        DrawEllipsoid(px, py, pz, v[3] + x, v[4] + y, v[5] + z, texture, v[6], v[7], Rounded(v[8]));
        break;
      case kModelWall: DrawWall(px, py, pz, v[3] + x, v[4] + y, v[5] + z, texture, v[6], v[7]); break;
      case kModelFloor: DrawFloor(px, py, pz, v[3] + x, v[4] + y, v[5] + z, texture, v[6], v[7]); break;
      // Kinds outside the enum, which AddModelCommand lets in, are skipped.
      default: break;
    }
  }
}

// Removes every slot as well, so the next NewModel returns 0.
void ClearModels() { Table().clear(); }

}  // namespace hearth
