/*
 * Implements the motion-planning script functions: linear and potential steps and paths, and the
 * cell grids. The step functions move the calling instance, and the path functions write into an
 * existing path found through TargetPath. Obstacles say which instances to avoid. The plain
 * variants pass kAll with the checkall flag, while the _object variants pass a resolved object
 * with the flag fixed to true. Potential steps and paths read shared settings from MotionPlanning,
 * which mp_potential_settings replaces as a whole.
 */
#include "world/function_motion_planning.h"

#include "code/builtin.h"
#include "code/error_report.h"
#include "resources/path.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/motion_planning.h"

namespace hearth {

namespace {

constexpr int32_t kSelf = -1, kOther = -2, kAll = -3, kNoOne = -4;

// The path a planning function writes into; reports when there is none.
CPath* TargetPath(int32_t path) {
  // A missing path reports a run error and returns null, which callers turn into false.
  CPath* p = PathGet(path);
  if (!p) ReportRunError("Trying to assign to a non-existing path.", false);
  return p;
}

// The _object functions avoid the instances of obj, where -1 and -2 stand for the ids
// of self and other.
Obstacles ObjectObstacles(int32_t obj, Self self, Other other) {
  // A missing self or other turns the object into kNoOne.
  if (obj == kSelf) obj = self.instance ? self.instance->id : kNoOne;
  if (obj == kOther) obj = other.instance ? other.instance->id : kNoOne;
  // The second field is fixed to true, unlike the plain variants, which pass checkall.
  return {obj, true};
}

const PotentialSettings& Settings() { return MotionPlanning().potential; }

bool LinearStepOf(CInstance* self, const Obstacles& obstacles, double x, double y, double stepsize) {
  return self && LinearStep(*self, obstacles, stepsize, x, y);
}

bool LinearPathOf(CInstance* self, int32_t path, const Obstacles& obstacles, double xg, double yg,
                  double stepsize) {
  // The path is looked up before self is checked, so a missing path is reported even without an
  // instance.
  CPath* p = TargetPath(path);
  return p && self && LinearPath(*self, *p, obstacles, stepsize, xg, yg);
}

bool PotentialStepOf(CInstance* self, const Obstacles& obstacles, double x, double y, double stepsize) {
  return self && PotentialStep(*self, obstacles, Settings(), stepsize, x, y);
}

bool PotentialPathOf(CInstance* self, int32_t path, const Obstacles& obstacles, double xg, double yg,
                     double stepsize, double factor) {
  CPath* p = TargetPath(path);
  return p && self && PotentialPath(*self, *p, obstacles, Settings(), stepsize, factor, xg, yg);
}

// Settings below 1 (or not a number) become 1.
double AtLeastOne(double value) { return value >= 1 ? value : 1; }

template <int32_t kValue>
void GridSetCell(int32_t id, int32_t h, int32_t v) {
  // Grid ids that GridGet does not find are silently ignored.
  if (CGrid* grid = GridGet(id)) grid->SetCell(h, v, kValue);
}

template <int32_t kValue>
void GridSetRectangle(int32_t id, double x1, double y1, double x2, double y2) {
  if (CGrid* grid = GridGet(id)) grid->SetRectangle(x1, y1, x2, y2, kValue);
}

// Destroyed instances still mark their cells: they stay in the room until the step ends.
void GridAddInstances(Self self, Other other, int32_t id, int32_t obj, bool precise) {
  CGrid* grid = GridGet(id);
  if (!grid) return;
  // -1 and -2 add just that one instance, if it exists.
  if (obj == kSelf || obj == kOther) {
    if (CInstance* inst = obj == kSelf ? self.instance : other.instance) grid->AddInstance(*inst, precise);
    return;
  }
  InstanceLists& room = RoomInstances();
  if (obj == kAll) {
    for (const CInstance* inst : room.All()) grid->AddInstance(*inst, precise);
  } else if (obj >= 100000) {
    if (const CInstance* inst = room.FindById(obj, true)) grid->AddInstance(*inst, precise);
  } else if (obj >= 0) {
    for (const CInstance* inst : room.OfObject(obj)) grid->AddInstance(*inst, precise);
  }
}

bool GridPath(int32_t id, int32_t path, double xs, double ys, double xg, double yg, bool allowdiag) {
  CPath* p = TargetPath(path);
  CGrid* grid = GridGet(id);
  // Both lookups run first, so a missing path is reported even when the grid is missing too.
  return p && grid && grid->FindPath(*p, xs, ys, xg, yg, allowdiag);
}

}  // namespace

// The step and path functions move or plan for the calling instance; without one
// they do nothing and answer 0.
void RegisterMotionPlanningFunctions() {
  // Registers the planning functions under the "planning" group.
  RegisterFunctions("planning", {
      Builtin("mp_linear_step",
              [](Self self, double x, double y, double stepsize, bool checkall) {
                return LinearStepOf(self.instance, {kAll, checkall}, x, y, stepsize);
              }),
      Builtin("mp_linear_path",
              [](Self self, int32_t path, double xg, double yg, double stepsize, bool checkall) {
                return LinearPathOf(self.instance, path, {kAll, checkall}, xg, yg, stepsize);
              }),
      Builtin("mp_linear_step_object",
              [](Self self, Other other, double x, double y, double stepsize, int32_t obj) {
                return LinearStepOf(self.instance, ObjectObstacles(obj, self, other), x, y, stepsize);
              }),
      Builtin("mp_linear_path_object",
              [](Self self, Other other, int32_t path, double xg, double yg, double stepsize, int32_t obj) {
                return LinearPathOf(self.instance, path, ObjectObstacles(obj, self, other), xg, yg, stepsize);
              }),
      Builtin("mp_potential_settings",
              [](double maxrot, double rotstep, double ahead, bool onspot) {
                // All four settings are replaced together. Each number is raised to at least 1.
                MotionPlanning().potential = {AtLeastOne(maxrot), AtLeastOne(rotstep), AtLeastOne(ahead), onspot};
              }),
      Builtin("mp_potential_step",
              [](Self self, double x, double y, double stepsize, bool checkall) {
                return PotentialStepOf(self.instance, {kAll, checkall}, x, y, stepsize);
              }),
      Builtin("mp_potential_path",
              [](Self self, int32_t path, double xg, double yg, double stepsize, double factor, bool checkall) {
                return PotentialPathOf(self.instance, path, {kAll, checkall}, xg, yg, stepsize, factor);
              }),
      Builtin("mp_potential_step_object",
              [](Self self, Other other, double x, double y, double stepsize, int32_t obj) {
                return PotentialStepOf(self.instance, ObjectObstacles(obj, self, other), x, y, stepsize);
              }),
      Builtin("mp_potential_path_object",
              [](Self self, Other other, int32_t path, double xg, double yg, double stepsize, double factor,
                 int32_t obj) {
                return PotentialPathOf(self.instance, path, ObjectObstacles(obj, self, other), xg, yg, stepsize,
                                       factor);
              }),
      Builtin<&GridCreate>("mp_grid_create"),
      Builtin<&GridDestroy>("mp_grid_destroy"),
      Builtin("mp_grid_clear_all",
              [](int32_t id) {
                // Unknown grid ids are ignored, as in the other grid functions.
                if (CGrid* grid = GridGet(id)) grid->ClearAll();
              }),
      Builtin<&GridSetCell<CGrid::kFree>>("mp_grid_clear_cell"),
      Builtin<&GridSetRectangle<CGrid::kFree>>("mp_grid_clear_rectangle"),
      Builtin<&GridSetCell<CGrid::kForbidden>>("mp_grid_add_cell"),
      Builtin<&GridSetRectangle<CGrid::kForbidden>>("mp_grid_add_rectangle"),
      Builtin<&GridAddInstances>("mp_grid_add_instances"),
      Builtin<&GridPath>("mp_grid_path"),
      Builtin("mp_grid_draw",
              [](int32_t id) {
                if (const CGrid* grid = GridGet(id)) grid->Draw();
              }),
  });
}

}  // namespace hearth
