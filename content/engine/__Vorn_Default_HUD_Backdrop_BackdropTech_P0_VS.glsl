#version 120
// The unit quad (-1, 1) to (1, -1) moved onto the panel's rectangle by wvpMat (clip units).
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
uniform mat4 wvpMat;
varying vec2 vCoord;

void main()
{
	vCoord = inTexCoord0;
	gl_Position = wvpMat * vec4(inPosition, 1.0);
}
