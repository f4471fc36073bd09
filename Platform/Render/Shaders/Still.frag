#version 300 es
// The kept picture of a still scene, pixel for pixel.
precision highp float;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0);
}
