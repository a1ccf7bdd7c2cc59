#version 120
// The background texel tinted by the widget's state colour and faded with the menus.
uniform sampler2D ElemSampler;
uniform sampler2D ModSampler;
uniform vec4 SelectionColor;
uniform vec4 OpacityColor;
varying vec2 vCoord;

void main()
{
	gl_FragColor = texture2D(ElemSampler, vCoord) * texture2D(ModSampler, vCoord) * SelectionColor * OpacityColor;
}
