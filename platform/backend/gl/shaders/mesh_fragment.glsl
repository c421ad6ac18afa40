in vec3 v_localPosition;
in vec4 v_color;
in vec3 v_light;
in vec3 v_highlight;
in float v_fog;
in float v_dirt;
uniform vec3 u_fogColor;
out vec4 o_color;
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}
void main() {
    vec3 base = v_color.rgb;
    if (v_dirt > 0.0) {
        // Plaque: yellow-brown and darker, in blotches that stay put on the object.
        float stain = Noise(v_localPosition * 7.0);
        float amount = clamp(v_dirt * (0.35 + 0.65 * stain), 0.0, 0.9);
        base = mix(base, base * vec3(0.8, 0.66, 0.34), amount);
    }
    vec3 color = base * v_light + v_highlight;
    o_color = vec4(mix(color, u_fogColor, v_fog), v_color.a);
}
