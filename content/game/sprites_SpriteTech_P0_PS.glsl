#version 120
// The sprite's picture; the mask colour and fully transparent texels are holes. The red, green and
// blue channels of the sheet weigh the sprite's three sub-palette colours (a sheet drawn without a
// palette gets pure red, green and blue, so its texels stay as they are).
uniform sampler2D DiffuseSampler;
uniform vec4 MaskColor;
uniform vec4 SubPalColorR;
uniform vec4 SubPalColorG;
uniform vec4 SubPalColorB;
varying vec2 vCoord;

void main()
{
	vec4 texel = texture2D(DiffuseSampler, vCoord);
	if (texel.a <= 0.0 || all(lessThan(abs(texel.rgb - MaskColor.rgb), vec3(0.002))))
		discard;
	vec3 colour = texel.r * SubPalColorR.rgb + texel.g * SubPalColorG.rgb + texel.b * SubPalColorB.rgb;
	gl_FragColor = vec4(colour, texel.a);
}
