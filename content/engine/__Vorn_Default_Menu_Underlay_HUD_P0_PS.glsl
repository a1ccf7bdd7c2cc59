#version 120
// The underlay texel tinted by the vertex colour and modulated by the modulation texture.
uniform sampler2D ElemSampler;
uniform sampler2D ModSampler;
uniform vec4 modColor;
varying vec2 vElemCoord;
varying vec2 vModCoord;
varying vec4 vColor;

void main()
{
	gl_FragColor = texture2D(ElemSampler, vElemCoord) * texture2D(ModSampler, vModCoord) * vColor * modColor;
}
