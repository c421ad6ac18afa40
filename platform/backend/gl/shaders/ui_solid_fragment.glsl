// UI rectangles of one colour (the middles of panels): the colour is the vertex's, effects and
// all, and no texel is read. Premultiplied, as the UI blends.
in vec4 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color.rgb * v_color.a, v_color.a); }
