#version 120
// The plain picture, each game pixel a hard-edged block: the faded frame flat, fitted to the screen's
// shape by UVScalar and UVOffset (black outside).
uniform sampler2D PictureSampler;
uniform vec4 UVScalar;
uniform vec4 UVOffset;
varying vec2 vCoord;

void main()
{
	vec2 uv = vCoord * UVScalar.xy + UVOffset.xy;
	vec2 inside = step(vec2(0.0), uv) * step(uv, vec2(1.0));
	gl_FragColor = vec4(texture2D(PictureSampler, uv).rgb * inside.x * inside.y, 1.0);
}
