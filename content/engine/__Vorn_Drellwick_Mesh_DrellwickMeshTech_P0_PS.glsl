#version 120
// A dark body lit by how squarely it faces the camera, with the grid shown where the shifted mask
// is bright, all multiplied by the splash's mesh colour.
uniform sampler2D GridSampler;
uniform sampler2D MaskSampler;
uniform vec4 MaskOffset;
uniform vec4 MeshModColor;
varying vec2 vCoord;
varying float vFacing;

void main()
{
	vec3 body = vec3(0.10, 0.35, 0.55) * (0.35 + 0.65 * vFacing);
	vec3 grid = texture2D(GridSampler, vCoord).rgb;
	float mask = texture2D(MaskSampler, vCoord + MaskOffset.xy).r;
	gl_FragColor = vec4((body + grid * mask) * MeshModColor.rgb, 1.0);
}
