#pragma once
// Textured quads: every sprite frame, background, surface and glyph is drawn as one.
// Angles are in radians; colours are game colours (0xBBGGRR). An invalid texture id
// draws nothing. Each call addresses its texture clamped.

#include <cstdint>

namespace hearth {

void DrawTextureAt(int id, double x, double y);
void DrawTextureExt(int id, int64_t color, double xorigin, double yorigin, double x, double y, double xscale,
                    double yscale, double angle, double alpha);
void DrawTexturePart(int id, int64_t color, double left, double top, double width, double height, double x,
                     double y, double xscale, double yscale, double angle, double alpha);
void DrawTextureGeneral(int id, int64_t c1, int64_t c2, int64_t c3, int64_t c4, double left, double top,
                        double width, double height, double x, double y, double xscale, double yscale, double angle,
                        double alpha);
void DrawTextureTiled(int id, bool htiled, bool vtiled, double xorigin, double yorigin, double x, double y,
                      double xscale, double yscale, double areaLeft, double areaTop, double areaWidth,
                      double areaHeight, int64_t color, double alpha);

}  // namespace hearth
