#version 330
// The unit quad scaled and placed in screen fractions; the texture's first row at the bottom.
uniform vec2 scaleFactor;
uniform vec2 position;
in vec2 vertex;
out vec2 uv;
void main() {
    uv = vec2(vertex.x, 1.0 - vertex.y);
    vec2 scaledVertex = vertex * scaleFactor + position;
    gl_Position = vec4(2.0 * scaledVertex.x - 1.0, 1.0 - 2.0 * scaledVertex.y, 0.0, 1.0);
}
