#version 120
// The plain picture: the faded frame flat, fitted to the screen's shape by UVScalar and UVOffset
// (black outside), read sharp-bilinear: within each game pixel the blend toward the next is squeezed
// by PixelSharpness (near 0 a hard step, near 1 plain bilinear).
uniform sampler2D PictureSampler;
uniform vec4 UVScalar;
uniform vec4 UVOffset;
uniform vec4 ScreenSize;
uniform float PixelSharpness;
varying vec2 vCoord;

void main()
{
	vec2 uv = vCoord * UVScalar.xy + UVOffset.xy;
	vec2 inside = step(vec2(0.0), uv) * step(uv, vec2(1.0));
	vec2 texel = uv * ScreenSize.xy - 0.5;
	vec2 base = floor(texel);
	vec2 f = clamp((texel - base - 0.5) / PixelSharpness + 0.5, 0.0, 1.0);
	vec3 colour = texture2D(PictureSampler, (base + 0.5 + f) / ScreenSize.xy).rgb;
	gl_FragColor = vec4(colour * inside.x * inside.y, 1.0);
}
