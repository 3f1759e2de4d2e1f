#pragma once
// Drawing in three dimensions on the 2D device: the 3D mode switch, cameras, the world
// transformation with its stack, a primitive builder whose vertices carry normals, the
// ready-made shapes and the lights. Coordinates are those of 2D drawing (x right,
// y down) with z away from the viewer; the shapes take z as their height.

#include <array>
#include <cstdint>

#include <glm/mat4x4.hpp>

#include "platform/gl_device_3d.h"

namespace hearth {

inline constexpr int kTransformStackSize = 1001;
inline constexpr int kMax3DVertices = 1001;

struct Graphics3DState {
  std::array<glm::mat4, kTransformStackSize> TransformStack{};
  int TransformTop = -1;
  int Primitive3DKind = 0;
  int Primitive3DTexture = -1;
  int Primitive3DCount = 0;
  std::array<Vertex3D, kMax3DVertices> Primitive3DVertices{};
};

Graphics3DState& Graphics3D();
// Empty stack and builder (game start and tests).
void ResetGraphics3D();

// Switches 3D mode (with perspective and hidden-surface removal); false, after telling
// the player, when the device cannot be rebuilt that way.
bool Start3DMode(bool on);

void SetCamera(double xfrom, double yfrom, double zfrom, double xto, double yto, double zto, double xup, double yup,
               double zup);
void SetCameraPerspective(double xfrom, double yfrom, double zfrom, double xto, double yto, double zto, double xup,
                          double yup, double zup, double angle, double aspect, double znear, double zfar);
void SetOrthoProjection(double x, double y, double w, double h, double angle);
void SetPerspectiveProjection(double x, double y, double w, double h, double angle);

void SetWorld(const glm::mat4& m);
void AddWorld(const glm::mat4& m);
// Angles in degrees, turning as rotations do on the screen.
glm::mat4 RotationXDegrees(double angle);
glm::mat4 RotationYDegrees(double angle);
glm::mat4 RotationZDegrees(double angle);
glm::mat4 RotationAxisDegrees(double xa, double ya, double za, double angle);

void TransformStackClear();
bool TransformStackEmpty();
bool TransformStackPush();
bool TransformStackPop();
bool TransformStackTop();
bool TransformStackDiscard();

void Begin3D(int kind, int texture);
void AddVertex3D(double x, double y, double z, double nx, double ny, double nz, uint32_t color, double u, double v);
void End3D();

void DrawBlock(double x1, double y1, double z1, double x2, double y2, double z2, int texture, double hr, double vr);
void DrawWall(double x1, double y1, double z1, double x2, double y2, double z2, int texture, double hr, double vr);
void DrawFloor(double x1, double y1, double z1, double x2, double y2, double z2, int texture, double hr, double vr);
void DrawCylinder(double x1, double y1, double z1, double x2, double y2, double z2, int texture, double hr, double vr,
                  bool closed, int steps);
void DrawCone(double x1, double y1, double z1, double x2, double y2, double z2, int texture, double hr, double vr,
              bool closed, int steps);
void DrawEllipsoid(double x1, double y1, double z1, double x2, double y2, double z2, int texture, double hr,
                   double vr, int steps);

// Colours as games give them (0xBBGGRR).
void DefineDirectionalLight(int index, double dx, double dy, double dz, int64_t color);
void DefinePointLight(int index, double x, double y, double z, double range, int64_t color);
void EnableLight(int index, bool on);

void Register3DFunctions();

}  // namespace hearth
