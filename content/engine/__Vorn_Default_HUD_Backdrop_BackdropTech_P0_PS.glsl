#version 120
// The frame texture cut in nine: its outer TexSplit of each side makes the corners and edges, drawn
// CornerScale of the panel's height wide on every side (the width in the panel's own proportion,
// AspectRatio), and its centre fills the rest, repeated CenterScale times. Texels in the mask colour are
// the box's fill: the backdrop's dark blue, or black when BackdropOpacity is 1. The fill is solid either
// way: a blend of the room behind would show the room's bright tiles through the box in some rooms and
// vanish in others once the picture is snapped to the palette.
uniform sampler2D FrameSampler;
uniform vec4 MaskColor;
uniform float BackdropOpacity;
uniform float TexSize;
uniform float TexSplit;
uniform float AspectRatio;
uniform float CornerScale;
uniform float CenterScale;
varying vec2 vCoord;

float Slice(float t, float corner)
{
	if (t < corner)
		return t / corner * TexSplit;
	if (t > 1.0 - corner)
		return 1.0 - (1.0 - t) / corner * TexSplit;
	float inner = (t - corner) / max(1.0 - 2.0 * corner, 0.0001);
	return TexSplit + fract(inner * CenterScale) * (1.0 - 2.0 * TexSplit);
}

void main()
{
	float cornerV = min(CornerScale, 0.5);
	float cornerU = min(CornerScale / max(AspectRatio, 0.0001), 0.5);
	vec2 texel = vec2(Slice(vCoord.x, cornerU), Slice(vCoord.y, cornerV));
	// Sample at texel centres so the pixel-art frame stays sharp.
	texel = (floor(texel * TexSize) + 0.5) / TexSize;
	vec4 colour = texture2D(FrameSampler, texel);
	if (distance(colour.rgb, MaskColor.rgb) < 0.1)
		colour = vec4(mix(vec3(0.06, 0.06, 0.16), vec3(0.0), BackdropOpacity), 1.0);
	gl_FragColor = colour;
}
