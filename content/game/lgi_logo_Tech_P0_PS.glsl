#version 120
// The logo in three looks weighed by Weight1 to Weight3: the plain fill (1), the outline over the
// first CRT look (2), the outline over the second and third looks crossed (3); blended by the fill's
// and the outline's coverage, faded with the 3D layers.
uniform sampler2D FillSampler;
uniform sampler2D OutlineSampler;
uniform sampler2D CRT1Sampler;
uniform sampler2D CRT2Sampler;
uniform sampler2D CRT3Sampler;
uniform float Weight1;
uniform float Weight2;
uniform float Weight3;
uniform vec4 MeshModColor;
varying vec2 vCoord;
varying vec2 vLookCoord;

void main()
{
	vec4 fill = texture2D(FillSampler, vCoord);
	vec4 outline = texture2D(OutlineSampler, vCoord);
	vec3 look1 = texture2D(CRT1Sampler, vLookCoord).rgb;
	vec3 look23 = texture2D(CRT2Sampler, vLookCoord).rgb * texture2D(CRT3Sampler, vLookCoord.yx).rgb;
	float cover = max(fill.a, outline.a);
	vec3 plain = fill.rgb * fill.a + outline.rgb * (1.0 - fill.a);
	vec3 scan1 = mix(look1 * fill.a, outline.rgb, outline.a);
	vec3 scan2 = mix(look23 * fill.a, outline.rgb, outline.a);
	vec3 colour = plain * Weight1 + scan1 * Weight2 + scan2 * Weight3;
	gl_FragColor = vec4(colour * MeshModColor.rgb, cover * MeshModColor.r);
}
