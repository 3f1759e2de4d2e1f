#pragma once
// Shader programs of the drawing device: a header of defines ahead of each body, compiled
// and linked in one step.
#include <epoxy/gl.h>

#include <string>

namespace hearth {

// The linked program, or 0 when a stage fails to compile or the program to link.
GLuint BuildShaderProgram(const std::string& header, const char* vertexBody, const char* fragmentBody);

}  // namespace hearth
