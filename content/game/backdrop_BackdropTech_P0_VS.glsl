#version 120
// The backdrop quad is already in clip space: corners at -1 and 1, depth 1 (the far plane).
attribute vec3 inPosition;

void main()
{
	gl_Position = vec4(inPosition, 1.0);
}
