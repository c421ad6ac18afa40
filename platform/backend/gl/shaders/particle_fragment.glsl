in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
    float r = length(v_corner);
    float alpha = v_color.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (alpha <= 0.003) discard;
    o_color = vec4(v_color.rgb * (1.05 - 0.3 * r), alpha);
}
