#version 120
// A sprite quad placed by its owner's transform.
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
uniform mat4 WorldViewProj;
varying vec2 vCoord;

void main()
{
	vCoord = inTexCoord0;
	gl_Position = WorldViewProj * vec4(inPosition, 1.0);
}
