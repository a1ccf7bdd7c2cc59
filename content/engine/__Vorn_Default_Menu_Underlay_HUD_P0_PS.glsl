#version 120
// A nine-slice panel. The texture's outer TexSplit on each side holds the corners and edges; they keep
// a fixed size on screen (CornerScale: the corner's share of the panel's height, CornerScale /
// AspectRatio of its width) while the middle stretches, its texture repeated CenterScale times. Half a
// texel (of TexSize) is kept from the texture's edges. Faded with the menus by OpacityColor.
uniform sampler2D ElemSampler;
uniform sampler2D ModSampler;
uniform vec4 OpacityColor;
uniform float TexSize;
uniform float TexSplit;
uniform float CenterScale;
uniform float AspectRatio;
uniform float CornerScale;
varying vec2 vCoord;

float Slice(float u, float corner)
{
	if (u < corner)
		return u / corner * TexSplit;
	if (u > 1.0 - corner)
		return 1.0 - (1.0 - u) / corner * TexSplit;
	float middle = (u - corner) / max(1.0 - 2.0 * corner, 0.0001);
	return TexSplit + fract(middle * CenterScale) * (1.0 - 2.0 * TexSplit);
}

void main()
{
	float cornerY = min(CornerScale, 0.5);
	float cornerX = min(CornerScale / max(AspectRatio, 0.0001), 0.5);
	vec2 uv = vec2(Slice(vCoord.x, cornerX), Slice(vCoord.y, cornerY));
	float inset = 0.5 / TexSize;
	uv = clamp(uv, vec2(inset), vec2(1.0 - inset));
	gl_FragColor = texture2D(ElemSampler, uv) * texture2D(ModSampler, vCoord) * OpacityColor;
}
