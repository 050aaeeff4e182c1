attribute vec4 a_position;
uniform float u_float;
uniform vec3 u_tint;
varying vec4 v_colour;
void main() {
    v_colour = vec4(u_tint, u_float);
    gl_Position = CC_MVPMatrix * a_position;
}
