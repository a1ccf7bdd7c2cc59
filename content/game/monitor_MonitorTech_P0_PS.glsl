#version 120
// The casing around the glass: MonitorColor, lit by the glass's light (diffuse, specular, fresnel
// rim), with no pow() per pixel.
uniform vec4 MonitorColor;
uniform float Tuning_Diff_Brightness;
uniform float Tuning_Spec_Brightness;
uniform float Tuning_Spec_Power;
uniform float Tuning_Fres_Brightness;
uniform vec4 Tuning_LightPos;
uniform vec4 camPos;
varying vec2 vCoord;
varying vec3 vPosition;
varying vec3 vNormal;

void main()
{
	vec3 n = normalize(vNormal);
	vec3 toLight = normalize(Tuning_LightPos.xyz - vPosition);
	vec3 toEye = normalize(camPos.xyz - vPosition);
	float diffuse = max(dot(n, toLight), 0.0) * Tuning_Diff_Brightness;
	float h = max(dot(n, normalize(toLight + toEye)), 0.0);
	float s = max(1.0 - (1.0 - h) * Tuning_Spec_Power * 0.25, 0.0);
	s *= s;
	float specular = s * s * Tuning_Spec_Brightness * 0.15;
	float rim = 1.0 - max(dot(n, toEye), 0.0);
	float rim2 = rim * rim;
	float fresnel = rim2 * rim2 * rim * Tuning_Fres_Brightness * 0.05;
	vec3 colour = MonitorColor.rgb * (1.0 + diffuse) + vec3(specular + fresnel);
	gl_FragColor = vec4(colour, 1.0);
}
