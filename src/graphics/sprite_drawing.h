#pragma once
// Sprites and backgrounds drawn as textured quads: "at", extended, stretched, part,
// general and tiled, with the sprite's origin where it applies. Angles in degrees,
// colours 0xBBGGRR. A sprite without frames draws nothing.

#include <cstdint>

namespace hearth {

class CSprite;
class CBackground;
class CInstance;

struct TileArea {
  double left = 0, top = 0, width = 0, height = 0;
};

void DrawSpriteAt(const CSprite& s, int frame, double x, double y);
void DrawSpriteExt(const CSprite& s, int frame, double x, double y, double xscale, double yscale, double angle,
                   int64_t color, double alpha);
void DrawSpriteStretched(const CSprite& s, int frame, double x, double y, double w, double h, int64_t color,
                         double alpha);
void DrawSpritePart(const CSprite& s, int frame, double left, double top, double w, double h, double x, double y,
                    double xscale, double yscale, int64_t color, double alpha);
void DrawSpriteGeneral(const CSprite& s, int frame, double left, double top, double w, double h, double x, double y,
                       double xscale, double yscale, double angle, int64_t c1, int64_t c2, int64_t c3, int64_t c4,
                       double alpha);
void DrawSpriteTiled(const CSprite& s, int frame, bool htiled, bool vtiled, double x, double y, double xscale,
                     double yscale, int64_t color, double alpha, const TileArea& area);

void DrawBackgroundAt(const CBackground& b, double x, double y);
void DrawBackgroundExt(const CBackground& b, double x, double y, double xscale, double yscale, double angle,
                       int64_t color, double alpha);
void DrawBackgroundStretched(const CBackground& b, double x, double y, double w, double h, int64_t color,
                             double alpha);
void DrawBackgroundPart(const CBackground& b, double left, double top, double w, double h, double x, double y,
                        double xscale, double yscale, int64_t color, double alpha);
void DrawBackgroundGeneral(const CBackground& b, double left, double top, double w, double h, double x, double y,
                           double xscale, double yscale, double angle, int64_t c1, int64_t c2, int64_t c3,
                           int64_t c4, double alpha);
void DrawBackgroundTiled(const CBackground& b, bool htiled, bool vtiled, double x, double y, double xscale,
                         double yscale, int64_t color, double alpha, const TileArea& area);

// "image_index" of an instance, for a negative subimage. The world installs the
// reader; without it the calling instance counts as showing frame 0.
using ImageIndexReader = double (*)(CInstance* self);
void SetImageIndexReader(ImageIndexReader reader);
ImageIndexReader GetImageIndexReader();
// The frame a built-in draws: the subimage, or floor(image_index) when negative.
int SubimageFor(CInstance* self, double subimage);

// The area the tiled built-ins cover: the room. The room installs the reader;
// without it the area is the device region.
using TileAreaReader = TileArea (*)();
void SetRoomAreaReader(TileAreaReader reader);
TileAreaReader GetRoomAreaReader();
TileArea RoomArea();

}  // namespace hearth
