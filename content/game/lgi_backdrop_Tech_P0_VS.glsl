#version 120
// The splash's backdrop: the quad turned to fill the screen, two texture spaces zooming about their
// centres.
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
uniform mat4 wvpMat;
uniform mat4 uvMat1;
uniform mat4 uvMat2;
varying vec2 vCoord1;
varying vec2 vCoord2;

void main()
{
	vCoord1 = (uvMat1 * vec4(inTexCoord0, 0.0, 1.0)).xy;
	vCoord2 = (uvMat2 * vec4(inTexCoord0, 0.0, 1.0)).xy;
	gl_Position = wvpMat * vec4(inPosition, 1.0);
}
