#version 120
// The finished picture copied as it is: the cheaper pipeline has no brightness or colour work.
uniform sampler2D FinalSampler;
varying vec2 vCoord;

void main()
{
	gl_FragColor = texture2D(FinalSampler, vCoord);
}
