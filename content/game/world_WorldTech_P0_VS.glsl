#version 120
// A tile quad in the current room's pixel frame, placed by the world entity's camera.
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
attribute vec2 inTexCoord1;
uniform mat4 wvpMat;
varying vec2 vTile;
varying vec2 vSubPal;

void main()
{
	vTile = inTexCoord0;
	vSubPal = inTexCoord1;
	gl_Position = wvpMat * vec4(inPosition, 1.0);
}
