#version 120
// A tuner quad: the unit quad placed by wvpMat from the tuner's 256 x 240 canvas into clip units.
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
uniform mat4 wvpMat;
varying vec2 vCoord;

void main()
{
	vCoord = inTexCoord0;
	gl_Position = wvpMat * vec4(inPosition, 1.0);
}
