// The per-pixel collision tests. A room pixel is mapped back into the sprite's image
// by one of three forms (integer, scaled, rotated and scaled); the integer form is
// done 64 pixels of a mask row at a time, and the scaled form maps each room column
// and row once.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "resources/sprite.h"

namespace hearth {

namespace {

// One sprite frame placed in the room, ready for pixel look-ups.
class Sampler {
 public:
  Sampler(const CSprite& s, const SpritePlacement& at)
      : frame_(s.ReduceFrame(at.frame)),
        mask_(s.MaskFor(frame_)),
        // Outside its mask a masked frame has no set pixel, so the mask bounds the image.
        w_(mask_ ? mask_->Width() : s.Width()),
        h_(mask_ ? mask_->Height() : s.Height()),
        ox_(s.XOrigin()),
        oy_(s.YOrigin()),
        px_(at.x),
        py_(at.y),
        sx_(at.xscale),
        sy_(at.yscale) {
    if (at.angle != 0) {  // the unrotated values are exactly what cos and sin give for 0
      const double theta = -at.angle * std::numbers::pi / 180.0;
      cos_ = std::cos(theta);
      sin_ = std::sin(theta);
    }
  }

  bool Integer(int64_t x, int64_t y) const { return Image(ox_ + (x - px_), oy_ + (y - py_)); }
  bool Scaled(double x, double y) const {
    return Image(std::floor((x - px_) / sx_ + ox_), std::floor((y - py_) / sy_ + oy_));
  }
  bool Rotated(double x, double y) const {
    const double dx = x - px_, dy = y - py_;
    return Image(std::floor((dx * cos_ + dy * sin_) / sx_ + ox_), std::floor((dy * cos_ - dx * sin_) / sy_ + oy_));
  }
  // Image column of room column x in the scaled form, or -1 outside the image; rows
  // likewise. The scaled form maps the two axes independently.
  int ScaledColumn(int64_t x) const { return Axis(std::floor((static_cast<double>(x) - px_) / sx_ + ox_), w_); }
  int ScaledRow(int64_t y) const { return Axis(std::floor((static_cast<double>(y) - py_) / sy_ + oy_), h_); }
  bool ImageSet(int ix, int iy) const { return !mask_ || mask_->Get(ix, iy); }

  // Room columns [first, last] that map inside the image in the integer form.
  int64_t FirstX() const { return px_ - ox_; }
  int64_t LastX() const { return px_ - ox_ + w_ - 1; }
  int64_t FirstY() const { return py_ - oy_; }
  int64_t LastY() const { return py_ - oy_ + h_ - 1; }
  const CollisionMask* Mask() const { return mask_; }
  // Image column and row of a room pixel in the integer form.
  int64_t ImageX(int64_t x) const { return ox_ + (x - px_); }
  int64_t ImageY(int64_t y) const { return oy_ + (y - py_); }

 private:
  static int Axis(double i, int64_t size) { return i >= 0 && i < size ? static_cast<int>(i) : -1; }
  bool Image(double ix, double iy) const {
    if (!(ix >= 0 && ix < w_ && iy >= 0 && iy < h_)) return false;  // also rejects NaN
    return Image(static_cast<int64_t>(ix), static_cast<int64_t>(iy));
  }
  bool Image(int64_t ix, int64_t iy) const {
    if (ix < 0 || ix >= w_ || iy < 0 || iy >= h_) return false;
    return !mask_ || mask_->Get(static_cast<int>(ix), static_cast<int>(iy));  // ix < w_ <= mask width
  }

