#version 120
// The filmic look: seven taps of the picture, each scaled about the centre by its own coordinate
// scale and tinted from red through green to blue (a chromatic blur that widens toward the edges),
// normalised by the tints' sums; film grain from a tiling texture at a new offset each frame; and,
// while the game is paused, a little of the colour taken out.
uniform sampler2D SceneSampler;
uniform sampler2D GrainSampler;
uniform vec4 FilmGrainScalar;
uniform vec4 FilmGrainOffset;
uniform float FilmGrainIntensity;
uniform vec4 VarelCoordScalar1;
uniform vec4 VarelCoordScalar2;
uniform vec4 VarelCoordScalar3;
uniform vec4 VarelCoordScalar4;
uniform vec4 VarelCoordScalar5;
uniform vec4 VarelCoordScalar6;
uniform vec4 VarelCoordScalar7;
uniform vec4 VarelColorScalar1;
uniform vec4 VarelColorScalar2;
uniform vec4 VarelColorScalar3;
uniform vec4 VarelColorScalar4;
uniform vec4 VarelColorScalar5;
uniform vec4 VarelColorScalar6;
uniform vec4 VarelColorScalar7;
uniform vec4 RcpVarelColorSum;
uniform float PauseOpacity;
varying vec2 vCoord;

vec3 Tap(vec4 scale, vec4 tint)
{
	return texture2D(SceneSampler, (vCoord - 0.5) * scale.xy + 0.5).rgb * tint.rgb;
}

void main()
{
	vec3 colour = Tap(VarelCoordScalar1, VarelColorScalar1) + Tap(VarelCoordScalar2, VarelColorScalar2) +
		Tap(VarelCoordScalar3, VarelColorScalar3) + Tap(VarelCoordScalar4, VarelColorScalar4) +
		Tap(VarelCoordScalar5, VarelColorScalar5) + Tap(VarelCoordScalar6, VarelColorScalar6) +
		Tap(VarelCoordScalar7, VarelColorScalar7);
	colour *= RcpVarelColorSum.rgb;
	float grain = texture2D(GrainSampler, vCoord * FilmGrainScalar.xy + FilmGrainOffset.xy).r - 0.5;
	colour += grain * FilmGrainIntensity;
	float luma = dot(colour, vec3(0.299, 0.587, 0.114));
	colour = mix(colour, vec3(luma), 0.35 * PauseOpacity);
	gl_FragColor = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
