// Compiled twice: with PLAQUE defined for dirty objects, and without for everything else (a
// software rasteriser pays for a branch's both sides on every pixel, taken or not).
in vec4 v_lit;
in float v_highlight;
in float v_fog;
uniform vec3 u_fogColor;
out vec4 o_color;
#ifdef PLAQUE
in vec3 v_localPosition;
flat in float v_dirt;
// Value noise on a unit lattice, smoothly blended between the eight corners around x. A corner's
// hash is built from one number per axis, so each axis's two lattice lines are worked out once
// for all eight corners (a software rasteriser runs this for every pixel of a dirty object).
float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    vec3 lo = fract(i * 0.3183099 + vec3(0.1, 0.2, 0.3)) * 17.0;
    vec3 hi = fract((i + 1.0) * 0.3183099 + vec3(0.1, 0.2, 0.3)) * 17.0;
    vec4 xs = vec4(lo.x, hi.x, lo.x, hi.x);
    vec4 ys = vec4(lo.y, lo.y, hi.y, hi.y);
    vec4 near = fract(xs * ys * lo.z * (xs + ys + lo.z));  // corners (0,0,0) (1,0,0) (0,1,0) (1,1,0)
    vec4 far = fract(xs * ys * hi.z * (xs + ys + hi.z));   // the same at z + 1
    vec4 alongX = mix(vec4(near.xz, far.xz), vec4(near.yw, far.yw), f.x);
    vec2 alongY = mix(alongX.xz, alongX.yw, f.y);
    return mix(alongY.x, alongY.y, f.z);
}
#endif
void main() {
    vec3 lit = v_lit.rgb;
#ifdef PLAQUE
    // Plaque: yellow-brown and darker, in blotches that stay put on the object.
    float stain = Noise(v_localPosition * 7.0);
    float amount = clamp(v_dirt * (0.35 + 0.65 * stain), 0.0, 0.9);
    lit *= mix(vec3(1.0), vec3(0.8, 0.66, 0.34), amount);
#endif
    o_color = vec4(mix(lit + v_highlight, u_fogColor, v_fog), v_lit.a);
}
