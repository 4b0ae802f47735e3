#pragma once
// The textures of grid cells, made in the current OpenGL context.

#include <nanogui/opengl.h>

// A 2-D texture of width × height pixels, level 0 only, repeating and linearly filtered, whose
// internal format is its pixel format. pixels may be null (an undefined picture).
GLuint makeTexture(int width, int height, GLenum format, GLenum type, const void* pixels);
void deleteTexture(GLuint texture);
