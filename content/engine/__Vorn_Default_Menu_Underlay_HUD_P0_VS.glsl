#version 120
// Menu underlay panels: positions are pixels to the right and minus pixels down from the top-left
// corner of the menu frame. The inverse half sizes turn pixels into clip units; the frame's left and
// top edges lie at -1 + xOffset and 1 - yOffset (clip units).
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
attribute vec2 inTexCoord1;
attribute vec4 inColor;
uniform float xOffset;
uniform float yOffset;
uniform float invHalfScreenWidth;
uniform float invHalfScreenHeight;
varying vec2 vElemCoord;
varying vec2 vModCoord;
varying vec4 vColor;

void main()
{
	vElemCoord = inTexCoord0;
	vModCoord = inTexCoord1;
	vColor = inColor;
	gl_Position = vec4(inPosition.x * invHalfScreenWidth - 1.0 + xOffset,
		inPosition.y * invHalfScreenHeight + 1.0 - yOffset, 0.0, 1.0);
}
