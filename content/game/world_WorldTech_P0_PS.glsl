#version 120
// A tile texel: the mask colour is a hole; pure red, green and blue are the three slots of the
// tile's sub-palette, read from the sub-palette atlas at the tile's coordinate and the one or two
// texels to its right. Every other colour is drawn as it is.
uniform sampler2D TileSampler;
uniform sampler2D SubpalSampler;
uniform vec4 MaskColor;
uniform float RcpSubPalAtlasDims;
varying vec2 vTile;
varying vec2 vSubPal;

bool Same(vec3 a, vec3 b)
{
	return all(lessThan(abs(a - b), vec3(0.002)));
}

void main()
{
	vec4 texel = texture2D(TileSampler, vTile);
	if (texel.a <= 0.0 || Same(texel.rgb, MaskColor.rgb))
		discard;
	vec3 colour = texel.rgb;
	if (Same(colour, vec3(1.0, 0.0, 0.0)))
		colour = texture2D(SubpalSampler, vSubPal).rgb;
	else if (Same(colour, vec3(0.0, 1.0, 0.0)))
		colour = texture2D(SubpalSampler, vSubPal + vec2(RcpSubPalAtlasDims, 0.0)).rgb;
	else if (Same(colour, vec3(0.0, 0.0, 1.0)))
		colour = texture2D(SubpalSampler, vSubPal + vec2(2.0 * RcpSubPalAtlasDims, 0.0)).rgb;
	gl_FragColor = vec4(colour, 1.0);
}
