#version 120
// The palette fade: every colour of the game picture replaced by its cell of the fade step's colour
// cube. The cube is a strip of GradingRes x GradingRes cells across and GradingRes down: cell (r, g, b)
// lies at x = r + GradingRes b, y = g, read at the cell's centre.
uniform sampler2D CleanSampler;
uniform sampler2D LUTSampler;
uniform float GradingRes;
varying vec2 vCoord;

void main()
{
	vec3 colour = texture2D(CleanSampler, vCoord).rgb;
	vec3 cell = floor(clamp(colour, 0.0, 1.0) * (GradingRes - 1.0) + 0.5);
	vec2 at = vec2((cell.r + cell.b * GradingRes + 0.5) / (GradingRes * GradingRes), (cell.g + 0.5) / GradingRes);
	gl_FragColor = vec4(texture2D(LUTSampler, at).rgb, 1.0);
}
