/*
 * Draws the current room once per frame. DrawFrame calls FollowViews and fills the mouse view
 * slots. It then sorts tiles, and instances unless they are already ordered, and for each visible
 * view, or once for the whole room, sets the viewport and projection and calls DrawView. DrawView
 * paints the background colour, the back layers, a depth-merged pass over tiles, instances and
 * particle systems, the front layers and the cursor. Particles are reached only through the
 * ParticleLayers callbacks.
 */
#include "world/room_drawing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "code/conversions.h"
#include "graphics/device.h"
#include "graphics/draw.h"
#include "graphics/room_frame.h"
#include "graphics/sprite_drawing.h"
#include "graphics/window.h"
#include "resources/background.h"
#include "resources/sprite_list.h"
#include "world/current_room.h"
#include "world/event_dispatch.h"
#include "world/event_handlers.h"
#include "world/event_names.h"
#include "world/event_runner.h"
#include "world/game_state.h"
#include "world/instance.h"
#include "world/object.h"
#include "world/room.h"
#include "world/room_runtime.h"
#include "world/room_tiles.h"

namespace hearth {

namespace {

// This is what the depth callbacks give when unset; it lies below kParticlesEnd, so the depth pass
// treats it as no particles.
constexpr double kNoParticles = -1e9;
constexpr double kParticlesEnd = -1e8;  // at or below: no more particle systems
// Layers and the cursor draw at fixed depths. Tiles, instances and particles are capped at
// kDepthLimit, so a tile at depth 20000 is drawn at 11000, above the back layers.
constexpr double kBackgroundDepth = 12000, kForegroundDepth = -12000, kCursorDepth = -13000, kDepthLimit = 11000;

ParticleLayers& Particles() {
  static ParticleLayers layers;
  return layers;
}

double HighestParticleDepth() { return Particles().highestDepth ? Particles().highestDepth() : kNoParticles; }
double NextParticleDepth(double d) { return Particles().nextDepth ? Particles().nextDepth(d) : kNoParticles; }

struct ViewRect {
  double left, top, right, bottom;
};

// A rotated view shows more of the room than its rectangle: half the other side
// more on every side, so that backgrounds leave no uncovered corners.
ViewRect RectOfView(const CView& v) {
  // Angles under 0.01 in magnitude count as unrotated.
  if (std::fabs(v.view_angle) < 0.01)
    return {static_cast<double>(v.view_xview), static_cast<double>(v.view_yview),
            static_cast<double>(v.view_xview) + v.view_wview, static_cast<double>(v.view_yview) + v.view_hview};
  // These are integer halves: a 640 by 480 view gives dw 240 and dh 320, which widens the
  // rectangle to 1120 by 1120.
  const int32_t dw = v.view_hview / 2, dh = v.view_wview / 2;
  return {static_cast<double>(v.view_xview - dw), static_cast<double>(v.view_yview - dh),
          static_cast<double>(v.view_xview) + v.view_wview + dw, static_cast<double>(v.view_yview) + v.view_hview + dh};
}

void DrawLayers(const CRoom& room, bool foreground, const ViewRect& r) {
  SetDrawDepth(foreground ? kForegroundDepth : kBackgroundDepth);
  const TileArea area{r.left, r.top, r.right - r.left, r.bottom - r.top};
  for (const CBack& b : room.backgrounds) {
    if (!b.background_visible || b.background_foreground != foreground) continue;
    const CBackground* back = BackgroundGet(b.background_index);
    if (!back) continue;
    DrawBackgroundTiled(*back, b.background_htiled, b.background_vtiled, b.background_x, b.background_y,
                        b.background_xscale, b.background_yscale, b.background_blend, b.background_alpha, area);
  }
}

void DrawTile(const RTile& t, const ViewRect& r) {
  SetDrawDepth(std::min(t.depth, kDepthLimit));
  // Culling uses the tile's top-left corner and its scaled size: with the view's right edge at
  // 640, a tile at x 700 is skipped.
  if (t.x > r.right || t.y > r.bottom || t.x + t.width * t.xscale < r.left || t.y + t.height * t.yscale < r.top) return;
  const CBackground* back = BackgroundGet(t.background);
  if (!back) return;
  DrawBackgroundPart(*back, t.left, t.top, t.width, t.height, t.x, t.y, t.xscale, t.yscale, t.blend, t.alpha);
}

// False when the instance has neither a draw event nor a sprite index.
bool DrawInstance(CInstance* inst, PerObjectCache<bool>& drawsItself, EventRunner& drawEvents) {
  SetDrawDepth(std::min(inst->depth, kDepthLimit));
  // The cache asks HasEventOfType once per object for this pass; an instance with a draw event
  // runs it instead of having its sprite drawn.
  if (drawsItself.Get(inst->object_index, [](int32_t o) { return HasEventOfType(o, ev_draw); })) {
    drawEvents.Perform(inst);
    return true;
  }
  const CSprite* s = SpriteGet(inst->sprite_index);
  // A negative sprite index reports nothing drawn; an index with no loaded sprite still counts as
  // drawing, so the instance stays listed.
  if (!s) return inst->sprite_index >= 0;
  // Frames are floored: an image_index of 2.7 draws frame 2.
  const int frame = RoundToInt32(std::floor(inst->image_index));
  if (inst->image_xscale == 1 && inst->image_yscale == 1 && inst->image_angle == 0 &&
      inst->image_blend == 0xFFFFFF && inst->image_alpha == 1) {
    DrawSpriteAt(*s, frame, inst->x, inst->y);
  } else {
    DrawSpriteExt(*s, frame, inst->x, inst->y, inst->image_xscale, inst->image_yscale, inst->image_angle,
                  inst->image_blend, inst->image_alpha);
  }
  return true;
}

// Tiles, instances and particle systems from the deepest up. Draw events may add or
// remove instances and tiles, so the lists are read afresh on every pass.
void DrawByDepth(CRoom& room, const ViewRect& r) {
  // i walks instances, t walks tiles and p is the current particle depth; each pass draws
  // whichever is deepest. With a tile at 100, particles at 50 and an instance at 0, the order is
  // tile, particles, instance.
  size_t i = 0, t = 0;
  double p = HighestParticleDepth();
  PerObjectCache<bool> drawsItself;
  EventRunner drawEvents(ev_draw, 0);
  // The running room's instances that cannot show anything (hidden, or without a sprite
  // index and a draw event) are not visited: the lists keep those that may.
  InstanceLists& instances = room.instances;
  // The working-set skip applies only when drawing the running room's own lists; any other room's
  // instances are scanned in full.
  const bool listed = &instances == &RoomInstances();
  WorkCursor cursor;
  bool idleSeen = false;
  for (;;) {
    const std::vector<CInstance*>& all = instances.All();
    // Hidden and destroyed instances are passed over whatever else is left to draw.
    for (;;) {
      // NextWorking moves i forward to the next instance in the draw working set, and cursor keeps
      // its place between calls.
      if (listed) i = instances.NextWorking(kDrawWork, i, cursor);
      if (i >= all.size() || !(all[i]->destroyed || !all[i]->visible)) break;
      idleSeen = idleSeen || !all[i]->visible;
      ++i;
    }
    const bool haveI = i < all.size(), haveT = t < room.tiles.size();
    const bool noParticles = p <= kParticlesEnd;
    if (!haveI && !haveT && noParticles) break;
    if (haveT && !room.tiles[t].visible) {
      ++t;
    } else if ((haveI && p < all[i]->depth) || (haveT && p < room.tiles[t].depth) || noParticles) {
      // On equal depth the instance goes first, below the tile.
      if (!haveI || (haveT && room.tiles[t].depth > all[i]->depth)) {
        DrawTile(room.tiles[t], r);
        ++t;
      } else {
        CInstance* inst = all[i];
        ++i;
        if (!DrawInstance(inst, drawsItself, drawEvents)) idleSeen = true;
      }
    } else {
      // The particle systems at depth p are drawn, then p steps to the next depth the callback
      // reports.
      SetDrawDepth(std::min(p, kDepthLimit));
      if (Particles().drawAt) Particles().drawAt(p);
      p = NextParticleDepth(p);
    }
  }
  // Instances that were hidden or lost what they drew since they were listed leave the
  // list.
  if (listed && idleSeen) instances.TidyWork(kDrawWork);
}

// The cursor animates with the steps: its frame is the step counter.
void DrawCursor() {
  const CSprite* s = SpriteGet(Game().CursorSprite);
  if (!s) return;
  SetDrawDepth(kCursorDepth);
  DrawSpriteExt(*s, Game().StepCounter, MouseRoomX(), MouseRoomY(), 1, 1, 0, 0xFFFFFF, 1);
}

void AppendNumber(std::string& out, int64_t n) {
  // 24 characters hold any 64-bit integer with its sign, so to_chars cannot run out of room.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

}  // namespace

void SetParticleLayers(const ParticleLayers& layers) { Particles() = layers; }
const ParticleLayers& GetParticleLayers() { return Particles(); }

// FollowViews runs before the slots are filled, so the mouse maps through the same view positions
// this frame is drawn with.
void FollowViewsAndMouse(CRoom& room) {
  if (!room.view_enabled) {
    for (int i = 0; i < kRoomViews; ++i) ClearMouseViewSlot(i);
    return;
  }
  FollowViews(room);
  for (int i = 0; i < kRoomViews; ++i) {
    ClearMouseViewSlot(i);
    const CView& v = room.views[static_cast<size_t>(i)];
    if (!v.view_visible) continue;
    MouseViewSlot slot;
    slot.Active = true;
    slot.viewX = v.view_xview;
    slot.viewY = v.view_yview;
    slot.viewWidth = v.view_wview;
    slot.viewHeight = v.view_hview;
    slot.portX = v.view_xport;
    slot.portY = v.view_yport;
    slot.portWidth = v.view_wport;
    slot.portHeight = v.view_hport;
    slot.angle = v.view_angle;
    SetMouseViewSlot(i, slot);
  }
}

void DrawView(CRoom& room, double left, double top, double right, double bottom) {
  const ViewRect r{left, top, right, bottom};
  // Everything below is drawn within the rectangle given; the depth buffer is cleared only in 3D
  // mode.
  if (Settings().Mode3D) ClearDepthBuffer();
  if (room.background_showcolor) ClearScreen(room.background_color);
  DrawLayers(room, false, r);
  DrawByDepth(room, r);
  DrawLayers(room, true, r);
  DrawCursor();
}

// The returned reference points at one static string that the next call overwrites. The score
// shows only if a score caption was set or the score is positive, so a score of 0 alone is left
// out.
const std::string& RoomWindowCaption(const CRoom& room) {
  // Rebuilt in place every frame; the window is only told when it changed.
  static std::string caption;
  const GameState& g = Game();
  caption = room.room_caption;
  if (g.ShowScore && (g.ScoreCaptionSet || g.Score > 0)) {
    caption += ' ';
    caption += g.CaptionScore;
    AppendNumber(caption, g.Score);
  }
  if (g.ShowLives) {
    caption += ' ';
    caption += g.CaptionLives;
    AppendNumber(caption, g.Lives);
  }
  if (g.ShowHealth) {
    caption += ' ';
    caption += g.CaptionHealth;
    AppendNumber(caption, RoundToInt64(g.Health));
  }
  return caption;
}

namespace {

// Tiles are always sorted; instances are sorted only when the caller has not already ordered them.
void DrawFrame(bool depthOrderKnown) {
  CRoom* room = CurrentRoom();
  if (!room) return;
  FollowViewsAndMouse(*room);
  if (!depthOrderKnown) room->instances.SortByDepth();
  SortTilesByDepth(*room);
  if (room->view_enabled) {
    // The window colour fills whatever the view ports leave uncovered.
    ClearScreen(GetWindowColor());
    for (int i = 0; i < kRoomViews; ++i) {
      // This is set before the visibility check, so during each view's draw events ViewCurrent
      // names that view.
      ViewCurrent() = i;
      const CView& v = room->views[static_cast<size_t>(i)];
      if (!v.view_visible) continue;
      SetViewport(v.view_xport, v.view_yport, v.view_wport, v.view_hport);
      SetViewProjection(v.view_xview, v.view_yview, v.view_wview, v.view_hview, v.view_angle);
      const ViewRect r = RectOfView(v);
      DrawView(*room, r.left, r.top, r.right, r.bottom);
    }
    const DeviceState& d = Device();
    // After the views, the viewport and projection cover the whole device region again.
    SetViewport(0, 0, d.DeviceRegionWidth, d.DeviceRegionHeight);
    SetViewProjection(0, 0, d.DeviceRegionWidth, d.DeviceRegionHeight, 0);
  } else {
    // Without views, the room is drawn once at its own size, as view 0.
    ViewCurrent() = 0;
    SetViewport(0, 0, room->room_width, room->room_height);
    SetViewProjection(0, 0, room->room_width, room->room_height, 0);
    DrawView(*room, 0, 0, room->room_width, room->room_height);
  }
  SetWindowCaption(RoomWindowCaption(*room));
  ViewCurrent() = 0;
}

}  // namespace

void DrawRoomFrame() { DrawFrame(false); }

void DrawRoomFrameInDepthOrder() { DrawFrame(true); }

// This is the whole room from the origin, or the device region when no room is running.
TileArea CurrentRoomArea() {
  const CRoom* room = CurrentRoom();
  if (!room) {
    const DeviceState& d = Device();
    return {0, 0, static_cast<double>(d.DeviceRegionWidth), static_cast<double>(d.DeviceRegionHeight)};
  }
  return {0, 0, static_cast<double>(room->room_width), static_cast<double>(room->room_height)};
}

// Hands each view's visibility and port rectangle, with the room size, to FitRegionToRoom; with no
// room, nothing changes.
void FitRegionToCurrentRoom() {
  const CRoom* room = CurrentRoom();
  if (!room) return;
  std::array<ViewPort, kRoomViews> ports;
  for (int i = 0; i < kRoomViews; ++i) {
    const CView& v = room->views[static_cast<size_t>(i)];
    ports[static_cast<size_t>(i)] = {v.view_visible, v.view_xport, v.view_yport, v.view_wport, v.view_hport};
  }
  FitRegionToRoom(room->view_enabled, ports.data(), kRoomViews, room->room_width, room->room_height);
}

}  // namespace hearth
