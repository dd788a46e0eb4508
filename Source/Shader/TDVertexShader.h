// Scene vertex stage (GLSL 1.20, compatibility profile). Passes the eye-space
// position and normal on for per-fragment lighting, the front and back
// colours (GL_VERTEX_PROGRAM_TWO_SIDE picks one per face), the four texture
// coordinate sets, and the position in the shadow map: the shadow unit's
// texture matrix maps an eye-space position into the map.
#version 120

// Sized, so that the fragment stage may index it by a variable.
varying vec4 gl_TexCoord[4];

uniform int uShadowMapIndex;

varying vec3 vEyePosition;
varying vec3 vEyeNormal;
varying vec4 vShadowCoord;

void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    vEyePosition = eye.xyz;
    vEyeNormal = gl_NormalMatrix * gl_Normal;
    gl_FrontColor = gl_Color;
    gl_BackColor = gl_Color;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_TextureMatrix[1] * gl_MultiTexCoord1;
    gl_TexCoord[2] = gl_TextureMatrix[2] * gl_MultiTexCoord2;
    gl_TexCoord[3] = gl_TextureMatrix[3] * gl_MultiTexCoord3;
    vShadowCoord = uShadowMapIndex >= 0 ? gl_TextureMatrix[uShadowMapIndex] * eye : vec4(0.0, 0.0, 0.0, 1.0);
    gl_Position = ftransform();
}
