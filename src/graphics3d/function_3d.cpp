// Built-in functions of 3D drawing and 3D models.
#include "code/builtin.h"
#include "graphics/colors.h"
#include "graphics/device.h"
#include "graphics/draw.h"
#include "graphics/matrices.h"
#include "graphics3d/graphics_3d.h"
#include "graphics3d/model_3d.h"
#include "system/game_path.h"

namespace hearth {

namespace {

// Vertex builtins without a colour argument read the draw colour at the moment each vertex is
// added, so a colour change between two vertices of one primitive shows up in the result.
uint32_t Current() { return Draw().DrawColor; }
// The colour variants convert the script's colour and alpha with ToDeviceColor once, when the
// vertex is added, and store the converted value in the vertex.
uint32_t Given(int64_t color, double alpha) { return ToDeviceColor(color, alpha); }

// Copies the values in order into Value starting at index 0, and slots past the list keep their
// default. The longest list passed in this file has ten values (cylinder, cone and
// vertex_normal_texture_color), so Value must hold at least ten entries.
ModelCommand Command(int kind, std::initializer_list<double> values) {
  ModelCommand c;
  c.Kind = kind;
  size_t i = 0;
  for (double v : values) c.Value[i++] = v;
  return c;
}

// Model commands store every argument as a double, so integer arguments such as primitive kinds,
// colours and step counts are widened here.
double R(int64_t v) { return static_cast<double>(v); }
// Booleans are stored as 1.0 for true and 0.0 for false.
double B(bool v) { return v ? 1.0 : 0.0; }

// The d3d_model_* builtins go through this and draw nothing. Each call appends exactly one command
// to model id, and how an unknown id is handled is left to AddModelCommand.
void Record(int32_t id, int kind, std::initializer_list<double> values) { AddModelCommand(id, Command(kind, values)); }

}  // namespace

// The listener is added before the table is registered. Immediate builtins forward to the
// graphics_3d functions, while the model builtins only record commands.
void Register3DFunctions() {
  // Lights are device state: a reset of the device forgets them.
  AddDeviceResetListener(GlResetLights);
  // Builtin<&F> entries pass the script arguments straight to F in parameter order. The lambda
  // entries fill fixed arguments: d3d_primitive_begin passes texture -1, which End3D also uses to
  // unbind, so that primitive is drawn without a texture.
  RegisterFunctions("3d", {
      Builtin("d3d_start", [] { return Start3DMode(true); }),
      Builtin("d3d_end", [] { return Start3DMode(false); }),
      Builtin("d3d_set_perspective", [](bool on) { SetPerspective(on); }),
      Builtin("d3d_set_hidden", [](bool on) { SetHidden(on); }),
      Builtin("d3d_set_lighting", [](bool on) { SetLighting(on); }),
      Builtin("d3d_set_shading", [](bool on) { SetShading(on); }),
      Builtin("d3d_set_culling", [](bool on) { SetCulling(on); }),
      Builtin("d3d_set_fog", [](bool enable, int64_t color, double start, double end) {
        // Script colours arrive as 64-bit integers and SetFog takes an int, so the colour is
        // narrowed here.
        SetFog(enable, static_cast<int>(color), start, end);
      }),
      Builtin("d3d_set_depth", [](double depth) { SetDrawDepth(depth); }),
      Builtin("d3d_primitive_begin", [](int32_t kind) { Begin3D(kind, -1); }),
      Builtin("d3d_primitive_begin_texture", [](int32_t kind, int32_t texture) { Begin3D(kind, texture); }),
      Builtin("d3d_primitive_end", [] { End3D(); }),
      Builtin("d3d_vertex", [](double x, double y, double z) { AddVertex3D(x, y, z, 0, 0, 0, Current(), 0, 0); }),
      Builtin("d3d_vertex_color", [](double x, double y, double z, int64_t col, double alpha) {
        // The per-vertex colour replaces the draw colour. The normal and texture coordinates are
        // all zero.
        AddVertex3D(x, y, z, 0, 0, 0, Given(col, alpha), 0, 0);
      }),
      Builtin("d3d_vertex_texture", [](double x, double y, double z, double u, double v) {
        // With texture coordinates but no normal, the normal stays (0, 0, 0).
        AddVertex3D(x, y, z, 0, 0, 0, Current(), u, v);
      }),
      Builtin("d3d_vertex_texture_color", [](double x, double y, double z, double u, double v, int64_t col,
                                             double alpha) { AddVertex3D(x, y, z, 0, 0, 0, Given(col, alpha), u, v); }),
      Builtin("d3d_vertex_normal", [](double x, double y, double z, double nx, double ny, double nz) {
        // With a normal but no texture, u and v are 0.
        AddVertex3D(x, y, z, nx, ny, nz, Current(), 0, 0);
      }),
      Builtin("d3d_vertex_normal_color", [](double x, double y, double z, double nx, double ny, double nz,
                                            int64_t col, double alpha) {
        AddVertex3D(x, y, z, nx, ny, nz, Given(col, alpha), 0, 0);
      }),
      Builtin("d3d_vertex_normal_texture", [](double x, double y, double z, double nx, double ny, double nz,
                                              double u, double v) {
        AddVertex3D(x, y, z, nx, ny, nz, Current(), u, v);
      }),
      Builtin("d3d_vertex_normal_texture_color", [](double x, double y, double z, double nx, double ny, double nz,
                                                    double u, double v, int64_t col, double alpha) {
        AddVertex3D(x, y, z, nx, ny, nz, Given(col, alpha), u, v);
      }),
      Builtin<&DrawBlock>("d3d_draw_block"),
      Builtin<&DrawCylinder>("d3d_draw_cylinder"),
      Builtin<&DrawCone>("d3d_draw_cone"),
      Builtin<&DrawEllipsoid>("d3d_draw_ellipsoid"),
      Builtin<&DrawWall>("d3d_draw_wall"),
      Builtin<&DrawFloor>("d3d_draw_floor"),
      Builtin<&SetCamera>("d3d_set_projection"),
      Builtin<&SetCameraPerspective>("d3d_set_projection_ext"),
      Builtin<&SetOrthoProjection>("d3d_set_projection_ortho"),
      Builtin<&SetPerspectiveProjection>("d3d_set_projection_perspective"),
      Builtin("d3d_transform_set_identity", [] { SetWorld(mat::Identity()); }),
      Builtin("d3d_transform_set_translation", [](double x, double y, double z) {
        // The set_* transforms replace the world matrix outright. The doubles are narrowed to
        // float for the matrix functions.
        SetWorld(mat::Translation(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
      }),
      Builtin("d3d_transform_set_scaling", [](double x, double y, double z) {
        SetWorld(mat::Scaling(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
      }),
      Builtin("d3d_transform_set_rotation_x", [](double a) { SetWorld(RotationXDegrees(a)); }),
      Builtin("d3d_transform_set_rotation_y", [](double a) { SetWorld(RotationYDegrees(a)); }),
      Builtin("d3d_transform_set_rotation_z", [](double a) { SetWorld(RotationZDegrees(a)); }),
      Builtin("d3d_transform_set_rotation_axis", [](double xa, double ya, double za, double a) {
        // An all-zero axis yields the identity matrix, as RotationAxisDegrees does.
        SetWorld(RotationAxisDegrees(xa, ya, za, a));
      }),
      Builtin("d3d_transform_add_translation", [](double x, double y, double z) {
        // The add_* transforms compose through AddWorld, where the new matrix is the right-hand
        // factor of Multiply(current world, new).
        AddWorld(mat::Translation(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
      }),
      Builtin("d3d_transform_add_scaling", [](double x, double y, double z) {
        AddWorld(mat::Scaling(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
      }),
      Builtin("d3d_transform_add_rotation_x", [](double a) { AddWorld(RotationXDegrees(a)); }),
      Builtin("d3d_transform_add_rotation_y", [](double a) { AddWorld(RotationYDegrees(a)); }),
      Builtin("d3d_transform_add_rotation_z", [](double a) { AddWorld(RotationZDegrees(a)); }),
      Builtin("d3d_transform_add_rotation_axis", [](double xa, double ya, double za, double a) {
        AddWorld(RotationAxisDegrees(xa, ya, za, a));
      }),
      Builtin("d3d_transform_stack_clear", [] { TransformStackClear(); }),
      Builtin("d3d_transform_stack_empty", [] { return TransformStackEmpty(); }),
      Builtin("d3d_transform_stack_push", [] { return TransformStackPush(); }),
      Builtin("d3d_transform_stack_pop", [] { return TransformStackPop(); }),
      Builtin("d3d_transform_stack_top", [] { return TransformStackTop(); }),
      Builtin("d3d_transform_stack_discard", [] { return TransformStackDiscard(); }),
      Builtin("d3d_light_define_direction", [](int32_t i, double dx, double dy, double dz, int64_t col) {
        // The light index is passed on unchecked. The colour is split into diffuse components by
        // DefineDirectionalLight.
        DefineDirectionalLight(i, dx, dy, dz, col);
      }),
      Builtin("d3d_light_define_point", [](int32_t i, double x, double y, double z, double range, int64_t col) {
        // Besides position and colour, range also sets the light's attenuation (see
        // DefinePointLight).
        DefinePointLight(i, x, y, z, range, col);
      }),
      Builtin("d3d_light_enable", [](int32_t i, bool on) { EnableLight(i, on); }),
      Builtin("d3d_model_create", [] { return NewModel(); }),
      Builtin("d3d_model_destroy", [](int32_t id) { DestroyModel(id); }),
      Builtin("d3d_model_clear", [](int32_t id) { ClearModel(id); }),
      Builtin("d3d_model_load", [](int32_t id, std::string_view name) {
        // The && short-circuits, so an unknown id returns false without touching the file. The
        // name goes through GamePath before loading.
        return ModelExists(id) && LoadModel(id, GamePath(name));
      }),
      Builtin("d3d_model_save", [](int32_t id, std::string_view name) {
        // Saving checks that the model exists in the same way and reports false when it doesn't.
        return ModelExists(id) && SaveModel(id, GamePath(name));
      }),
      Builtin<&DrawModel>("d3d_model_draw"),
      Builtin("d3d_model_primitive_begin", [](int32_t id, int32_t kind) { Record(id, kModelBegin, {R(kind)}); }),
      Builtin("d3d_model_primitive_end", [](int32_t id) { Record(id, kModelEnd, {}); }),
      Builtin("d3d_model_vertex", [](int32_t id, double x, double y, double z) {
        // This records only the position. Unlike d3d_vertex, the current draw colour is not
        // captured when the command is recorded.
        Record(id, kModelVertex, {x, y, z});
      }),
      Builtin("d3d_model_vertex_color", [](int32_t id, double x, double y, double z, int64_t col, double alpha) {
        // The colour is stored raw through R together with alpha, not converted with ToDeviceColor
        // as the immediate variants are. Conversion is left to whatever reads the command.
        Record(id, kModelVertexColor, {x, y, z, R(col), alpha});
      }),
      Builtin("d3d_model_vertex_texture", [](int32_t id, double x, double y, double z, double u, double v) {
        Record(id, kModelVertexTexture, {x, y, z, u, v});
      }),
      Builtin("d3d_model_vertex_texture_color", [](int32_t id, double x, double y, double z, double u, double v,
                                                   int64_t col, double alpha) {
        // The stored order is position, then texture coordinates, then colour and alpha, in
        // Value[0..6].
        Record(id, kModelVertexTextureColor, {x, y, z, u, v, R(col), alpha});
      }),
      Builtin("d3d_model_vertex_normal", [](int32_t id, double x, double y, double z, double nx, double ny,
                                            double nz) { Record(id, kModelVertexNormal, {x, y, z, nx, ny, nz}); }),
      Builtin("d3d_model_vertex_normal_color", [](int32_t id, double x, double y, double z, double nx, double ny,
                                                  double nz, int64_t col, double alpha) {
        // The stored order is position, then normal, then colour and alpha, in Value[0..7].
        Record(id, kModelVertexNormalColor, {x, y, z, nx, ny, nz, R(col), alpha});
      }),
      Builtin("d3d_model_vertex_normal_texture", [](int32_t id, double x, double y, double z, double nx, double ny,
                                                    double nz, double u, double v) {
        // The stored order is position, then normal, then u and v, in Value[0..7].
        Record(id, kModelVertexNormalTexture, {x, y, z, nx, ny, nz, u, v});
      }),
      Builtin("d3d_model_vertex_normal_texture_color",
              [](int32_t id, double x, double y, double z, double nx, double ny, double nz, double u, double v,
                 int64_t col, double alpha) {
                // This is the longest record: position, normal, texture coordinates, colour and
                // alpha fill Value[0..9].
                Record(id, kModelVertexNormalTextureColor, {x, y, z, nx, ny, nz, u, v, R(col), alpha});
              }),
      Builtin("d3d_model_block", [](int32_t id, double x1, double y1, double z1, double x2, double y2, double z2,
                                    double hr, double vr) { Record(id, kModelBlock, {x1, y1, z1, x2, y2, z2, hr, vr}); }),
      Builtin("d3d_model_wall", [](int32_t id, double x1, double y1, double z1, double x2, double y2, double z2,
                                   double hr, double vr) { Record(id, kModelWall, {x1, y1, z1, x2, y2, z2, hr, vr}); }),
      Builtin("d3d_model_floor", [](int32_t id, double x1, double y1, double z1, double x2, double y2, double z2,
                                    double hr, double vr) { Record(id, kModelFloor, {x1, y1, z1, x2, y2, z2, hr, vr}); }),
      Builtin("d3d_model_cylinder", [](int32_t id, double x1, double y1, double z1, double x2, double y2, double z2,
                                       double hr, double vr, bool closed, int32_t steps) {
        // closed becomes 1.0 or 0.0 and steps is stored unclamped. DrawCylinder clamps to 3..128
        // only when it is called.
        Record(id, kModelCylinder, {x1, y1, z1, x2, y2, z2, hr, vr, B(closed), R(steps)});
      }),
      Builtin("d3d_model_cone", [](int32_t id, double x1, double y1, double z1, double x2, double y2, double z2,
                                   double hr, double vr, bool closed, int32_t steps) {
        // The layout is the same as the cylinder's: eight coordinates and repeats, then the closed
        // flag, then the step count.
        Record(id, kModelCone, {x1, y1, z1, x2, y2, z2, hr, vr, B(closed), R(steps)});
      }),
      Builtin("d3d_model_ellipsoid", [](int32_t id, double x1, double y1, double z1, double x2, double y2, double z2,
                                        double hr, double vr, int32_t steps) {
        // The ellipsoid has no closed flag, so its nine values end with the step count at
        // Value[8].
        Record(id, kModelEllipsoid, {x1, y1, z1, x2, y2, z2, hr, vr, R(steps)});
      }),
  });
}

}  // namespace hearth
