#version 120
// The calibration picture's unit quad, scaled to the picture's aspect and moved by wvpMat (clip units).
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
uniform mat4 wvpMat;
varying vec2 vCoord;

void main()
{
	vCoord = inTexCoord0;
	gl_Position = wvpMat * vec4(inPosition, 1.0);
}
