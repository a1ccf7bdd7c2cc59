#version 120
// A menu underlay panel: the unit quad placed by wvpMat in menu units (x right, y down from the menu
// frame's top-left corner). The inverse half sizes turn menu units into clip units; the frame's left
// and top edges lie at -1 + xOffset and 1 - yOffset (clip units), xOffset carrying the slide.
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
uniform mat4 wvpMat;
uniform float xOffset;
uniform float yOffset;
uniform float invHalfScreenWidth;
uniform float invHalfScreenHeight;
varying vec2 vCoord;

void main()
{
	vCoord = inTexCoord0;
	vec4 p = wvpMat * vec4(inPosition, 1.0);
	gl_Position = vec4(p.x * invHalfScreenWidth - 1.0 + xOffset, -p.y * invHalfScreenHeight + 1.0 - yOffset, 0.0,
		1.0);
}
