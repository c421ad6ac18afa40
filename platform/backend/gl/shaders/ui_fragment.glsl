// The same sums as UIEffect::Apply, per texel. Each vertex names the texture unit it samples.
in vec2 v_uv;
in vec4 v_color;
in vec4 v_effect;
in vec4 v_pullColor;
flat in int v_unit;
uniform sampler2D u_textures[8];
out vec4 o_color;
// Sampler arrays take only constant indices here (GLSL ES 3.00).
vec4 Sample(vec2 uv) {
    if (v_unit < 4) {
        if (v_unit < 2) return v_unit == 0 ? texture(u_textures[0], uv) : texture(u_textures[1], uv);
        return v_unit == 2 ? texture(u_textures[2], uv) : texture(u_textures[3], uv);
    }
    if (v_unit < 6) return v_unit == 4 ? texture(u_textures[4], uv) : texture(u_textures[5], uv);
    return v_unit == 6 ? texture(u_textures[6], uv) : texture(u_textures[7], uv);
}
void main() {
    vec4 c = Sample(v_uv) * v_color;
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(grey), v_effect.x);
    c.rgb = mix(c.rgb, v_pullColor.rgb, v_effect.y);
    o_color = c;
}
