#version 120
// The unit sprite quad placed by its sprite component's transform.
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
uniform mat4 WorldViewProj;
varying vec2 vCoord;

void main()
{
	vCoord = inTexCoord0;
	gl_Position = WorldViewProj * vec4(inPosition, 1.0);
}
