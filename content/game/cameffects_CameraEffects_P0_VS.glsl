#version 120
// The full-screen quad with the filmic look's read positions made here, per corner: each tap's
// position is an affine function of the quad's coordinate, so interpolating it gives the same point
// the pixel would compute, and the pixel shader reads the picture at its inputs as they come.
attribute vec3 inPosition;
attribute vec2 inTexCoord0;
uniform vec4 VarelCoordScalar1;
uniform vec4 VarelCoordScalar2;
uniform vec4 VarelCoordScalar3;
uniform vec4 VarelCoordScalar4;
uniform vec4 VarelCoordScalar5;
uniform vec4 VarelCoordScalar6;
uniform vec4 VarelCoordScalar7;
uniform vec4 FilmGrainScalar;
uniform vec4 FilmGrainOffset;
varying vec2 vTap1;
varying vec2 vTap2;
varying vec2 vTap3;
varying vec2 vTap4;
varying vec2 vTap5;
varying vec2 vTap6;
varying vec2 vTap7;
varying vec2 vGrain;

void main()
{
	vec2 c = inTexCoord0 - 0.5;
	vTap1 = c * VarelCoordScalar1.xy + 0.5;
	vTap2 = c * VarelCoordScalar2.xy + 0.5;
	vTap3 = c * VarelCoordScalar3.xy + 0.5;
	vTap4 = c * VarelCoordScalar4.xy + 0.5;
	vTap5 = c * VarelCoordScalar5.xy + 0.5;
	vTap6 = c * VarelCoordScalar6.xy + 0.5;
	vTap7 = c * VarelCoordScalar7.xy + 0.5;
	vGrain = inTexCoord0 * FilmGrainScalar.xy + FilmGrainOffset.xy;
	gl_Position = vec4(inPosition.xy, 0.0, 1.0);
}
