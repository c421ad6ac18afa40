// The 2D UI: positions in pixel space, each vertex naming its layer of the UI's texture array
// (see UiBatch). Effects are the same over a whole quad: not interpolated.
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_effect;
layout(location = 4) in vec4 a_pullColor;
layout(location = 5) in vec4 a_edge;
uniform vec2 u_space;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_effect;
flat out vec4 v_pullColor;
flat out vec3 v_edge;
flat out float v_layer;
void main() {
    v_uv = a_uv;
    v_layer = floor(a_effect.z * 255.0 + 0.5);
    v_color = a_color;
    v_effect = a_effect;
    v_pullColor = a_pullColor;
    v_edge = a_edge.rgb;
    gl_Position = vec4(a_position / u_space * 2.0 - 1.0, 0.0, 1.0);
}
