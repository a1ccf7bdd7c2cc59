#version 120
// The glow behind the logo: the quad turned and fitted to the screen, then flown by the splash's
// DeferMat_Glow.
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
uniform mat4 wvpMat;
uniform mat4 DeferMat_Glow;
varying vec2 vCoord;

void main()
{
	vCoord = inTexCoord0;
	gl_Position = wvpMat * (DeferMat_Glow * vec4(inPosition, 1.0));
}
