#pragma once
// The movement commands: towards a point, snapping, random placement, moving into
// contact with or out of other instances, bouncing, wrapping, and distances.

#include <cstdint>

namespace hearth {

class CInstance;

// hspeed and vspeed gain the vector (dir, amount); direction and speed follow.
void MotionAdd(CInstance& inst, double dir, double amount);
void MoveTowardsPoint(CInstance& inst, double x, double y, double sp);
void SnapToGrid(CInstance& inst, double hsnap, double vsnap);
bool PlaceSnapped(const CInstance& inst, double hsnap, double vsnap);
void MoveRandom(CInstance& inst, double hsnap, double vsnap);
// "all" tests against every instance, otherwise against solid ones only.
void MoveContact(CInstance& inst, bool all, double maxdist, double dir);
bool MoveOutside(CInstance& inst, bool all, double maxdist, double dir);
void MoveBounce(CInstance& inst, bool advanced, bool all);
void WrapByMargin(CInstance& inst, bool hor, bool vert, double margin);
void WrapAroundRoom(CInstance& inst, bool hor, bool vert);
double DistanceToPoint(const CInstance& inst, double px, double py);
// target: -3 all, -2 other, an object with descendants, an id.
double DistanceToObject(const CInstance& inst, const CInstance* other, int32_t target);

}  // namespace hearth
