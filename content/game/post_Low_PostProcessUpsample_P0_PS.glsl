#version 120
// The bloom's second step: the small corner picture back to full size, a tent of five linear taps
// BloomScale apart, kept inside the corner the downsample wrote (DownsampleBufferSampleRegion).
uniform sampler2D SmallSampler;
uniform vec4 DownsampleBufferSampleRegion;
uniform vec4 RcpScreenSize;
uniform vec4 DownsampleOffset;
uniform vec4 BloomScale;
varying vec2 vCoord;

vec3 Small(vec2 at)
{
	vec2 region = DownsampleBufferSampleRegion.xy;
	vec2 uv = clamp(at * region, RcpScreenSize.xy, region - RcpScreenSize.xy) + DownsampleOffset.xy;
	return texture2D(SmallSampler, uv).rgb;
}

void main()
{
	vec2 r = BloomScale.xy;
	vec3 sum = 4.0 * Small(vCoord) + Small(vCoord + vec2(r.x, 0.0)) + Small(vCoord - vec2(r.x, 0.0)) +
		Small(vCoord + vec2(0.0, r.y)) + Small(vCoord - vec2(0.0, r.y));
	gl_FragColor = vec4(sum / 8.0, 1.0);
}
