#version 120
// The source picture, nearest texel, unchanged.
uniform sampler2D SourceSampler;
varying vec2 vCoord;

void main()
{
	gl_FragColor = vec4(texture2D(SourceSampler, vCoord).rgb, 1.0);
}
