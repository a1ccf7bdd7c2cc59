#version 120
// The flat logo darkened by the splash's fade colour (its alpha kept).
uniform sampler2D LogoSampler;
uniform vec4 ModColor;
varying vec2 vCoord;

void main()
{
	vec4 texel = texture2D(LogoSampler, vCoord);
	gl_FragColor = vec4(texel.rgb * ModColor.rgb, texel.a * ModColor.a);
}
