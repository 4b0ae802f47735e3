/*
 * Creates and deletes grid-cell textures in the OpenGL context current at the call; makeTexture
 * leaves its texture bound to GL_TEXTURE_2D.
 */
#include "manager/GridTexture.h"

GLuint makeTexture(int width, int height, GLenum format, GLenum type, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Rows of RGB bytes need not be a multiple of four bytes long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The unpack alignment of 1 stays set in the context after this call.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, type,
                 pixels);
    return texture;
}

void deleteTexture(GLuint texture) {
    glDeleteTextures(1, &texture);
}
