#version 120
// The page picture over the whole frame, moved down by Scroll (in picture heights; the card keeps 0).
uniform sampler2D IntroCardSampler;
uniform float Scroll;
varying vec2 vCoord;

void main()
{
	gl_FragColor = vec4(texture2D(IntroCardSampler, vCoord + vec2(0.0, Scroll)).rgb, 1.0);
}
