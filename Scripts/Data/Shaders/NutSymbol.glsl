// The symbol a nut colour carries on its six sides, so colours can be told apart without
// seeing colour: SYMBOLS 1..6 picks the shape (circle, square, triangle, cross, diamond, star),
// drawn in a light or dark ink that contrasts with the colour. Each shape is a shader of its
// own because the software rasterizer runs every branch of a shader.
float sdBox(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float sdTriangle(vec2 p, float r) {
    const float k = 1.7320508;
    p.x = abs(p.x) - r;
    p.y = p.y + r / k;
    if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
    p.x -= clamp(p.x, -2.0 * r, 0.0);
    return -length(p) * sign(p.y);
}
float sdStar5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
// The symbol of a pattern, as a distance (negative inside), in half face heights.
float Symbol(vec2 p) {
#if SYMBOLS == 1
    return length(p) - 0.8;
#elif SYMBOLS == 2
    return sdBox(p, vec2(0.68));
#elif SYMBOLS == 3
    return sdTriangle(p + vec2(0.0, 0.25), 0.98);
#elif SYMBOLS == 4
    return min(sdBox(p, vec2(0.88, 0.26)), sdBox(p, vec2(0.26, 0.88)));
#elif SYMBOLS == 5
    return (abs(p.x) * 0.8 + abs(p.y) - 0.92) * 0.78;
#else
    return sdStar5(p + vec2(0.0, 0.08), 1.0, 0.48);
#endif
}
// WCAG's relative luminance, and the contrast of two luminances.
float Luminance(vec3 c) {
    vec3 l = mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
    return dot(l, vec3(0.2126, 0.7152, 0.0722));
}
float Contrast(float a, float b) {
    return (max(a, b) + 0.05) / (min(a, b) + 0.05);
}
vec3 Surface(vec3 albedo) {
    if (vDecal > 0.5) {
        vec2 p = (vUv - 0.5) * 2.0;
        p.x *= uDecalAspect;
        float d = Symbol(p);
        float aa = max(fwidth(d), 1e-4);
        float m = 1.0 - smoothstep(-aa, aa, d);
        vec3 dark = albedo * 0.32;
        vec3 light = mix(albedo, vec3(1.0), 0.78);
        float body = Luminance(albedo);
        vec3 ink = Contrast(body, Luminance(dark)) >= Contrast(body, Luminance(light)) ? dark : light;
        albedo = mix(albedo, ink, m);
    }
    return albedo;
}
