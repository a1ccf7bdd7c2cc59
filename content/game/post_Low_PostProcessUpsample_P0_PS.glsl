#version 120
// The bloom's second step: the small corner picture back to full size, two linear taps half of
// BloomScale apart on a diagonal (with the filtering, a small tent), kept inside the corner the
// downsample wrote (DownsampleBufferSampleRegion).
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
	vec2 r = BloomScale.xy * 0.5;
	gl_FragColor = vec4((Small(vCoord + r) + Small(vCoord - r)) * 0.5, 1.0);
}
