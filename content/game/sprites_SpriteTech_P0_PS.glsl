#version 120
// The sprite's picture; the mask colour and fully transparent texels are holes.
uniform sampler2D DiffuseSampler;
uniform vec4 MaskColor;
varying vec2 vCoord;

void main()
{
	vec4 texel = texture2D(DiffuseSampler, vCoord);
	if (texel.a <= 0.0 || all(lessThan(abs(texel.rgb - MaskColor.rgb), vec3(0.002))))
		discard;
	gl_FragColor = texel;
}
