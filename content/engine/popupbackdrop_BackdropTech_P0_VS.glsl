#version 120
// The unit quad (-1, 1) to (1, -1) scaled to the strip and moved onto the screen's foot by wvpMat.
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
uniform mat4 wvpMat;
varying vec2 vCoord;

void main()
{
	vCoord = inTexCoord0;
	gl_Position = wvpMat * vec4(inPosition, 1.0);
}
