/*
 * Drives 3D drawing: it switches 3D mode by resetting the device, builds the camera, projection
 * and world matrices, and keeps a stack of saved world matrices in Graphics3DState. Vertices of
 * one primitive are collected between Begin3D and End3D, and End3D binds the texture, submits them
 * and unbinds. The solid shapes are built only from these Begin3D, vertex and End3D calls,
 * coloured with the current draw colour and with texture repeat forced on for the shape's
 * duration. Lights are converted from script colours into GlLight values and handed to the GL
 * layer, which must be reset again after each device reset.
 */
#include "graphics3d/graphics_3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/game_runtime.h"
#include "base/messages.h"
#include "graphics/device.h"
#include "graphics/draw.h"
#include "graphics/matrices.h"
#include "graphics/texture.h"

namespace hearth {

namespace {

constexpr double kPi = std::numbers::pi;

float F(double v) { return static_cast<float>(v); }

// The sign is flipped, so 90 degrees becomes -π/2. The field of view in SetCameraPerspective does
// not pass through here and stays positive.
double Radians(double degrees) { return -degrees * kPi / 180.0; }

// Shapes tile their texture whatever the repeat setting says, and leave it as it was.
class RepeatForShape {
 public:
  // Saves the current repeat setting and forces repeat on. The destructor restores the saved value
  // on every exit, including DrawWall's early return.
  RepeatForShape() : before_(Settings().Repeat) { SetTextureRepeat(true); }
  ~RepeatForShape() { SetTextureRepeat(before_); }
  // Copying is deleted so that the saved setting is restored exactly once.
  RepeatForShape(const RepeatForShape&) = delete;
  RepeatForShape& operator=(const RepeatForShape&) = delete;

