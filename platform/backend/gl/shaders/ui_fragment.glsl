// Every glyph and sprite is a layer of one texture array; each vertex names its layer. A glyph
// with an edge baked in keeps in its RGB how much of the texel is the letter: the edge's colour is
// mixed in by it (sprites and plain glyphs have an edge of black, so that this is their texel
// times the colour). With EFFECT, the same sums as UIEffect::Apply, per texel.
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_effect;
flat in vec4 v_pullColor;
flat in vec3 v_edge;
flat in float v_layer;
uniform mediump sampler2DArray u_atlas;
out vec4 o_color;
void main() {
    vec4 t = texture(u_atlas, vec3(v_uv, v_layer));
    vec4 c = vec4(mix(v_edge, v_color.rgb, t.rgb), t.a * v_color.a);
#ifdef EFFECT
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(grey), v_effect.x);
    c.rgb = mix(c.rgb, v_pullColor.rgb, v_effect.y);
#endif
    o_color = vec4(c.rgb * c.a, c.a);  // premultiplied
}
