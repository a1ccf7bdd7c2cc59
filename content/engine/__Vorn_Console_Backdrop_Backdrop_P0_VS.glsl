#version 120
// The backdrop quad spans the screen's width and hangs from its top edge: wvpMat scales its unit
// height to minus the height in pixels, which invHalfScreenHeight turns into clip units.
attribute vec3 inPosition;
attribute vec4 inColor;
uniform mat4 wvpMat;
uniform float invHalfScreenHeight;
uniform float BackdropOpacity;
varying vec4 vColor;

void main()
{
	vec4 placed = wvpMat * vec4(inPosition, 1.0);
	vColor = vec4(inColor.rgb, inColor.a * BackdropOpacity);
	gl_Position = vec4(placed.x, placed.y * invHalfScreenHeight + 1.0, 0.0, 1.0);
}
