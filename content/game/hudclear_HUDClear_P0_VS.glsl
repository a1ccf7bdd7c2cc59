#version 120
// The full-screen quad at the far plane.
attribute vec3 inPosition;

void main()
{
	gl_Position = vec4(inPosition.xy, 1.0, 1.0);
}
