#version 120
#ifdef GL_EXT_gpu_shader4
#extension GL_EXT_gpu_shader4 : enable
#endif
// The filmic look: seven taps of the picture, each scaled about the centre by its own coordinate
// scale and tinted from red through green to blue (a chromatic blur that widens toward the edges),
// normalised by the tints' sums; film grain from a tiling texture at a new offset each frame; and,
// while the game is paused, a little of the colour taken out.
uniform sampler2D SceneSampler;
uniform sampler2D GrainSampler;
uniform float FilmGrainIntensity;
uniform vec4 VarelColorScalar1;
uniform vec4 VarelColorScalar2;
uniform vec4 VarelColorScalar3;
uniform vec4 VarelColorScalar4;
uniform vec4 VarelColorScalar5;
uniform vec4 VarelColorScalar6;
uniform vec4 VarelColorScalar7;
uniform vec4 RcpVarelColorSum;
uniform float PauseOpacity;
varying vec2 vTap1;
varying vec2 vTap2;
varying vec2 vTap3;
varying vec2 vTap4;
varying vec2 vTap5;
varying vec2 vTap6;
varying vec2 vTap7;
varying vec2 vGrain;

vec3 Tap(vec2 at, vec4 tint)
{
	return texture2D(SceneSampler, at).rgb * tint.rgb;
}

// The seventh tap is not scaled: the picture is this target's size, so it falls on the centre of the
// pixel's own texel, where the linear read gives that texel; an unfiltered fetch gives it for less.
vec3 CentreTap(vec4 tint)
{
#ifdef GL_EXT_gpu_shader4
	return texelFetch2D(SceneSampler, ivec2(gl_FragCoord.xy), 0).rgb * tint.rgb;
#else
	return Tap(vTap7, tint);
#endif
}

void main()
{
	vec3 colour = Tap(vTap1, VarelColorScalar1) + Tap(vTap2, VarelColorScalar2) +
		Tap(vTap3, VarelColorScalar3) + Tap(vTap4, VarelColorScalar4) +
		Tap(vTap5, VarelColorScalar5) + Tap(vTap6, VarelColorScalar6) +
		CentreTap(VarelColorScalar7);
	colour *= RcpVarelColorSum.rgb;
	float grain = texture2D(GrainSampler, vGrain).r - 0.5;
	colour += grain * FilmGrainIntensity;
	float luma = dot(colour, vec3(0.299, 0.587, 0.114));
	colour = mix(colour, vec3(luma), 0.35 * PauseOpacity);
	gl_FragColor = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
