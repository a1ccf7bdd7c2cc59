#version 120
// Leaves the colour as it is (fully transparent, blended) and resets the depth under the HUD.
void main()
{
	gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
}
