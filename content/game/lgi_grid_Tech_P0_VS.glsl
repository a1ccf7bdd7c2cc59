#version 120
// The laser grid: the quad laid flat under the splash camera, one grid cell per two units, scrolling
// towards the viewer by UVOffset.
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
uniform mat4 wvpMat;
uniform vec4 UVOffset;
varying vec2 vCoord;
varying float vDepth;

void main()
{
	vCoord = inTexCoord0 * 100.0 + UVOffset.xy;
	gl_Position = wvpMat * vec4(inPosition, 1.0);
	vDepth = gl_Position.w;
}
