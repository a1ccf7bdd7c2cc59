#version 120
// The grid's lines, added to the picture, fading into the distance and with the 3D layers' colour.
uniform sampler2D GridSampler;
uniform vec4 MeshModColor;
varying vec2 vCoord;
varying float vDepth;

void main()
{
	vec3 lines = texture2D(GridSampler, vCoord).rgb;
	float distanceFade = clamp(1.0 - vDepth / 60.0, 0.0, 1.0);
	gl_FragColor = vec4(lines * MeshModColor.rgb * distanceFade, 1.0);
}
