// The sky: a band over the top of the screen at the far plane, drawn after the solid meshes so
// that only the pixels they left empty take its colour. Below the band the clear colour (the
// sky's bottom colour) stands for it, so the rest of the screen costs nothing.
uniform float u_skyShare;  // the band's share of the screen's height, from the top
out float v_height;
void main() {
    float top = float(gl_VertexID >> 1);
    v_height = top;
    gl_Position = vec4(float(gl_VertexID & 1) * 2.0 - 1.0, mix(1.0 - 2.0 * u_skyShare, 1.0, top), 1.0, 1.0);
}
