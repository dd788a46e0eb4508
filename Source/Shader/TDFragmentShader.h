// Scene fragment stage (GLSL 1.20, compatibility profile).
//
// Per-material values arrive on the fog parameters, which the fixed-function
// fog does not use here: gl_Fog.start is the material flag (1: the fragment
// keeps the material's own alpha), gl_Fog.end the texture-mode code, 9 plus
// the digit (9 - mode) of texture unit i at the place 10^(5 - i); digit 0
// leaves the unit unused. Modes: 0 pattern picture (colour and alpha), 1
// ambient, 2 diffuse, 3 specular, 4 opacity.
//
// Lit fragments (bUseLight 1) are shaded with the first uLightCount GL lights
// and the current material; the light uShadowLightIndex is dimmed where the
// shadow map (unit uShadowMapIndex, -1 when shadows are not drawn) says it is
// hidden. Unlit fragments take their colour; a fully transparent one (the
// ground plane) shows only the shadow that falls on it.
#version 120

// Sized, so that the fragment stage may index it by a variable.
varying vec4 gl_TexCoord[4];

uniform int bUseLight;
uniform int bUseDoubleSidedLighting;
uniform sampler2D sTexture0;
uniform sampler2D sTexture1;
uniform sampler2D sTexture2;
uniform sampler2D sTexture3;
uniform sampler2DShadow shadowMap;
uniform int uShadowMapIndex;
uniform vec2 m_ShadowMapSize;
uniform int uLightCount;
uniform int uShadowLightIndex;

varying vec3 vEyePosition;
varying vec3 vEyeNormal;
varying vec4 vShadowCoord;

const int kMaxLights = 8;
const int kTextureUnits = 4;
// How dark a shadow makes the ground and the shadowed light's share.
const float kGroundShadowAlpha = 0.45;
const float kShadowedLight = 0.25;

// -1 when the unit has no mode in the current material.
int TextureMode(int unit)
{
    float place = pow(10.0, float(5 - unit));
    float digit = mod(floor((gl_Fog.end + 0.5) / place), 10.0);
    return digit < 0.5 ? -1 : 9 - int(digit + 0.5);
}

vec4 SampleUnit(int unit)
{
    vec2 uv = gl_TexCoord[unit].st;
    if (unit == 0)
        return texture2D(sTexture0, uv);
    if (unit == 1)
        return texture2D(sTexture1, uv);
    if (unit == 2)
        return texture2D(sTexture2, uv);
    return texture2D(sTexture3, uv);
}

// 1 lit, 0 in shadow; a 3 x 3 filter over the map's texels.
float ShadowLit()
{
    if (uShadowMapIndex < 0 || uShadowLightIndex < 0 || vShadowCoord.w <= 0.0)
        return 1.0;
    vec2 texel = 1.0 / max(m_ShadowMapSize, vec2(1.0));
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            vec4 offset = vec4(vec2(float(x), float(y)) * texel * vShadowCoord.w, 0.0, 0.0);
            sum += shadow2DProj(shadowMap, vShadowCoord + offset).r;
        }
    }
    return sum / 9.0;
}

void main()
{
    vec4 picture = vec4(1.0);
    vec3 ambientMap = vec3(1.0);
    vec4 diffuseMap = vec4(1.0);
    vec3 specularMap = vec3(1.0);
    float opacity = 1.0;
    for (int unit = 0; unit < kTextureUnits; ++unit) {
        int mode = TextureMode(unit);
        if (mode < 0)
            continue;
        vec4 texel = SampleUnit(unit);
        if (mode == 0)
            picture *= texel;
        else if (mode == 1)
            ambientMap *= texel.rgb;
        else if (mode == 2)
            diffuseMap *= texel;
        else if (mode == 3)
            specularMap *= texel.rgb;
        else if (mode == 4)
            opacity *= dot(texel.rgb, vec3(1.0 / 3.0));
    }
    float lit = ShadowLit();

    if (bUseLight == 0) {
        vec4 colour = gl_Color * picture * diffuseMap;
        float shadow = 1.0 - lit;
        if (colour.a < 0.01)
            colour = vec4(0.0, 0.0, 0.0, kGroundShadowAlpha * shadow);
        else
            colour.rgb *= 1.0 - kGroundShadowAlpha * shadow;
        gl_FragColor = colour;
        return;
    }

    bool back = !gl_FrontFacing && bUseDoubleSidedLighting != 0;
    vec3 normal = normalize(vEyeNormal);
    if (back)
        normal = -normal;
    vec4 materialAmbient = back ? gl_BackMaterial.ambient : gl_FrontMaterial.ambient;
    vec4 materialDiffuse = back ? gl_BackMaterial.diffuse : gl_FrontMaterial.diffuse;
    vec4 materialSpecular = back ? gl_BackMaterial.specular : gl_FrontMaterial.specular;
    vec4 materialEmission = back ? gl_BackMaterial.emission : gl_FrontMaterial.emission;
    float shininess = back ? gl_BackMaterial.shininess : gl_FrontMaterial.shininess;
    vec3 toEye = normalize(-vEyePosition);

    vec3 ambient = vec3(0.0);
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < kMaxLights; ++i) {
        if (i >= uLightCount)
            break;
        vec4 position = gl_LightSource[i].position;
        vec3 toLight = position.w == 0.0 ? normalize(position.xyz) : normalize(position.xyz - vEyePosition);
        float share = i == uShadowLightIndex ? mix(kShadowedLight, 1.0, lit) : 1.0;
        float facing = max(dot(normal, toLight), 0.0);
        ambient += gl_LightSource[i].ambient.rgb;
        diffuse += facing * share * gl_LightSource[i].diffuse.rgb;
        if (facing > 0.0) {
            float highlight = max(dot(normal, normalize(toLight + toEye)), 0.0);
            specular += pow(highlight, max(shininess, 1.0)) * share * gl_LightSource[i].specular.rgb;
        }
    }
    vec3 colour = materialEmission.rgb + gl_LightModel.ambient.rgb * materialAmbient.rgb
        + ambient * materialAmbient.rgb * ambientMap + diffuse * materialDiffuse.rgb * diffuseMap.rgb
        + specular * materialSpecular.rgb * specularMap;
    colour = colour * picture.rgb;
    float alpha = materialDiffuse.a;
    if (gl_Fog.start < 0.5)
        alpha *= picture.a * diffuseMap.a * opacity;
    gl_FragColor = vec4(colour, alpha);
}
