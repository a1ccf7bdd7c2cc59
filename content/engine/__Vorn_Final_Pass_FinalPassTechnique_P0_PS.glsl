#version 120
// The finished picture: colour-blindness correction, then its simulation (so the simulation shows
// the corrected picture), each blended in by its intensity, then the brightness curve.
// The colour matrices arrive in column form, so matrix * colour applies their rows.
uniform sampler2D FinalSampler;
uniform float Brightness;
uniform mat4 CorrectionMatrix;
uniform float CorrectionIntensity;
uniform mat4 SimulationMatrix;
uniform float SimulationIntensity;
varying vec2 vCoord;

void main()
{
	vec4 texel = texture2D(FinalSampler, vCoord);
	vec3 colour = texel.rgb;
	colour = mix(colour, (CorrectionMatrix * vec4(colour, 0.0)).rgb, CorrectionIntensity);
	colour = mix(colour, (SimulationMatrix * vec4(colour, 0.0)).rgb, SimulationIntensity);
	// Brightness is 2 to the power of minus the setting: above 1 darkens the mid tones, below 1
	// lifts them; black and white stay where they are.
	colour = pow(clamp(colour, 0.0, 1.0), vec3(Brightness));
	gl_FragColor = vec4(colour, texel.a);
}
