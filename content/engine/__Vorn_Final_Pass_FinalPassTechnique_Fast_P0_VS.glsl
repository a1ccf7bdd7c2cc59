#version 120
// The full-screen quad turned by the display rotation (tateMat); the picture turns with it.
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
uniform mat4 tateMat;
varying vec2 vCoord;

void main()
{
	vCoord = inTexCoord0;
	gl_Position = tateMat * vec4(inPosition.xy, 0.0, 1.0);
}
