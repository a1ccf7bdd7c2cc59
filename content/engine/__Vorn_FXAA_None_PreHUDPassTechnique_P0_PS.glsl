#version 120
// The scene as it is, multiplied by the scene fade.
uniform sampler2D SceneSampler;
uniform float FadeOut;
varying vec2 vCoord;

void main()
{
	vec4 colour = texture2D(SceneSampler, vCoord);
	gl_FragColor = vec4(colour.rgb * FadeOut, colour.a);
}
