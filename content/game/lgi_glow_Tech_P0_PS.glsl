#version 120
// The glow, added to the picture, growing in with the flight and fading with the 3D layers.
uniform sampler2D GlowSampler;
uniform vec4 MeshModColor;
uniform float ExtraOpacity;
varying vec2 vCoord;

void main()
{
	gl_FragColor = vec4(texture2D(GlowSampler, vCoord).rgb * MeshModColor.rgb * ExtraOpacity, 1.0);
}
