// Drawing actions: sprites, backgrounds, texts and shapes at positions that the
// relative flag moves by self's position, with the drawing colour and alpha.
#include <cmath>

#include "code/builtin.h"
#include "code/error_report.h"
#include "graphics/colors.h"
#include "graphics/draw.h"
#include "graphics/sprite_drawing.h"
#include "graphics/text_drawing.h"
#include "resources/background.h"
#include "resources/sprite.h"
#include "resources/sprite_list.h"
#include "world/action_arguments.h"
#include "world/function_action_families.h"

namespace hearth {

namespace {

// Passed, with alpha 1, as the colour of the sprite and background draws, so those draws do not
// use the current drawing colour or alpha.
constexpr int64_t kWhite = 16777215;

// The colour of single-colour shapes is the stored drawing colour, used as is; Given, by contrast,
// converts a colour argument.
uint32_t Current() { return Draw().DrawColor; }
// A colour argument takes the current alpha.
uint32_t Given(int64_t color) { return ToDeviceColor(color, Draw().DrawAlpha); }

// A negative subimage asks SubimageFor for the instance's frame, and any other value is floored,
// so 2.7 draws frame 2. A missing sprite reports a run error and draws nothing.
void DrawSpriteAction(Self self, int32_t sprite, double x, double y, double subimage) {
  const CSprite* s = SpriteGet(sprite);
  if (!s) {
    ReportRunError("Trying to draw a non-existing sprite.", false);
    return;
  }
  const int frame = subimage < 0 ? SubimageFor(self.instance, -1) : static_cast<int>(std::floor(subimage));
  const RelativeOffset off = OffsetFor(self.instance);
  DrawSpriteExt(*s, frame, x + off.x, y + off.y, 1, 1, 0, kWhite, 1);
}

void DrawBackgroundAction(Self self, int32_t background, double x, double y, bool tiled) {
  const CBackground* b = BackgroundGet(background);
  if (!b) {
    ReportRunError("Trying to draw a non-existing background.", false);
    return;
  }
  const RelativeOffset off = OffsetFor(self.instance);
  // The tiled draw repeats the background over RoomArea(), starting from the moved position. The
  // untiled draw puts it there once, unscaled and unrotated.
  if (tiled)
    DrawBackgroundTiled(*b, true, true, x + off.x, y + off.y, 1, 1, kWhite, 1, RoomArea());
  else
    DrawBackgroundExt(*b, x + off.x, y + off.y, 1, 1, 0, kWhite, 1);
}

void DrawTextAction(Self self, const RValue& text, double x, double y) {
  const RelativeOffset off = OffsetFor(self.instance);
  DrawText(ActionText(text), -1, -1, x + off.x, y + off.y);
}

void DrawTextTransformedAction(Self self, const RValue& text, double x, double y, double xscale, double yscale,
                               double angle) {
  const RelativeOffset off = OffsetFor(self.instance);
  // Only the anchor point is moved by the offset; the scales and the angle pass through unchanged.
  DrawTextTransformed(ActionText(text), -1, -1, x + off.x, y + off.y, xscale, yscale, angle);
}

// The corners of a rectangle moved by the relative flag.
struct Box {
  double x1, y1, x2, y2;
};
// Both corners get the same offset, so the shape keeps its size. With an offset of (10, 20),
// corners (0, 0) and (5, 5) become (10, 20) and (15, 25).
Box Moved(CInstance* self, double x1, double y1, double x2, double y2) {
  const RelativeOffset off = OffsetFor(self);
  return {x1 + off.x, y1 + off.y, x2 + off.x, y2 + off.y};
}

void Rectangle(Self self, double x1, double y1, double x2, double y2, bool outline) {
  const Box b = Moved(self.instance, x1, y1, x2, y2);
  const uint32_t c = Current();
  // All four corners get the same current colour, which gives a flat fill or a flat outline.
  DrawRectangle(b.x1, b.y1, b.x2, b.y2, outline, c, c, c, c);
}

// Corners in the order top-left, top-right, bottom-right, bottom-left.
void GradientHorizontal(Self self, double x1, double y1, double x2, double y2, int64_t left, int64_t right) {
  const Box b = Moved(self.instance, x1, y1, x2, y2);
  // The left colour goes to both left corners and the right colour to both right corners.
  // Gradients are always filled and take the current alpha through Given.
  DrawRectangle(b.x1, b.y1, b.x2, b.y2, false, Given(left), Given(right), Given(right), Given(left));
}

void GradientVertical(Self self, double x1, double y1, double x2, double y2, int64_t top, int64_t bottom) {
  const Box b = Moved(self.instance, x1, y1, x2, y2);
  // The top colour goes to the two top corners and the bottom colour to the two bottom corners.
  DrawRectangle(b.x1, b.y1, b.x2, b.y2, false, Given(top), Given(top), Given(bottom), Given(bottom));
}

void Ellipse(Self self, double x1, double y1, double x2, double y2, bool outline) {
  const Box b = Moved(self.instance, x1, y1, x2, y2);
  // Both colour arguments get the same current colour, so no gradient is drawn.
  DrawEllipse(b.x1, b.y1, b.x2, b.y2, outline, Current(), Current());
}

void EllipseGradient(Self self, double x1, double y1, double x2, double y2, int64_t centre, int64_t edge) {
  const Box b = Moved(self.instance, x1, y1, x2, y2);
  // The centre and edge colours are converted with the current alpha, and the ellipse is always
  // filled.
  DrawEllipse(b.x1, b.y1, b.x2, b.y2, false, Given(centre), Given(edge));
}

void Line(Self self, double x1, double y1, double x2, double y2) {
  const Box b = Moved(self.instance, x1, y1, x2, y2);
  DrawLine(b.x1, b.y1, b.x2, b.y2, Current(), Current());
}

void Arrow(Self self, double x1, double y1, double x2, double y2, double size) {
  const Box b = Moved(self.instance, x1, y1, x2, y2);
  // No colour argument is passed here, unlike the line.
  DrawArrow(b.x1, b.y1, b.x2, b.y2, size);
}

// Alignment menu: 1 centre, 2 right, anything else left.
void Font(int32_t font, int32_t align) {
  SetFont(font);
  // Any value other than 1 or 2 becomes 0, so 3 or -1 aligns left.
  SetHAlign(align == 1 || align == 2 ? align : 0);
}

}  // namespace

// Registers the drawing actions in the "action" family; action_color passes its argument straight
// to SetDrawColor.
void RegisterActionDrawFunctions() {
  RegisterFunctions("action", {
      Builtin<&DrawSpriteAction>("action_draw_sprite"),
      Builtin<&DrawBackgroundAction>("action_draw_background"),
      Builtin<&DrawTextAction>("action_draw_text"),
      Builtin<&DrawTextTransformedAction>("action_draw_text_transformed"),
      Builtin<&Rectangle>("action_draw_rectangle"),
      Builtin<&GradientHorizontal>("action_draw_gradient_hor"),
      Builtin<&GradientVertical>("action_draw_gradient_vert"),
      Builtin<&Ellipse>("action_draw_ellipse"),
      Builtin<&EllipseGradient>("action_draw_ellipse_gradient"),
      Builtin<&Line>("action_draw_line"),
      Builtin<&Arrow>("action_draw_arrow"),
      Builtin("action_color", [](int64_t color) { SetDrawColor(color); }),
      Builtin<&Font>("action_font"),
  });
}

}  // namespace hearth
