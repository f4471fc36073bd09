// The lit surface of a mesh: one directional light with a filtered shadow look-up, a sky and
// ground ambient, a specular highlight and an environment reflection. The backend puts the
// #version line before it, and with a material's surface shader also "#define SURFACE" and
// that shader's source in place of the mark below.
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in float vDecal;
in vec4 vLight;
uniform vec4 uColor;
uniform float uMetallic;
uniform float uSmoothness;
uniform float uDecalAspect;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform sampler2DShadow uShadow;
out vec4 fragColor;

// A material's surface shader goes here: it defines vec3 Surface(vec3 albedo), which may read
// the inputs and uniforms above.
//@surface
float Lit() {
    vec3 c = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    // One filtered look-up: the hardware compares and blends the four nearest texels.
    return texture(uShadow, vec3(c.xy, c.z - 0.002));
}
void main() {
    vec3 albedo = uColor.rgb;
#ifdef SURFACE
    albedo = Surface(albedo);
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 l = normalize(uLightDir);
    float lit = Lit();
    float diffuse = max(dot(n, l), 0.0) * lit;
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(l + v);
    float shininess = exp2(3.0 + 8.0 * uSmoothness);
    float specular = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 90.0 * lit * step(0.0, dot(n, l));
    vec3 f0 = mix(vec3(0.06), albedo, uMetallic);
    vec3 r = reflect(-v, n);
    vec3 env = mix(uGround * 0.8, uSky * 1.4, smoothstep(-0.3, 0.8, r.y));
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 4.0);
    vec3 base = albedo * (1.0 - 0.6 * uMetallic);
    vec3 colour = base * (ambient + diffuse * uLightColor) + f0 * specular * uLightColor
                + mix(f0, vec3(1.0), fresnel) * env * uSmoothness * (0.15 + 0.9 * uMetallic);
    fragColor = vec4(colour, uColor.a);
}
