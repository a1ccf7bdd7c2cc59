#version 120
// The sprite's texture; fully transparent texels are discarded.
uniform sampler2D DiffuseSampler;
varying vec2 vCoord;

void main()
{
	vec4 texel = texture2D(DiffuseSampler, vCoord);
	if (texel.a <= 0.0)
		discard;
	gl_FragColor = texel;
}
