#version 120
// The unit sprite quad placed by its sprite component's wvpMat; the texture coordinates are mirrored
// across the frame while bMirror is set, then mapped onto the frame's part of the sheet by uvMat.
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
uniform mat4 wvpMat;
uniform mat4 uvMat;
uniform float bMirror;
varying vec2 vCoord;

void main()
{
	vec2 coord = inTexCoord0;
	if (bMirror > 0.5)
		coord.x = 1.0 - coord.x;
	vCoord = (uvMat * vec4(coord, 0.0, 1.0)).xy;
	gl_Position = wvpMat * vec4(inPosition, 1.0);
}
