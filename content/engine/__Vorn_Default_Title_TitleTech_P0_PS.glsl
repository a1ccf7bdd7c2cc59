#version 120
// The title picture multiplied by the menu's fade colour.
uniform sampler2D TitleSampler;
uniform vec4 OpacityColor;
varying vec2 vCoord;

void main()
{
	gl_FragColor = texture2D(TitleSampler, vCoord) * OpacityColor;
}
