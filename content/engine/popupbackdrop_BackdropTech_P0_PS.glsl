#version 120
// The strip's texture, its alpha scaled by the head message's opacity.
uniform sampler2D StripSampler;
uniform float BackdropOpacity;
varying vec2 vCoord;

void main()
{
	vec4 colour = texture2D(StripSampler, vCoord);
	gl_FragColor = vec4(colour.rgb, colour.a * BackdropOpacity);
}
