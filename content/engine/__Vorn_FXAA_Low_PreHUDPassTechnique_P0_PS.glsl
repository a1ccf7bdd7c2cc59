#version 120
// Edge anti-aliasing (Low), then the scene fade.
//
// A texel whose neighbourhood shows enough contrast lies on an edge. The edge runs the way luma
// changes least; the texel is blended toward its neighbour across the edge by how near it sits to
// the end of the edge's step, so a staircase becomes a ramp, and a lone texel that stands out from
// all around it is blended by how far it stands out. The blend is one sample placed between the
// two texels: linear filtering mixes them.
uniform sampler2D SceneSampler;
uniform vec4 rcpFrame;
uniform bool bUseFXAA;
uniform float FadeOut;
varying vec2 vCoord;

// Contrast below this share of the brightest luma around is left alone...
const float RelativeThreshold = 0.25;
// ...and so is contrast below this, however dark the place.
const float AbsoluteThreshold = 0.0833;
// Texels walked along the edge each way looking for the ends of its step.
const int SearchSteps = 2;
// Weight of the lone-texel blend.
const float LoneWeight = 0.25;

float Luma(vec3 colour)
{
	return dot(colour, vec3(0.299, 0.587, 0.114));
}

float LumaAt(vec2 coord)
{
	return Luma(texture2D(SceneSampler, coord).rgb);
}

vec4 AntiAlias(vec4 centre)
{
	vec2 texel = rcpFrame.xy;
	float lumaC = Luma(centre.rgb);
	float lumaN = LumaAt(vCoord + vec2(0.0, texel.y));
	float lumaS = LumaAt(vCoord - vec2(0.0, texel.y));
	float lumaE = LumaAt(vCoord + vec2(texel.x, 0.0));
	float lumaW = LumaAt(vCoord - vec2(texel.x, 0.0));
	float lumaMin = min(lumaC, min(min(lumaN, lumaS), min(lumaE, lumaW)));
	float lumaMax = max(lumaC, max(max(lumaN, lumaS), max(lumaE, lumaW)));
	float contrast = lumaMax - lumaMin;
	if (contrast < max(AbsoluteThreshold, lumaMax * RelativeThreshold))
		return centre;

	float lumaNE = LumaAt(vCoord + texel);
	float lumaSW = LumaAt(vCoord - texel);
	float lumaNW = LumaAt(vCoord + vec2(-texel.x, texel.y));
	float lumaSE = LumaAt(vCoord + vec2(texel.x, -texel.y));

	// How far the centre stands from the weighted mean of its eight neighbours, against the contrast.
	float mean = (2.0 * (lumaN + lumaS + lumaE + lumaW) + lumaNE + lumaNW + lumaSE + lumaSW) / 12.0;
	float lone = smoothstep(0.0, 1.0, clamp(abs(mean - lumaC) / contrast, 0.0, 1.0));
	float loneBlend = lone * lone * LoneWeight;

	// Luma changing from row to row means an edge that runs horizontally.
	float rowChange = 2.0 * abs(lumaN + lumaS - 2.0 * lumaC) + abs(lumaNE + lumaSE - 2.0 * lumaE) +
		abs(lumaNW + lumaSW - 2.0 * lumaW);
	float columnChange = 2.0 * abs(lumaE + lumaW - 2.0 * lumaC) + abs(lumaNE + lumaNW - 2.0 * lumaN) +
		abs(lumaSE + lumaSW - 2.0 * lumaS);
	bool bHorizontal = rowChange >= columnChange;
	vec2 across = bHorizontal ? vec2(0.0, texel.y) : vec2(texel.x, 0.0);
	vec2 along = bHorizontal ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);

	// The edge lies toward the neighbour that differs more from the centre.
	float lumaPos = bHorizontal ? lumaN : lumaE;
	float lumaNeg = bHorizontal ? lumaS : lumaW;
	float stepPos = abs(lumaPos - lumaC);
	float stepNeg = abs(lumaNeg - lumaC);
	float lumaOther = lumaPos;
	if (stepNeg > stepPos)
	{
		across = -across;
		lumaOther = lumaNeg;
	}
	float gradient = max(stepPos, stepNeg);
	float lumaEdge = 0.5 * (lumaC + lumaOther);

	// Walk the boundary between the centre's row and the other one, where a sample averages the
	// two, until the average leaves the edge's own: that is an end of the step.
	vec2 start = vCoord + 0.5 * across;
	float endPos = 0.0;
	float endNeg = 0.0;
	float distPos = float(SearchSteps) + 1.0;
	float distNeg = distPos;
	bool bFoundPos = false;
	bool bFoundNeg = false;
	for (int i = 1; i <= SearchSteps; ++i)
	{
		if (!bFoundPos)
		{
			endPos = LumaAt(start + along * float(i)) - lumaEdge;
			if (abs(endPos) >= 0.25 * gradient)
			{
				bFoundPos = true;
				distPos = float(i);
			}
		}
		if (!bFoundNeg)
		{
			endNeg = LumaAt(start - along * float(i)) - lumaEdge;
			if (abs(endNeg) >= 0.25 * gradient)
			{
				bFoundNeg = true;
				distNeg = float(i);
			}
		}
		if (bFoundPos && bFoundNeg)
			break;
	}

	// Near the end of a step whose far side turns toward the other row, the centre takes a share
	// of that row: half at the very end, nothing at the middle of the step.
	bool bPosNearer = distPos < distNeg;
	float nearest = min(distPos, distNeg);
	bool bFound = bPosNearer ? bFoundPos : bFoundNeg;
	float endLuma = bPosNearer ? endPos : endNeg;
	float edgeBlend = 0.0;
	if (bFound && ((endLuma < 0.0) != (lumaC < lumaEdge)))
		edgeBlend = 0.5 - nearest / (distPos + distNeg);

	float blend = max(edgeBlend, loneBlend);
	return texture2D(SceneSampler, vCoord + across * blend);
}

void main()
{
	vec4 colour = texture2D(SceneSampler, vCoord);
	if (bUseFXAA)
		colour = AntiAlias(colour);
	gl_FragColor = vec4(colour.rgb * FadeOut, colour.a);
}
