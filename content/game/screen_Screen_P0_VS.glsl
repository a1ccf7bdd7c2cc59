#version 120
// The television's glass (or casing), placed by its owner; the model's own position and normal go on
// for the lighting (the model sits at the world's origin).
attribute vec3 inPosition;
attribute vec3 inNormal;
attribute vec2 inTexCoord0;
uniform mat4 wvpMat;
varying vec2 vCoord;
varying vec3 vPosition;
varying vec3 vNormal;

void main()
{
	vCoord = inTexCoord0;
	vPosition = inPosition;
	vNormal = inNormal;
	gl_Position = wvpMat * vec4(inPosition, 1.0);
}
