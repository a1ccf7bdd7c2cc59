#version 120
// The intro card's quad, already in clip units: it covers the whole frame as it is.
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
varying vec2 vCoord;

void main()
{
	vCoord = inTexCoord0;
	gl_Position = vec4(inPosition.xy, 0.0, 1.0);
}
