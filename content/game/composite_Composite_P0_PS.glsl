#version 120
// The composite signal, at one output texel per game pixel (256 x 240).
//
// Each game pixel is encoded as four samples of Y + I cos(phi) + Q sin(phi) on a subcarrier of 2/3
// of a cycle per game pixel (6 samples a cycle), whose phase at the start of each line comes from
// NTSCHackTex (line mod 3, and the two frame parities half a cycle apart). The decoder takes luma as
// a box over exactly one colour cycle, which cancels the subcarrier of flat colour, sharpened against
// a box of two cycles by Tuning_Sharp; chroma is demodulated against the same subcarrier and
// low-passed by a tent whose width Tuning_Bleed sets. Both parities are decoded and mixed by NTSCLerp
// (0.5 averages the two frames, whose artefacts are opposite). Tuning_NTSC mixes the decode over the
// clean colour; 0 leaves it alone. Persistence keeps the brighter of this frame and the previous one
// dimmed by Tuning_Persistence less a small floor, so a trail always reaches black.
uniform sampler2D CurSampler;
uniform sampler2D PrevSampler;
uniform sampler2D HackSampler;
uniform float Tuning_Sharp;
uniform float Tuning_Bleed;
uniform float Tuning_NTSC;
uniform float NTSCLerp;
uniform vec4 Tuning_Persistence;
varying vec2 vCoord;

const vec2 Size = vec2(256.0, 240.0);
const float TwoPi = 6.2831853;
// cos and sin of one sample's turn of the subcarrier (a sixth of a cycle).
const float StepCos = 0.5;
const float StepSin = 0.8660254;
// cos and sin of four samples' turn (two thirds of a cycle).
const float SkipCos = -0.5;
const float SkipSin = -0.8660254;

vec3 ToYIQ(vec3 c)
{
	return vec3(dot(c, vec3(0.299, 0.587, 0.114)), dot(c, vec3(0.596, -0.274, -0.322)),
		dot(c, vec3(0.211, -0.523, 0.312)));
}

vec3 ToRGB(vec3 yiq)
{
	return vec3(yiq.x + 0.956 * yiq.y + 0.621 * yiq.z, yiq.x - 0.272 * yiq.y - 0.647 * yiq.z,
		yiq.x - 1.106 * yiq.y + 1.703 * yiq.z);
}

float LinePhase(float line, float parity)
{
	return texture2D(HackSampler, vec2((parity * 3.0 + mod(line, 3.0) + 0.5) / 6.0, 0.5)).r * (255.0 / 256.0);
}

void main()
{
	vec2 pixel = floor(vCoord * Size);
	vec3 clean = texture2D(CurSampler, (pixel + 0.5) / Size).rgb;

	// Chroma's tent reaches this many samples each way: one colour cycle at Bleed 0, up to 3.5.
	float reach = 3.0 + 6.0 * clamp(Tuning_Bleed, 0.0, 2.0);
	float first = pixel.x * 4.0 - 20.0 + 0.5;
	float centre = pixel.x * 4.0 + 2.0;
	// The subcarrier at the first sample, for both parities; each sample turns it a sixth of a cycle.
	float a0 = TwoPi * (first / 6.0 + LinePhase(pixel.y, 0.0));
	float a1 = TwoPi * (first / 6.0 + LinePhase(pixel.y, 1.0));
	vec2 rot0 = vec2(cos(a0), sin(a0));
	vec2 rot1 = vec2(cos(a1), sin(a1));

	vec2 box = vec2(0.0);
	vec2 wide = vec2(0.0);
	vec4 chroma = vec4(0.0); // I and Q of parity 0, then of parity 1
	float weights = 0.0;
	// Pixels whose nearest sample lies beyond both the tent and the wide box add nothing: they are
	// skipped, the subcarrier turned on by their four samples (two thirds of a cycle).
	float needed = max(reach, 6.0);
	for (int dx = -5; dx <= 5; ++dx)
	{
		if (4.0 * abs(float(dx)) - 1.5 >= needed)
		{
			rot0 = vec2(rot0.x * SkipCos - rot0.y * SkipSin, rot0.x * SkipSin + rot0.y * SkipCos);
			rot1 = vec2(rot1.x * SkipCos - rot1.y * SkipSin, rot1.x * SkipSin + rot1.y * SkipCos);
			continue;
		}
		vec3 yiq = ToYIQ(texture2D(CurSampler, (pixel + vec2(float(dx), 0.0) + 0.5) / Size).rgb);
		for (int s = 0; s < 4; ++s)
		{
			float offset = abs(first + float((dx + 5) * 4 + s) - centre);
			vec2 signal = vec2(yiq.x + yiq.y * rot0.x + yiq.z * rot0.y, yiq.x + yiq.y * rot1.x + yiq.z * rot1.y);
			box += offset < 3.0 ? signal : vec2(0.0);
			wide += offset < 6.0 ? signal : vec2(0.0);
			float w = max(0.0, 1.0 - offset / reach);
			chroma += w * vec4(signal.x * rot0, signal.y * rot1);
			weights += w;
			rot0 = vec2(rot0.x * StepCos - rot0.y * StepSin, rot0.x * StepSin + rot0.y * StepCos);
			rot1 = vec2(rot1.x * StepCos - rot1.y * StepSin, rot1.x * StepSin + rot1.y * StepCos);
		}
	}
	vec2 luma = box / 6.0;
	luma += Tuning_Sharp * (luma - wide / 12.0);
	chroma *= 2.0 / weights;
	vec3 decoded0 = ToRGB(vec3(luma.x, chroma.xy));
	vec3 decoded1 = ToRGB(vec3(luma.y, chroma.zw));
	vec3 decoded = clamp(mix(decoded1, decoded0, NTSCLerp), 0.0, 1.0);
	vec3 colour = mix(clean, decoded, Tuning_NTSC);

	vec3 previous = texture2D(PrevSampler, vCoord).rgb;
	colour = max(colour, previous * Tuning_Persistence.rgb - 2.0 / 255.0);
	gl_FragColor = vec4(colour, 1.0);
}
