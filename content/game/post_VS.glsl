#version 120
// The full-screen quad over the pass's target, shared by the picture chain's post passes.
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
varying vec2 vCoord;

void main()
{
	vCoord = inTexCoord0;
	gl_Position = vec4(inPosition.xy, 0.0, 1.0);
}
