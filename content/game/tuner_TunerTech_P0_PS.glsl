#version 120
// The tuner picture as it is, blended by its own alpha.
uniform sampler2D DiffuseSampler;
varying vec2 vCoord;

void main()
{
	gl_FragColor = texture2D(DiffuseSampler, vCoord);
}
