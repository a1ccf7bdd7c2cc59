#version 120
// The reference card over the whole view, moved down by Scroll (in picture heights).
uniform sampler2D CardSampler;
uniform float Scroll;
varying vec2 vCoord;

void main()
{
	gl_FragColor = vec4(texture2D(CardSampler, vCoord + vec2(0.0, Scroll)).rgb, 1.0);
}
