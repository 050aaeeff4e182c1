varying vec4 v_colour;
uniform sampler2D u_detail;
void main() {
    gl_FragColor = v_colour + texture2D(u_detail, vec2(0.0));
}
