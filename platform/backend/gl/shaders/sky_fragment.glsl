in float v_height;
uniform vec3 u_skyTop;
uniform vec3 u_skyBottom;
out vec4 o_color;
void main() {
    float t = clamp(v_height, 0.0, 1.0);
    o_color = vec4(mix(u_skyBottom, u_skyTop, t * t * (3.0 - 2.0 * t)), 1.0);
}
