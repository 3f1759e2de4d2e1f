#pragma once
// The OpenGL 3.3 core back end of the drawing device. Everything is drawn into an
// offscreen back buffer whose rows run top-down (row 0 is the top of the region), so
// read-backs need no flipping; presentation stretches the region onto the window.
//
// Geometry arrives in the device's own conventions: pixel centres on whole
// coordinates, depth 0..1 after projection, counter-clockwise culling as seen on the
// screen. The back end shifts and flips so that GL covers the same pixels.
//
// Draw calls are batched: consecutive primitives of one class (points, lines,
// triangles) with the same texture and render state go to GL in one call.

#include <SDL.h>

#include <cstdint>

#include <glm/mat4x4.hpp>

#include "platform/vertex.h"

namespace hearth {

// Everything the fixed-function pipeline of the device is configured by.
struct GlRenderState {
  bool linearFilter = true;
  bool modulate = true;  // texture × diffuse; otherwise the texture alone
  bool wrap = false;     // texture addressing: wrap, otherwise clamp
  int srcBlend = kBlendSrcAlpha;
  int destBlend = kBlendInvSrcAlpha;
  bool depthTest = false;
  bool alphaTest = false;  // discard alpha == 0
  bool cullCounterClockwise = false;
  bool lighting = false;
  bool flatShading = false;
  bool fog = false;
  uint32_t fogColor = 0xFF000000;
  float fogStart = 0.0f, fogEnd = 1.0f;
  uint32_t ambient = 0;  // lighting on: vertex colours are replaced by this light

  bool operator==(const GlRenderState&) const = default;
};

struct GlRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Opens a context on the window and a back buffer of the given size. Fails (with
// SDL's error text in `error`) when no GL 3.3 core context is available.
bool GlOpen(SDL_Window* window, int backWidth, int backHeight, bool depthBuffer, const char** error);
void GlClose();
bool GlIsOpen();
// Rebuilds the back buffer (contents are lost); textures survive.
bool GlResizeBackBuffer(int backWidth, int backHeight, bool depthBuffer);
int GlBackWidth();
int GlBackHeight();
int GlMaxTextureSize();

void GlSetViewport(int x, int y, int w, int h);
GlRect GlViewport();
// World, view and projection in the device's conventions (projection to z 0..1).
void GlSetTransforms(const glm::mat4& world, const glm::mat4& view, const glm::mat4& projection);
void GlSetRenderState(const GlRenderState& state);
const GlRenderState& GlCurrentRenderState();

// Textures: RGBA, pixels given as 0xAARRGGBB rows.
uint32_t GlCreateTexture(int width, int height);
void GlUploadTexture(uint32_t texture, int x, int y, int width, int height, const uint32_t* pixels);
void GlDeleteTexture(uint32_t texture);
void GlPreloadTexture(uint32_t texture);
// 0 binds no texture.
void GlBindTexture(uint32_t texture);

void GlDraw(PrimitiveKind kind, const TexturedVertex* vertices, int count);
// A quad given as top-left, top-right, bottom-right, bottom-left: a fan of two triangles.
void GlDrawQuad(const TexturedVertex* corners);
// Clears the viewport; depth only when a depth buffer exists.
void GlClear(bool color, uint32_t argb, bool depth, float z);
void GlFlush();

// Copies a rectangle of the back buffer as 0xAARRGGBB rows (alpha always 255).
bool GlReadPixels(int x, int y, int w, int h, uint32_t* out);

// Render targets: framebuffers drawing into a texture, rows top-down like the back
// buffer, so a target's picture drawn as a texture comes out upright. 0 on failure.
uint32_t GlCreateRenderTarget(uint32_t texture);
// Drawing returns to the back buffer first when the target is the current one.
void GlDeleteRenderTarget(uint32_t target);
// 0 draws into the back buffer again. Viewport and transforms are left as they are.
void GlSetRenderTarget(uint32_t target);
uint32_t GlRenderTarget();
// A rectangle of a target as 0xAARRGGBB rows, alpha as stored.
bool GlReadTargetPixels(uint32_t target, int x, int y, int w, int h, uint32_t* out);
// Copies pixels between targets unchanged (no blending, scaling or colour).
void GlCopyTargetRect(uint32_t source, int sx, int sy, int w, int h, uint32_t dest, int dx, int dy);

// Fills the window with its colour and stretches the region onto `dest`.
void GlCompose(int clientWidth, int clientHeight, GlRect region, GlRect dest, uint32_t windowArgb, bool linear);
// Shows what GlCompose made. False when the context is gone.
bool GlSwap(bool vsync);
// Composes the window as GlCompose does, but into memory: clientWidth × clientHeight
// 0xAARRGGBB rows from the top (what the player sees).
bool GlComposeToPixels(int clientWidth, int clientHeight, GlRect region, GlRect dest, uint32_t windowArgb,
                       bool linear, uint32_t* out);

// Statistics for tests and benchmarks: draw calls sent to GL since the last reset.
int64_t GlDrawCallCount();
void GlResetDrawCallCount();

// For the 3D path (gl_device_3d), which draws with a program and vertex array of its
// own: the transforms with the projection already in GL's clip conventions, the
// texture bound for the next primitive, and a way to hand GL back to this path.
void GlCurrentTransforms(glm::mat4* world, glm::mat4* view, glm::mat4* clipProjection);
uint32_t GlBoundTexture();
void GlRestoreBindings();
// The 3D path queues its primitives too: this path hands it the turn (through `flush`)
// before it queues, draws, reads or changes anything, so that order is kept.
void GlSetQueuedDrawFlush(void (*flush)());

}  // namespace hearth
