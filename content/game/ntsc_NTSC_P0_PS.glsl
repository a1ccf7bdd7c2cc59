#version 120
// The NTSC colour: every colour snapped to its cell of the generated palette's cube, mixed over the
// colour as it was by Tuning_Strength (0 leaves the picture alone). The cube's layout is the fade's.
uniform sampler2D CleanSampler;
uniform sampler2D LUTSampler;
uniform float GradingRes;
uniform float Tuning_Strength;
varying vec2 vCoord;

void main()
{
	vec3 colour = texture2D(CleanSampler, vCoord).rgb;
	vec3 cell = floor(clamp(colour, 0.0, 1.0) * (GradingRes - 1.0) + 0.5);
	vec2 at = vec2((cell.r + cell.b * GradingRes + 0.5) / (GradingRes * GradingRes), (cell.g + 0.5) / GradingRes);
	gl_FragColor = vec4(mix(colour, texture2D(LUTSampler, at).rgb, Tuning_Strength), 1.0);
}
