#include "world/path_following.h"

#include <cmath>
#include <numbers>

#include "resources/path.h"
#include "world/instance.h"
#include "world/instance_lists.h"

namespace hearth {

namespace {

const CPath* FollowablePath(int32_t index) {
  if (index < 0) return nullptr;
  const CPath* p = PathGet(index);
  return p && p->Length() > 0 ? p : nullptr;
}

}  // namespace

void PathStart(CInstance& inst, int32_t path, bool relative, int32_t endaction, double orientation, double scale,
               double speed) {
  inst.path_index = path;
  if (path < 0) return;
  // Whatever happens below, a path followed from here on is motion work.
  struct Note {
    CInstance& inst;
    ~Note() { NoteStepWork(inst); }
  } note{inst};
  const CPath* p = FollowablePath(path);
  if (!p) {
    inst.path_index = -1;
    return;
  }
  inst.path_speed = speed;
  inst.path_position = speed >= 0 ? 0 : 1;
  inst.path_positionprevious = inst.path_position;
  inst.path_scale = scale;
  if (scale < 0) {
    inst.path_index = -1;
    return;
  }
  inst.path_orientation = orientation;
  inst.path_endaction = endaction;
  if (!relative) {
    const PathPoint at = p->Position(inst.path_position);
    inst.SetPosition(at.x, at.y);
  }
  // The origin is where the path's first point goes. A follower that starts at the far
  // end (negative speed) is there now, so the origin lies the path's extent back;
  // otherwise its first step would jump by that extent.
  double dx = 0, dy = 0;
  if (inst.path_position != 0) {
    const PathPoint first = p->Position(0), last = p->Position(1);
    const double o = orientation * std::numbers::pi / 180.0;
    const double px = last.x - first.x, py = last.y - first.y;
    dx = (std::cos(o) * px + std::sin(o) * py) * scale;
    dy = (std::cos(o) * py - std::sin(o) * px) * scale;
  }
  inst.pathOriginX = inst.x - dx;
  inst.pathOriginY = inst.y - dy;
}

bool PathAdvance(CInstance& inst) {
  const CPath* p = FollowablePath(inst.path_index);
  if (!p || inst.path_speed == 0) return false;
  const double o = inst.path_orientation * std::numbers::pi / 180.0;
  const double co = std::cos(o), so = std::sin(o);
  // A zero scale would make the step infinite; the follower then moves along the
  // path at its own pace while staying at its origin.
  const double scale = inst.path_scale;
  const double f = p->Position(inst.path_position).speed / (100.0 * (scale != 0 ? scale : 1.0));
  inst.path_position += inst.path_speed * f / p->Length();

  // Which end was reached follows from the direction of travel, not from the sign of
  // the position: a backward follower landing exactly on 0 is at the start.
  const bool forward = inst.path_speed > 0;
  const bool reached = forward ? inst.path_position >= 1 : inst.path_position <= 0;
  if (reached) {
    switch (inst.path_endaction) {
      case kPathEndRestart:
        inst.path_position += forward ? -1 : 1;
        break;
      case kPathEndContinue: {
        const PathPoint first = p->Position(0), last = p->Position(1);
        const double dx = last.x - first.x, dy = last.y - first.y;
        const double ex = (co * dx + so * dy) * scale, ey = (co * dy - so * dx) * scale;
        if (forward) {
          inst.pathOriginX += ex;
          inst.pathOriginY += ey;
          inst.path_position -= 1;
        } else {
          inst.pathOriginX -= ex;
          inst.pathOriginY -= ey;
          inst.path_position += 1;
        }
        break;
      }
      case kPathEndReverse:
        if (forward) {
          inst.path_position = 2 - inst.path_position;
          inst.path_speed = -std::fabs(inst.path_speed);
        } else {
          inst.path_position = 0 - inst.path_position;  // no negative zero
          inst.path_speed = std::fabs(inst.path_speed);
        }
        break;
      default:
        // Stopping keeps the follower at the end it reached.
        inst.path_position = forward ? 1 : 0;
        inst.path_index = -1;
        break;
    }
  }

  const PathPoint origin = p->Position(0), at = p->Position(inst.path_position);
  const double px = at.x - origin.x, py = at.y - origin.y;
  const double tx = (co * px + so * py) * scale + inst.pathOriginX;
  const double ty = (co * py - so * px) * scale + inst.pathOriginY;
  inst.SetHSpeed(tx - inst.x);
  inst.SetVSpeed(ty - inst.y);
  inst.SetSpeed(0);
  inst.SetPosition(tx, ty);
  return reached;
}

}  // namespace hearth
