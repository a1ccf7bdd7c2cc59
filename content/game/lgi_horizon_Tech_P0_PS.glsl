#version 120
// The horizon's glowing line, added to the picture with the 3D layers' colour.
uniform sampler2D LineSampler;
uniform vec4 MeshModColor;
varying vec2 vCoord;

void main()
{
	gl_FragColor = vec4(texture2D(LineSampler, vCoord).rgb * MeshModColor.rgb, 1.0);
}
