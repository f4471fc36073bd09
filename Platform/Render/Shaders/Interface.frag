// The interface's quads: plain rectangles (SHAPES 0), or rounded rectangles, circles, raised
// circles, arrows and font glyphs (SHAPES 1), numbered as QuadShape. The backend puts the
// #version line and SHAPES before it.
precision highp float;
in vec2 vUv;
in vec2 vLocal;
in vec4 vShape;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
float sdBox(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float sdTriangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
void main() {
#if SHAPES == 0
    fragColor = vColor;
#else
    int shape = int(vShape.w + 0.5);
    vec2 half_ = vShape.xy;
    vec2 p = vLocal;
    vec4 c = vColor;
    float a = 1.0;
    if (shape == 4) {
        float d = texture(uAtlas, vUv).r;
        float w = clamp(fwidth(d) * 0.7, 1e-3, 0.25);
        a = smoothstep(0.5 - w, 0.5 + w, d);
    } else if (shape == 1) {
        float r = min(vShape.z, min(half_.x, half_.y));
        a = clamp(0.5 - (sdBox(p, half_ - r) - r), 0.0, 1.0);
    } else if (shape == 2 || shape == 5) {
        float k = min(half_.x, half_.y);
        float rr = length(p / half_);
        a = clamp(0.5 - (rr - 1.0) * k, 0.0, 1.0);
        if (shape == 5) {
            // A raised circle: a darker rim, a raised face and a glint.
            float rim = smoothstep(0.74, 0.78, rr);
            c.rgb *= mix(1.0, 0.72, rim);
            c.rgb *= 1.0 + 0.25 * smoothstep(0.5, 0.0, length(p / half_ - vec2(-0.3, 0.3)));
        }
    } else if (shape == 3) {
        float d = sdTriangle(p, vec2(-half_.x, half_.y), vec2(half_.x, half_.y), vec2(0.0, -half_.y));
        a = clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = vec4(c.rgb, c.a * a);
#endif
}
