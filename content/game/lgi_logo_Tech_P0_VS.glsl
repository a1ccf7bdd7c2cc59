#version 120
// The logo: the quad turned and fitted to the screen, then flown by the splash's DeferMat_Logo; a
// second, scrolling texture space for the CRT looks.
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
uniform mat4 wvpMat;
uniform mat4 uvMat;
uniform mat4 DeferMat_Logo;
varying vec2 vCoord;
varying vec2 vLookCoord;

void main()
{
	vCoord = inTexCoord0;
	vLookCoord = (uvMat * vec4(inTexCoord0, 0.0, 1.0)).xy;
	gl_Position = wvpMat * (DeferMat_Logo * vec4(inPosition, 1.0));
}
