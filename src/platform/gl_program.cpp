/*
 * Compiles a vertex shader and a fragment shader, each from a shared header plus its own body, and
 * links them into one program. Returns the program's id, or 0 when any step fails.
 */
#include "platform/gl_program.h"

namespace hearth {

namespace {

// The header string goes first, so its #version line leads the source.
GLuint Compile(GLenum kind, const std::string& header, const char* body) {
  const char* sources[2] = {header.c_str(), body};
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 2, sources, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint BuildShaderProgram(const std::string& header, const char* vertexBody, const char* fragmentBody) {
  GLuint vs = Compile(GL_VERTEX_SHADER, header, vertexBody);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, header, fragmentBody);
  GLint ok = 0;
  GLuint id = 0;
  if (vs && fs) {
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
  }
  // Attached shaders stay alive with the program, so they are released here on success and failure
  // alike.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!ok) {
    if (id) glDeleteProgram(id);
    return 0;
  }
  return id;
}

}  // namespace hearth
