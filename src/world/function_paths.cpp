/*
 * Registers the built-in functions that let running game code read and edit path resources.
 * Whole-path getters go through PathValue, which gives -1 for a missing path. Point and position
 * getters test PathExists before reading. Edits go through EditPath, which skips a missing path
 * without a report. Only duplicating, assigning, appending and deleting report run errors; point
 * lookup and geometry are left to CPath.
 */
#include "world/function_paths.h"

#include <string>

#include "code/builtin.h"
#include "code/error_report.h"
#include "resources/path.h"

namespace hearth {

namespace {

// A getter of a path that does not exist gives -1.
template <class Get>
double PathValue(int32_t index, Get get) {
  const CPath* path = PathGet(index);
  // Every value comes back as a double; path_get_closed turns the flag into 1 for closed and 0 for
  // open.
  return path ? static_cast<double>(get(*path)) : -1.0;
}

// An edit of a path that does not exist does nothing.
template <class Edit>
void EditPath(int32_t index, Edit edit) {
  // Unlike path_append, an edit of a missing path is not reported.
  if (CPath* path = PathGet(index)) edit(*path);
}

int32_t Duplicate(int32_t index) {
  // A missing source is reported and gives 0 rather than -1.
  if (!PathExists(index)) {
    ReportRunError("Trying to duplicate non-existing path.", false);
    return 0;
  }
  return PathDuplicate(index);
}

void Assign(int32_t index, int32_t source) {
  // Whatever makes PathAssign fail, the report is this one message.
  if (!PathAssign(index, source)) ReportRunError("Error assigning a path.", false);
}

void Append(int32_t index, int32_t other) {
  CPath* path = PathGet(index);
  // The target is checked before the source, so when both are missing only the target is reported.
  if (!path) {
    ReportRunError("Appending to non-existing path.", false);
    return;
  }
  const CPath* appended = PathGet(other);
  if (!appended) {
    ReportRunError("Appending a non-existing path.", false);
    return;
  }
  // Reached only when both lookups succeeded; either failure leaves the target unchanged.
  path->Append(*appended);
}

bool Delete(int32_t index) {
  // Gives true only when PathDelete succeeded; a failure is reported and gives false.
  if (!PathDelete(index)) {
    ReportRunError("Trying to delete non-existing path.", false);
    return false;
  }
  return true;
}

}  // namespace

void RegisterPathResourceFunctions() {
  // path_name and path_get_name share one body. Point getters give -1 for a missing path but pass
  // any point number straight to CPath::Point, so an out-of-range point is left to CPath.
  RegisterFunctions(
      "path resources",
      {
          Builtin("path_name", [](int32_t index) { return PathGetName(index); }),
          Builtin("path_exists", [](int32_t index) { return PathExists(index); }),
          Builtin("path_get_name", [](int32_t index) { return PathGetName(index); }),
          Builtin("path_get_length", [](int32_t i) { return PathValue(i, [](const CPath& p) { return p.Length(); }); }),
          Builtin("path_get_kind", [](int32_t i) { return PathValue(i, [](const CPath& p) { return p.Kind(); }); }),
          Builtin("path_get_closed",
                  [](int32_t i) { return PathValue(i, [](const CPath& p) { return p.IsClosed() ? 1.0 : 0.0; }); }),
          Builtin("path_get_precision",
                  [](int32_t i) { return PathValue(i, [](const CPath& p) { return p.GetPrecision(); }); }),
          Builtin("path_get_number",
                  [](int32_t i) { return PathValue(i, [](const CPath& p) { return p.PointCount(); }); }),
          Builtin(
              "path_get_point_x",
              [](int32_t index, int32_t point) { return PathExists(index) ? PathGet(index)->Point(point).x : -1.0; }),
          Builtin(
              "path_get_point_y",
              [](int32_t index, int32_t point) { return PathExists(index) ? PathGet(index)->Point(point).y : -1.0; }),
          Builtin("path_get_point_speed",
                  [](int32_t index, int32_t point) {
                    // A missing path gives -1 whatever the point number, e.g.
                    // path_get_point_speed(7, 0) when there is no path 7.
                    return PathExists(index) ? PathGet(index)->Point(point).speed : -1.0;
                  }),
          Builtin("path_get_x",
                  [](int32_t index, double t) { return PathExists(index) ? PathGet(index)->PositionX(t) : -1.0; }),
          Builtin("path_get_y",
                  [](int32_t index, double t) { return PathExists(index) ? PathGet(index)->PositionY(t) : -1.0; }),
          Builtin("path_get_speed",
                  [](int32_t index, double t) { return PathExists(index) ? PathGet(index)->PositionSpeed(t) : -1.0; }),
          Builtin("path_set_kind",
                  [](int32_t index, int32_t kind) { EditPath(index, [&](CPath& p) { p.SetKind(kind); }); }),
          Builtin("path_set_closed",
                  [](int32_t index, bool closed) { EditPath(index, [&](CPath& p) { p.SetClosed(closed); }); }),
          Builtin(
              "path_set_precision",
              [](int32_t index, int32_t precision) { EditPath(index, [&](CPath& p) { p.SetPrecision(precision); }); }),
          Builtin("path_add", [] { return PathAdd(); }),
          Builtin<&Duplicate>("path_duplicate"),
          Builtin<&Assign>("path_assign"),
          Builtin<&Append>("path_append"),
          Builtin<&Delete>("path_delete"),
          Builtin("path_add_point", [](int32_t index, double x, double y,
                                       double speed) { EditPath(index, [&](CPath& p) { p.AddPoint(x, y, speed); }); }),
          Builtin("path_insert_point",
                  [](int32_t index, int32_t point, double x, double y, double speed) {
                    // The point number and coordinates go to InsertPoint unchecked; a missing path
                    // is skipped silently.
                    EditPath(index, [&](CPath& p) { p.InsertPoint(point, x, y, speed); });
                  }),
          Builtin("path_change_point",
                  [](int32_t index, int32_t point, double x, double y, double speed) {
                    // ChangePoint overwrites x, y and speed together; no function here changes
                    // just one of them.
                    EditPath(index, [&](CPath& p) { p.ChangePoint(point, x, y, speed); });
                  }),
          Builtin("path_delete_point",
                  [](int32_t index, int32_t point) { EditPath(index, [&](CPath& p) { p.DeletePoint(point); }); }),
          Builtin("path_clear_points", [](int32_t index) { EditPath(index, [](CPath& p) { p.ClearPoints(); }); }),
          Builtin("path_reverse", [](int32_t index) { EditPath(index, [](CPath& p) { p.Reverse(); }); }),
          Builtin("path_mirror", [](int32_t index) { EditPath(index, [](CPath& p) { p.Mirror(); }); }),
          Builtin("path_flip", [](int32_t index) { EditPath(index, [](CPath& p) { p.Flip(); }); }),
          Builtin("path_rotate",
                  [](int32_t index, double angle) { EditPath(index, [&](CPath& p) { p.Rotate(angle); }); }),
          Builtin("path_scale", [](int32_t index, double xscale,
                                   double yscale) { EditPath(index, [&](CPath& p) { p.Scale(xscale, yscale); }); }),
          Builtin("path_shift",
                  [](int32_t index, double dx, double dy) { EditPath(index, [&](CPath& p) { p.Shift(dx, dy); }); }),
      });
}

}  // namespace hearth
