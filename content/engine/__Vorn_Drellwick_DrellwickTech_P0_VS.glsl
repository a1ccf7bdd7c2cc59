#version 120
// The flat logo's unit quad, turned and scaled to the picture's aspect by wvpMat (clip units).
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
uniform mat4 wvpMat;
varying vec2 vCoord;

void main()
{
	vCoord = inTexCoord0;
	gl_Position = wvpMat * vec4(inPosition, 1.0);
}
