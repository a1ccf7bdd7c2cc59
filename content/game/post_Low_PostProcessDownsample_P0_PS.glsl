#version 120
// The bloom's first step: the newest full-size picture into a small corner, each texel a tent of
// four linear taps BloomScale apart (a 4 x 4 texel footprint), so the small picture does not alias.
uniform sampler2D SceneSampler;
uniform vec4 BloomScale;
varying vec2 vCoord;

void main()
{
	vec2 r = BloomScale.xy * 0.5;
	vec3 sum = texture2D(SceneSampler, vCoord + vec2(r.x, r.y)).rgb + texture2D(SceneSampler, vCoord + vec2(-r.x, r.y)).rgb +
		texture2D(SceneSampler, vCoord + vec2(r.x, -r.y)).rgb + texture2D(SceneSampler, vCoord - r).rgb;
	gl_FragColor = vec4(sum * 0.25, 1.0);
}
