#version 120
// The calibration picture multiplied by the menu's fade colour.
uniform sampler2D CalibrationSampler;
uniform vec4 OpacityColor;
varying vec2 vCoord;

void main()
{
	gl_FragColor = texture2D(CalibrationSampler, vCoord) * OpacityColor;
}
