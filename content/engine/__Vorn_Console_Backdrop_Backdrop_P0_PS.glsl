#version 120
// The corner colours, blended over what lies behind.
varying vec4 vColor;

void main()
{
	gl_FragColor = vColor;
}
