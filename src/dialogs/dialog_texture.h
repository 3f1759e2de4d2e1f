#pragma once
// A texture of an image in a dialog window's own GL context, for ImGui to draw; it
// must go before the window's context does (see RunDialogWindow's beforeClose).

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdint>

#include "resources/bitmap32.h"

namespace hearth {

class DialogTexture {
 public:
  explicit DialogTexture(const CBitmap32& image) {
    if (!image.Exists()) return;
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 image.Pixels());
  }
  ~DialogTexture() {
    if (id_) glDeleteTextures(1, &id_);
  }
  DialogTexture(const DialogTexture&) = delete;
  DialogTexture& operator=(const DialogTexture&) = delete;
  ImTextureID id() const { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id_)); }
  bool exists() const { return id_ != 0; }

 private:
  GLuint id_ = 0;
};

}  // namespace hearth
