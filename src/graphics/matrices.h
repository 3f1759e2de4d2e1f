/*
 * Each builder starts from the identity, or from zero for the two perspective forms, and writes
 * only the entries that differ, indexed as glm's m[column][row]. The rotation, view and projection
 * builders share no state; callers chain their results through Multiply.
 */
#pragma once
// Matrix builders in the left-handed, row-vector conventions games and the device
// use (v' = v × M), expressed as glm column-vector matrices (the transpose), so that
// "multiply a then b" is b * a here.

#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/geometric.hpp>

namespace hearth::mat {

inline glm::mat4 Identity() { return glm::mat4(1.0f); }

inline glm::mat4 Scaling(float sx, float sy, float sz) {
  glm::mat4 m(1.0f);
  m[0][0] = sx;
  m[1][1] = sy;
  m[2][2] = sz;
  return m;
}

inline glm::mat4 Translation(float x, float y, float z) {
  glm::mat4 m(1.0f);
  // Translation sits in column 3, so a point with w = 1 picks it up: Translation(5, 0, 0) maps (1,
  // 2, 3) to (6, 2, 3).
  m[3][0] = x;
  m[3][1] = y;
  m[3][2] = z;
  return m;
}

inline glm::mat4 RotationX(float a) {
  glm::mat4 m(1.0f);
  const float c = std::cos(a), s = std::sin(a);
  m[1][1] = c;
  // With a = 90 degrees the y axis (0, 1, 0) goes to column 1, (0, c, s) = (0, 0, 1).
  m[2][1] = -s;
  m[1][2] = s;
  m[2][2] = c;
  return m;
}

inline glm::mat4 RotationY(float a) {
  glm::mat4 m(1.0f);
  const float c = std::cos(a), s = std::sin(a);
  m[0][0] = c;
  m[2][0] = s;
  m[0][2] = -s;
  m[2][2] = c;
  return m;
}

inline glm::mat4 RotationZ(float a) {
  glm::mat4 m(1.0f);
  const float c = std::cos(a), s = std::sin(a);
  m[0][0] = c;
  m[1][0] = -s;
  m[0][1] = s;
  m[1][1] = c;
  return m;
}

inline glm::mat4 RotationAxis(glm::vec3 axis, float a) {
  // The axis is normalized first, so any nonzero length gives the same rotation.
  const glm::vec3 n = glm::normalize(axis);
  const float c = std::cos(a), s = std::sin(a), t = 1.0f - c;
  glm::mat4 m(1.0f);
  // Rows of the row-vector form become columns here.
  m[0][0] = t * n.x * n.x + c;
  m[1][0] = t * n.x * n.y - s * n.z;
  m[2][0] = t * n.x * n.z + s * n.y;
  m[0][1] = t * n.x * n.y + s * n.z;
  m[1][1] = t * n.y * n.y + c;
  m[2][1] = t * n.y * n.z - s * n.x;
  m[0][2] = t * n.x * n.z - s * n.y;
  m[1][2] = t * n.y * n.z + s * n.x;
  m[2][2] = t * n.z * n.z + c;
  return m;
}

// a then b.
inline glm::mat4 Multiply(const glm::mat4& a, const glm::mat4& b) { return b * a; }

inline glm::mat4 LookAtLH(glm::vec3 eye, glm::vec3 at, glm::vec3 up) {
  // z points from eye to at, x is perpendicular to up and z, and y completes the basis; each
  // becomes a row of the upper 3 x 3, and the last column holds the negated dot products, so eye
  // itself maps to the origin.
  const glm::vec3 z = glm::normalize(at - eye);
  const glm::vec3 x = glm::normalize(glm::cross(up, z));
  const glm::vec3 y = glm::cross(z, x);
  glm::mat4 m(1.0f);
  m[0][0] = x.x;
  m[1][0] = x.y;
  m[2][0] = x.z;
  m[0][1] = y.x;
  m[1][1] = y.y;
  m[2][1] = y.z;
  m[0][2] = z.x;
  m[1][2] = z.y;
  m[2][2] = z.z;
  m[3][0] = -glm::dot(x, eye);
  m[3][1] = -glm::dot(y, eye);
  m[3][2] = -glm::dot(z, eye);
  return m;
}

// Depth 0 at the near plane, 1 at the far plane.
inline glm::mat4 OrthoLH(float w, float h, float zn, float zf) {
  glm::mat4 m(1.0f);
  m[0][0] = 2.0f / w;
  m[1][1] = 2.0f / h;
  m[2][2] = 1.0f / (zf - zn);
  // With zn = 1 and zf = 101, view depth z maps to z / 100 - 0.01 = (z - 1) / 100. No x or y
  // offset is added, so the origin is the centre of the view.
  m[3][2] = zn / (zn - zf);
  return m;
}

inline glm::mat4 PerspectiveLH(float w, float h, float zn, float zf) {
  glm::mat4 m(0.0f);
  m[0][0] = 2.0f * zn / w;
  m[1][1] = 2.0f * zn / h;
  m[2][2] = zf / (zf - zn);
  // m[2][3] = 1 copies view z into w; after the divide, depth is zf (z - zn) / (z (zf - zn)). With
  // zn = 1 and zf = 100, z = 1 gives 0 and z = 100 gives 1.
  m[2][3] = 1.0f;
  m[3][2] = zn * zf / (zn - zf);
  return m;
}

inline glm::mat4 PerspectiveFovLH(float fovy, float aspect, float zn, float zf) {
  // ys is the cotangent of half the vertical field of view, and xs divides it by the aspect: fovy
  // = pi / 2 gives ys = 1, and aspect 4 / 3 then gives xs = 0.75.
  const float ys = 1.0f / std::tan(fovy / 2.0f);
  const float xs = ys / aspect;
  glm::mat4 m(0.0f);
  m[0][0] = xs;
  m[1][1] = ys;
  m[2][2] = zf / (zf - zn);
  m[2][3] = 1.0f;
  // This is the same depth mapping as PerspectiveLH, with the sign moved into the numerator.
  m[3][2] = -zn * zf / (zf - zn);
  return m;
}

}  // namespace hearth::mat
