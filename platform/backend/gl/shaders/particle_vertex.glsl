// Camera-facing puffs: one quad (a_corner) per particle instance.
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_positionSize;
layout(location = 2) in vec4 i_color;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec2 v_corner;
out vec4 v_color;
void main() {
    vec3 p = i_positionSize.xyz + (u_cameraRight * a_corner.x + u_cameraUp * a_corner.y) * i_positionSize.w;
    v_corner = a_corner * 2.0;
    v_color = i_color;
    gl_Position = u_viewProjection * vec4(p, 1.0);
}
