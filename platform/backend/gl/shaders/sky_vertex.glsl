// The sky: one triangle over the whole screen at the far plane, drawn after the solid meshes so
// that only the pixels they left empty pay for it.
out float v_height;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_height = corner.y;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
