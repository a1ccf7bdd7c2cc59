#version 120
// The menus' backdrop: one flat colour over the whole screen, blended by its alpha over what lies behind.
uniform vec4 BackdropColor;

void main()
{
	gl_FragColor = BackdropColor;
}
