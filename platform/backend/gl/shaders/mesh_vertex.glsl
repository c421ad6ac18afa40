// The scene's meshes, one instance per object. Lighting is worked out per vertex: on a software
// rasteriser the fragments are what costs, and the meshes are fine enough for it. Only the
// plaque blotches are per fragment (mesh_fragment.glsl), and only on dirty objects.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec3 a_delta0;
layout(location = 4) in vec3 a_deltaNormal0;
layout(location = 5) in vec3 a_delta1;
layout(location = 6) in vec3 a_deltaNormal1;
layout(location = 7) in vec4 i_model0;
layout(location = 8) in vec4 i_model1;
layout(location = 9) in vec4 i_model2;
layout(location = 10) in vec4 i_model3;
layout(location = 11) in vec4 i_color;
layout(location = 12) in vec4 i_params;  // x: dirtiness 0..1, y and z: blend shape weights 0..1, w: flash 0..1
layout(location = 13) in vec3 i_normal0;  // the model's inverse transpose, made once per object
layout(location = 14) in vec3 i_normal1;
layout(location = 15) in vec3 i_normal2;
uniform mat4 u_viewProjection;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_skyColor;
uniform vec3 u_groundColor;
uniform vec3 u_cameraPosition;
uniform vec2 u_fog;
uniform float u_unlit;
// Few and small varyings: a software rasteriser interpolates each one for every pixel.
out vec3 v_localPosition;
out vec4 v_lit;          // the colour lit by the sun and the sky (alpha: the colour's)
out float v_highlight;   // specular, rim and a hit's wash, added
out float v_fog;
flat out float v_dirt;   // the same over the whole object
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec3 p = a_position + a_delta0 * i_params.y + a_delta1 * i_params.z;
    vec3 n = normalize(mat3(i_normal0, i_normal1, i_normal2) *
                       (a_normal + a_deltaNormal0 * i_params.y + a_deltaNormal1 * i_params.z));
    vec4 world = model * vec4(p, 1.0);
    v_localPosition = p;
    vec4 color = a_color * i_color;
    v_dirt = clamp(i_params.x, 0.0, 1.0);
    vec3 toEye = u_cameraPosition - world.xyz;
    float distance = length(toEye);
    toEye /= max(distance, 1e-5);
    vec3 light = vec3(1.0);
    float highlight = 0.0;
    if (u_unlit < 0.5) {
        float diffuse = max(dot(n, u_toLight), 0.0);
        vec3 ambient = mix(u_groundColor, u_skyColor, n.y * 0.5 + 0.5);
        vec3 h = normalize(u_toLight + toEye);
        // Powers by multiplication: pow() is a log and an exp, a good part of the shader's code.
        float s2 = max(dot(n, h), 0.0);
        s2 *= s2;
        float s8 = s2 * s2;
        s8 *= s8;
        float s32 = s8 * s8;
        s32 *= s32;
        float specular = s32 * s8 * 0.3 * (1.0 - v_dirt);
        float edge = 1.0 - max(dot(n, toEye), 0.0);
        float rim = edge * edge * edge * 0.12;
        light = ambient + u_lightColor * diffuse;
        highlight = specular + rim;
    }
    // A hit's blink: brighter light and a white wash over it.
    light *= 1.0 + 0.6 * i_params.w;
    v_highlight = highlight + 0.55 * i_params.w;
    v_lit = vec4(color.rgb * light, color.a);
    v_fog = clamp((distance - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0);
    gl_Position = u_viewProjection * world;
}