 private:
  bool before_;
};

inline void Vertex(double x, double y, double z, double nx, double ny, double nz, double u, double v) {
  AddVertex3D(x, y, z, nx, ny, nz, Draw().DrawColor, u, v);
}

// For example, 200 becomes 128 and 1 becomes 3. The upper bound keeps steps + 1 ring points inside
// the 129-entry arrays of Ring.
void ClampSteps(int& steps) { steps = std::clamp(steps, 3, 128); }

// Ring points: cosines and sines of 2πi / steps for i = 0 … steps.
struct Ring {
  // The entry at i = steps has angle 2π and repeats point 0, so strips and fans close without a
  // gap.
  std::array<double, 129> c{}, s{};
  explicit Ring(int steps) {
    for (int i = 0; i <= steps; ++i) {
      const double a = 2.0 * kPi * i / steps;
      c[i] = std::cos(a);
      s[i] = std::sin(a);
    }
  }
};

// Walks the rim from steps down to 0, the reverse of the top cap's order, so the fan winds the
// other way and faces -z. Every cap vertex has texture coordinates (0, 0).
void BottomCap(double cx, double cy, double rx, double ry, double z1, int texture, const Ring& r, int steps) {
  Begin3D(static_cast<int>(PrimitiveKind::TriangleFan), texture);
  Vertex(cx, cy, z1, 0, 0, -1, 0, 0);
  for (int i = steps; i >= 0; --i) Vertex(cx + rx * r.c[i], cy + ry * r.s[i], z1, 0, 0, -1, 0, 0);
  End3D();
}

}  // namespace

Graphics3DState& Graphics3D() {
  return RuntimePart<Graphics3DState>();
}

// A TransformTop of -1 marks an empty stack and a texture of -1 means no texture. The lights are
// reset along with the rest.
void ResetGraphics3D() {
  Graphics3DState& s = Graphics3D();
  s.TransformTop = -1;
  s.Primitive3DKind = 0;
  s.Primitive3DTexture = -1;
  s.Primitive3DCount = 0;
  GlResetLights();
}

// Asking for the mode already in effect returns true and touches nothing. Perspective and
// hidden-surface removal follow the mode, and lights are reset after each device reset because the
// reset forgets them.
bool Start3DMode(bool on) {
  RenderSettings& s = Settings();
  if (s.Mode3D == on) return true;
  s.Mode3D = on;
  s.Perspective = on;
  SetHidden(on);
  if (ResetDevice()) {
    GlResetLights();
    return true;
  }
  // On failure the code falls back to 2D, resets the device again and returns false. The result of
  // that second reset is not checked.
  ShowMessage("Failed to use 3D mode.");
  s.Mode3D = false;
  ResetDevice();
  GlResetLights();
  return false;
}

void SetCamera(double xfrom, double yfrom, double zfrom, double xto, double yto, double zto, double xup, double yup,
               double zup) {
  SetViewTransform(
      mat::LookAtLH({F(xfrom), F(yfrom), F(zfrom)}, {F(xto), F(yto), F(zto)}, {F(xup), F(yup), F(zup)}));
}

void SetCameraPerspective(double xfrom, double yfrom, double zfrom, double xto, double yto, double zto, double xup,
                          double yup, double zup, double angle, double aspect, double znear, double zfar) {
  SetCamera(xfrom, yfrom, zfrom, xto, yto, zto, xup, yup, zup);
  // The field of view is in degrees and converted without the sign flip, so 45 becomes π/4.
  SetProjectionTransform(mat::PerspectiveFovLH(F(angle * kPi / 180.0), F(aspect), F(znear), F(zfar)));
}

namespace {

// For example, angle 0 gives up = (0, 1, 0), and angle 90 gives t = -π/2, so up = (-1, 0, 0).
glm::vec3 UpFor(double angle) {
  const double t = Radians(angle);
  return {F(std::sin(t)), F(std::cos(t)), 0.0f};
}

}  // namespace

void SetOrthoProjection(double x, double y, double w, double h, double angle) {
  const float cx = F(x + w / 2), cy = F(y + h / 2);
  // The eye sits over the rectangle's centre at z = -16000 and looks toward +z. With near 1 and
  // far 32000, the visible depth runs from about z = -15999 to z = 16000.
  SetViewTransform(mat::LookAtLH({cx, cy, -16000.0f}, {cx, cy, 0.0f}, UpFor(angle)));
  // The height is passed as -h, which flips y so that it grows downward as in 2D drawing.
  SetProjectionTransform(mat::OrthoLH(F(w), F(-h), 1.0f, 32000.0f));
}

void SetPerspectiveProjection(double x, double y, double w, double h, double angle) {
  const float cx = F(x + w / 2), cy = F(y + h / 2);
  // The eye stands back from the centre by a distance equal to the width w. The aspect value
  // passed is h / w.
  SetViewTransform(mat::LookAtLH({cx, cy, F(-w)}, {cx, cy, 0.0f}, UpFor(angle)));
  SetProjectionTransform(mat::PerspectiveLH(1.0f, F(h / w), 1.0f, 32000.0f));
}

void SetWorld(const glm::mat4& m) { SetWorldTransform(m); }

void AddWorld(const glm::mat4& m) { SetWorldTransform(mat::Multiply(WorldTransform(), m)); }

glm::mat4 RotationXDegrees(double angle) { return mat::RotationX(F(Radians(angle))); }
glm::mat4 RotationYDegrees(double angle) { return mat::RotationY(F(Radians(angle))); }
glm::mat4 RotationZDegrees(double angle) { return mat::RotationZ(F(Radians(angle))); }
glm::mat4 RotationAxisDegrees(double xa, double ya, double za, double angle) {
  // A zero axis names no rotation; normalising it would give NaNs everywhere.
  if (xa == 0 && ya == 0 && za == 0) return mat::Identity();
  return mat::RotationAxis({F(xa), F(ya), F(za)}, F(Radians(angle)));
}

void TransformStackClear() { Graphics3D().TransformTop = -1; }
bool TransformStackEmpty() { return Graphics3D().TransformTop < 0; }

bool TransformStackPush() {
  Graphics3DState& s = Graphics3D();
  // Holds at most kTransformStackSize matrices. A push onto a full stack returns false and changes
  // nothing.
  if (s.TransformTop >= kTransformStackSize - 1) return false;
  s.TransformStack[++s.TransformTop] = WorldTransform();
  return true;
}

bool TransformStackPop() {
  Graphics3DState& s = Graphics3D();
  if (s.TransformTop < 0) return false;
  // Pop restores and removes the top matrix, Top restores it and keeps it, and Discard removes it
  // without restoring.
  SetWorldTransform(s.TransformStack[s.TransformTop--]);
  return true;
}

bool TransformStackTop() {
  Graphics3DState& s = Graphics3D();
  if (s.TransformTop < 0) return false;
  SetWorldTransform(s.TransformStack[s.TransformTop]);
  return true;
}

bool TransformStackDiscard() {
  Graphics3DState& s = Graphics3D();
  if (s.TransformTop < 0) return false;
  --s.TransformTop;
  return true;
}

void Begin3D(int kind, int texture) {
  Graphics3DState& s = Graphics3D();
  // Resetting the count means a Begin3D while a primitive is still open drops its collected
  // vertices without drawing them.
  s.Primitive3DCount = 0;
  s.Primitive3DKind = kind;
  s.Primitive3DTexture = texture;
}

void AddVertex3D(double x, double y, double z, double nx, double ny, double nz, uint32_t color, double u, double v) {
  Graphics3DState& s = Graphics3D();
  // Vertices beyond kMax3DVertices are dropped silently, and the caller gets no status.
  if (s.Primitive3DCount >= kMax3DVertices) return;
  s.Primitive3DVertices[s.Primitive3DCount++] = {F(x), F(y), F(z), F(nx), F(ny), F(nz), color, F(u), F(v)};
}

void End3D() {
  const Graphics3DState& s = Graphics3D();
  const int n = s.Primitive3DCount;
  // Nothing is drawn when the collected vertices make no whole primitive of the chosen kind, or
  // when there is no device. The count is not reset here.
  if (PrimitiveCount(s.Primitive3DKind, n) < 1 || !DeviceExists()) return;
  BindTexture(s.Primitive3DTexture);
  GlDraw3D(static_cast<PrimitiveKind>(s.Primitive3DKind), s.Primitive3DVertices.data(), n);
  // Unbinding afterwards keeps the primitive's texture from staying bound for later drawing.
  BindTexture(-1);
}

// Six faces, each a four-vertex fan with an axis-aligned normal, in this order: z1 (-z), z2 (+z),
// y2, x2, y1, x1. u runs from 0 to hr and v from 0 to vr, and with repeat forced on these act as
// repeat counts.
void DrawBlock(double x1, double y1, double z1, double x2, double y2, double z2, int texture, double hr, double vr) {
  RepeatForShape repeat;
  constexpr int kFan = static_cast<int>(PrimitiveKind::TriangleFan);
  Begin3D(kFan, texture);
  Vertex(x1, y1, z1, 0, 0, -1, 0, 0);
  Vertex(x1, y2, z1, 0, 0, -1, 0, vr);
  Vertex(x2, y2, z1, 0, 0, -1, hr, vr);
  Vertex(x2, y1, z1, 0, 0, -1, hr, 0);
  End3D();
  Begin3D(kFan, texture);
  Vertex(x1, y1, z2, 0, 0, 1, 0, 0);
  Vertex(x2, y1, z2, 0, 0, 1, hr, 0);
  Vertex(x2, y2, z2, 0, 0, 1, hr, vr);
  Vertex(x1, y2, z2, 0, 0, 1, 0, vr);
  End3D();
  Begin3D(kFan, texture);
  Vertex(x1, y2, z1, 0, 1, 0, 0, 0);
  Vertex(x1, y2, z2, 0, 1, 0, 0, vr);
  Vertex(x2, y2, z2, 0, 1, 0, hr, vr);
  Vertex(x2, y2, z1, 0, 1, 0, hr, 0);
  End3D();
  Begin3D(kFan, texture);
  Vertex(x2, y2, z1, 1, 0, 0, 0, 0);
  Vertex(x2, y2, z2, 1, 0, 0, 0, vr);
  Vertex(x2, y1, z2, 1, 0, 0, hr, vr);
  Vertex(x2, y1, z1, 1, 0, 0, hr, 0);
  End3D();
  Begin3D(kFan, texture);
  Vertex(x2, y1, z1, 0, -1, 0, 0, 0);
  Vertex(x2, y1, z2, 0, -1, 0, 0, vr);
  Vertex(x1, y1, z2, 0, -1, 0, hr, vr);
  Vertex(x1, y1, z1, 0, -1, 0, hr, 0);
  End3D();
  Begin3D(kFan, texture);
  Vertex(x1, y1, z1, -1, 0, 0, 0, 0);
  Vertex(x1, y1, z2, -1, 0, 0, 0, vr);
  Vertex(x1, y2, z2, -1, 0, 0, hr, vr);
  Vertex(x1, y2, z1, -1, 0, 0, hr, 0);
  End3D();
}

void DrawWall(double x1, double y1, double z1, double x2, double y2, double z2, int texture, double hr, double vr) {
  RepeatForShape repeat;
  const double len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  if (len == 0) return;
  // The normal is perpendicular to the wall in the xy plane. For example, from (0, 0) to (10, 0)
  // gives len 10 and normal (0, -1).
  const double nx = (y2 - y1) / len, ny = -(x2 - x1) / len;
  Begin3D(static_cast<int>(PrimitiveKind::TriangleFan), texture);
  Vertex(x1, y1, z1, nx, ny, 0, 0, 0);
  Vertex(x2, y2, z1, nx, ny, 0, hr, 0);
  Vertex(x2, y2, z2, nx, ny, 0, hr, vr);
  Vertex(x1, y1, z2, nx, ny, 0, 0, vr);
  End3D();
}

void DrawFloor(double x1, double y1, double z1, double x2, double y2, double z2, int texture, double hr, double vr) {
  RepeatForShape repeat;
  Begin3D(static_cast<int>(PrimitiveKind::TriangleFan), texture);
  // z goes from z1 along the x1 edge to z2 along the x2 edge, so the floor can slope along x. The
  // normal stays +z whatever the slope.
  Vertex(x1, y1, z1, 0, 0, 1, 0, 0);
  Vertex(x1, y2, z1, 0, 0, 1, 0, vr);
  Vertex(x2, y2, z2, 0, 0, 1, hr, vr);
  Vertex(x2, y1, z2, 0, 0, 1, hr, 0);
  End3D();
}

void DrawCylinder(double x1, double y1, double z1, double x2, double y2, double z2, int texture, double hr, double vr,
                  bool closed, int steps) {
  RepeatForShape repeat;
  ClampSteps(steps);
  const Ring r(steps);
  // If x2 < x1 or y2 < y1 the radius is negative, and the ring is walked mirrored.
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
  if (closed) {
    Begin3D(static_cast<int>(PrimitiveKind::TriangleFan), texture);
    // Every top-cap vertex, centre and rim alike, gets the same texture coordinates (0, vr).
    Vertex(cx, cy, z2, 0, 0, 1, 0, vr);
    for (int i = 0; i <= steps; ++i) Vertex(cx + rx * r.c[i], cy + ry * r.s[i], z2, 0, 0, 1, 0, vr);
    End3D();
  }
  Begin3D(static_cast<int>(PrimitiveKind::TriangleStrip), texture);
  for (int i = 0; i <= steps; ++i) {
    // Each angle pairs a top point with a bottom point. u spreads over steps + 1 columns; for
    // example, steps 4 and hr 1 give u = 0, 0.25, 0.5, 0.75 and 1. The normals are unit-circle
    // directions and are not scaled by the radii.
    const double u = hr * i / steps, px = cx + rx * r.c[i], py = cy + ry * r.s[i];
    Vertex(px, py, z2, r.c[i], r.s[i], 0, u, vr);
    Vertex(px, py, z1, r.c[i], r.s[i], 0, u, 0);
  }
  End3D();
  if (closed) BottomCap(cx, cy, rx, ry, z1, texture, r, steps);
}

void DrawCone(double x1, double y1, double z1, double x2, double y2, double z2, int texture, double hr, double vr,
              bool closed, int steps) {
  RepeatForShape repeat;
  ClampSteps(steps);
  const Ring r(steps);
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
  Begin3D(static_cast<int>(PrimitiveKind::TriangleStrip), texture);
  for (int i = 0; i <= steps; ++i) {
    const double u = hr * i / steps;
    // The apex is emitted once per step, each time with that column's u, so each pair of strip
    // triangles includes it. The apex normal is +z.
    Vertex(cx, cy, z2, 0, 0, 1, u, vr);
    Vertex(cx + rx * r.c[i], cy + ry * r.s[i], z1, r.c[i], r.s[i], 0, u, 0);
  }
  End3D();
  if (closed) BottomCap(cx, cy, rx, ry, z1, texture, r, steps);
}

void DrawEllipsoid(double x1, double y1, double z1, double x2, double y2, double z2, int texture, double hr,
                   double vr, int steps) {
  RepeatForShape repeat;
  ClampSteps(steps);
  const Ring r(steps);
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, cz = (z1 + z2) / 2;
  const double rx = (x2 - x1) / 2, ry = (y2 - y1) / 2, rz = (z2 - z1) / 2;
  // The bands run from angle 0, where z = z2, to π, where z = z1. For example, steps 24 gives 12
  // bands of π/12 each, and steps 3 gives 2 bands.
  const int bands = (steps + 1) / 2;
  for (int band = 0; band < bands; ++band) {
    const double a = band * kPi / bands, b = (band + 1) * kPi / bands;
    const double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b);
    Begin3D(static_cast<int>(PrimitiveKind::TriangleStrip), texture);
    for (int i = 0; i <= steps; ++i) {
      const double u = hr * i / steps;
      // v grows from 0 at the z2 pole to vr at the z1 pole, and u goes from 0 to hr around each
      // band.
      Vertex(cx + rx * sa * r.c[i], cy + ry * sa * r.s[i], cz + rz * ca, sa * r.c[i], sa * r.s[i], ca, u,
             vr * band / bands);
      Vertex(cx + rx * sb * r.c[i], cy + ry * sb * r.s[i], cz + rz * cb, sb * r.c[i], sb * r.s[i], cb, u,
             vr * (band + 1) / bands);
    }
    End3D();
  }
}

