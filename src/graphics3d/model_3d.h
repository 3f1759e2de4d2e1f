#pragma once
// 3D models: recorded lists of 3D drawing commands, replayed at any position with any
// texture, and kept in a plain text file of one command per line.

#include <array>
#include <string>
#include <vector>

namespace hearth {

struct ModelCommand {
  int Kind = 0;
  std::array<double, 10> Value{};
};

enum ModelCommandKind : int {
  kModelBegin = 0,
  kModelEnd = 1,
  kModelVertex = 2,
  kModelVertexColor = 3,
  kModelVertexTexture = 4,
  kModelVertexTextureColor = 5,
  kModelVertexNormal = 6,
  kModelVertexNormalColor = 7,
  kModelVertexNormalTexture = 8,
  kModelVertexNormalTextureColor = 9,
  kModelBlock = 10,
  kModelCylinder = 11,
  kModelCone = 12,
  kModelEllipsoid = 13,
  kModelWall = 14,
  kModelFloor = 15,
};

struct C3DModel {
  std::vector<ModelCommand> Commands;
};

int NewModel();
void DestroyModel(int id);
void ClearModel(int id);
bool ModelExists(int id);
const C3DModel* ModelGet(int id);
void AddModelCommand(int id, const ModelCommand& command);
// `path` is a local path (the caller resolves names games give).
bool LoadModel(int id, const std::string& path);
bool SaveModel(int id, const std::string& path);
void DrawModel(int id, double x, double y, double z, int texture);
// Every model gone (program end and tests).
void ClearModels();

// One command line of the file, without its line end.
std::string ModelCommandLine(const ModelCommand& command);

}  // namespace hearth
