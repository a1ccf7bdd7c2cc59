#version 120
// The 3D logo seen by the splash's camera: wvpMat places it, worldMat gives its world position and
// normal for the rim light towards camPos.
attribute vec3 inPosition;
attribute vec3 inNormal;
attribute vec2 inTexCoord0;
uniform mat4 wvpMat;
uniform mat4 worldMat;
uniform vec4 camPos;
varying vec2 vCoord;
varying float vFacing;

void main()
{
	vCoord = inTexCoord0;
	vec3 world = (worldMat * vec4(inPosition, 1.0)).xyz;
	vec3 normal = normalize((worldMat * vec4(inNormal, 0.0)).xyz);
	vFacing = abs(dot(normal, normalize(camPos.xyz - world)));
	gl_Position = wvpMat * vec4(inPosition, 1.0);
}