namespace {

glm::vec3 Diffuse(int64_t color) {
  const auto c = static_cast<uint32_t>(color);
  // The first component comes from the lowest byte, the second from the next byte and the third
  // from the byte above that. For example, 0x0000FF gives (1, 0, 0).
  return {F((c & 0xFF) / 255.0), F(((c >> 8) & 0xFF) / 255.0), F(((c >> 16) & 0xFF) / 255.0)};
}

}  // namespace

void DefineDirectionalLight(int index, double dx, double dy, double dz, int64_t color) {
  GlLight l;
  l.diffuse = Diffuse(color);
  // The direction is passed on without being normalised.
  l.direction = {F(dx), F(dy), F(dz)};
  GlSetLight(index, l);
}

void DefinePointLight(int index, double x, double y, double z, double range, int64_t color) {
  GlLight l;
  l.point = true;
  l.diffuse = Diffuse(color);
  l.position = {F(x), F(y), F(z)};
  l.range = F(range);
  l.attenuation0 = 1.0f;
  // Linear attenuation is 4 / range, so range 100 gives 0.04. A range of 0 or less gives 0, which
  // avoids dividing by zero and leaves only the constant term of 1.
  l.attenuation1 = range > 0 ? F(4.0 / range) : 0.0f;
  GlSetLight(index, l);
}

void EnableLight(int index, bool on) { GlEnableLight(index, on); }

}  // namespace hearth