  int frame_;
  const CollisionMask* mask_;
  int64_t w_, h_, ox_, oy_, px_, py_;
  double sx_, sy_, cos_ = 1, sin_ = -0.0;
};

struct Span {
  int64_t lo, hi;
  bool Empty() const { return lo > hi; }
};

Span Meet(Span a, Span b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

bool Unrotated(const SpritePlacement& at) { return at.xscale == 1 && at.yscale == 1 && at.angle == 0; }

// True when some room pixel of the area is set in every sampler, in the integer form:
// each mask row is read 64 pixels at a time, walking down the rows.
template <size_t N>
bool AnyRunsOverlap(const Sampler* const (&samplers)[N], Span xs, Span ys) {
  for (const Sampler* s : samplers) {
    xs = Meet(xs, {s->FirstX(), s->LastX()});
    ys = Meet(ys, {s->FirstY(), s->LastY()});
  }
  if (xs.Empty() || ys.Empty()) return false;
  struct Cursor {
    const uint64_t* row;
    size_t stride;
    int64_t bit;
  };
  Cursor cursors[N];
  size_t n = 0;
  for (const Sampler* s : samplers) {
    if (const CollisionMask* mask = s->Mask()) {  // a sampler without a mask is set everywhere
      cursors[n++] = {mask->RowWords(static_cast<int>(s->ImageY(ys.lo))), mask->Stride(), s->ImageX(xs.lo)};
    }
  }
  if (n == 0) return true;
  const int64_t width = xs.hi - xs.lo + 1;
  for (int64_t y = ys.lo; y <= ys.hi; ++y) {
    for (int64_t off = 0; off < width; off += 64) {
      const int count = static_cast<int>(std::min<int64_t>(64, width - off));
      uint64_t bits = ~uint64_t{0};
      for (size_t i = 0; i < n; ++i) bits &= CollisionMask::Extract(cursors[i].row, cursors[i].bit + off, count);
      if (bits) return true;
    }
    for (size_t i = 0; i < n; ++i) cursors[i].row += cursors[i].stride;
  }
  return false;
}

// Scans the area x outer, y inner; accept filters room pixels, set looks them up.
template <class Accept, class Set>
bool AnyPixel(Span xs, Span ys, Accept accept, Set set) {
  for (int64_t x = xs.lo; x <= xs.hi; ++x) {
    for (int64_t y = ys.lo; y <= ys.hi; ++y) {
      if (accept(x, y) && set(x, y)) return true;
    }
  }
  return false;
}

// The scaled form, with each room column and row mapped into both images once.
bool ScaledOverlap(const Sampler& a, const Sampler& b, Span xs, Span ys) {
  thread_local std::vector<int> columnsA, columnsB, rowsA, rowsB;  // reused: no allocation per test
  const auto fill = [](std::vector<int>& out, Span span, auto map) {
    out.clear();
    for (int64_t v = span.lo; v <= span.hi; ++v) out.push_back(map(v));
  };
  fill(columnsA, xs, [&](int64_t x) { return a.ScaledColumn(x); });
  fill(columnsB, xs, [&](int64_t x) { return b.ScaledColumn(x); });
  fill(rowsA, ys, [&](int64_t y) { return a.ScaledRow(y); });
  fill(rowsB, ys, [&](int64_t y) { return b.ScaledRow(y); });
  for (size_t i = 0; i < columnsA.size(); ++i) {
    const int ax = columnsA[i], bx = columnsB[i];
    if (ax < 0 || bx < 0) continue;
    for (size_t j = 0; j < rowsA.size(); ++j) {
      const int ay = rowsA[j], by = rowsB[j];
      if (ay >= 0 && by >= 0 && a.ImageSet(ax, ay) && b.ImageSet(bx, by)) return true;
    }
  }
  return false;
}

}  // namespace

bool CollideSprites(const CSprite& a, const SpritePlacement& pa, const BBoxRect& boxA, const CSprite& b,
                    const SpritePlacement& pb, const BBoxRect& boxB) {
  if (a.FrameCount() == 0 || b.FrameCount() == 0) return false;
  const Span xs{std::max(boxA.left, boxB.left), std::min(boxA.right, boxB.right)};
  const Span ys{std::max(boxA.top, boxB.top), std::min(boxA.bottom, boxB.bottom)};
  if (xs.Empty() || ys.Empty()) return false;
  const Sampler sa(a, pa), sb(b, pb);
  if (Unrotated(pa) && Unrotated(pb)) {
    const Sampler* const both[2] = {&sa, &sb};
    return AnyRunsOverlap(both, xs, ys);
  }
  if (pa.angle == 0 && pb.angle == 0) return ScaledOverlap(sa, sb, xs, ys);
  for (int64_t x = xs.lo; x <= xs.hi; ++x) {
    for (int64_t y = ys.lo; y <= ys.hi; ++y) {
      const double rx = static_cast<double>(x), ry = static_cast<double>(y);
      if (sa.Rotated(rx, ry) && sb.Rotated(rx, ry)) return true;
    }
  }
  return false;
}

bool CollidePoint(const CSprite& s, const SpritePlacement& at, int px, int py) {
  if (!s.MasksBuilt()) return true;
  if (s.FrameCount() == 0) return false;
  const Sampler sampler(s, at);
  return at.angle != 0 ? sampler.Rotated(px, py) : sampler.Scaled(px, py);
}

bool CollideRectangle(const CSprite& s, const SpritePlacement& at, const BBoxRect& box, const BBoxRect& rect) {
  if (!s.MasksBuilt()) return true;
  if (s.FrameCount() == 0) return false;
  const Span xs{std::max(box.left, rect.left), std::min(box.right, rect.right)};
  const Span ys{std::max(box.top, rect.top), std::min(box.bottom, rect.bottom)};
  if (xs.Empty() || ys.Empty()) return false;
  const Sampler sampler(s, at);
  if (Unrotated(at)) {
    const Sampler* const one[1] = {&sampler};
    return AnyRunsOverlap(one, xs, ys);
  }
  return AnyPixel(xs, ys, [](int64_t, int64_t) { return true; },
                  [&](int64_t x, int64_t y) { return sampler.Rotated(static_cast<double>(x), static_cast<double>(y)); });
}

bool CollideEllipse(const CSprite& s, const SpritePlacement& at, const BBoxRect& box, const BBoxRect& rect) {
  if (!s.MasksBuilt()) return true;
  if (s.FrameCount() == 0) return false;
  const Span xs{std::max(box.left, rect.left), std::min(box.right, rect.right)};
  const Span ys{std::max(box.top, rect.top), std::min(box.bottom, rect.bottom)};
  if (xs.Empty() || ys.Empty()) return false;
  const double cx = (rect.left + rect.right) / 2.0, rx = (rect.right - rect.left) / 2.0;
  const double cy = (rect.top + rect.bottom) / 2.0, ry = (rect.bottom - rect.top) / 2.0;
  const auto inside = [&](int64_t x, int64_t y) {
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1.0;
  };
  const Sampler sampler(s, at);
  if (Unrotated(at)) return AnyPixel(xs, ys, inside, [&](int64_t x, int64_t y) { return sampler.Integer(x, y); });
  return AnyPixel(xs, ys, inside,
                  [&](int64_t x, int64_t y) { return sampler.Rotated(static_cast<double>(x), static_cast<double>(y)); });
}

bool CollideLine(const CSprite& s, const SpritePlacement& at, const BBoxRect& box, int x1, int y1, int x2, int y2) {
  if (!s.MasksBuilt()) return true;
  if (s.FrameCount() == 0) return false;
  if (x1 == x2 || y1 == y2) {
    return CollideRectangle(s, at, box, {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
  }
  const bool alongY = std::abs(int64_t{x2} - x1) < std::abs(int64_t{y2} - y1);
  // (major, minor) coordinates of the two ends, ordered along the major axis.
  double m1 = alongY ? y1 : x1, n1 = alongY ? x1 : y1;
  double m2 = alongY ? y2 : x2, n2 = alongY ? x2 : y2;
  if (m1 > m2) std::swap(m1, m2), std::swap(n1, n2);
  const int64_t from = std::max<int64_t>(static_cast<int64_t>(m1), alongY ? box.top : box.left);
  const int64_t to = std::min<int64_t>(static_cast<int64_t>(m2), alongY ? box.bottom : box.right);
  const Sampler sampler(s, at);
  for (int64_t t = from; t <= to; ++t) {
    const double other = n1 + (n2 - n1) * (static_cast<double>(t) - m1) / (m2 - m1);
    const bool set = alongY ? sampler.Rotated(other, static_cast<double>(t)) : sampler.Rotated(static_cast<double>(t), other);
    if (set) return true;
  }
  return false;
}

}  // namespace hearth
