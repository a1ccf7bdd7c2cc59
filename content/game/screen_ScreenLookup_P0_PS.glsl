#version 120
// The glass's look-up: what the picture on the glass (screen_Screen_P0_PS.glsl) takes from the glass,
// the camera and the settings alone, drawn by the glass's own mesh, camera and vertex shader into a
// target of the picture's size, so every pixel of the glass lands on the texel the picture pass reads
// at its own position. The game draws it again only when what it is drawn from changes.
//
// rgb: the scanline and mask tile as the picture pass read it (trilinear, its mip chosen by this same
// screen-space footprint); the picture pass scales it by 3. Eight-bit reads give eight-bit results, so
// the target keeps them exactly.
// a: the light on the glass (diffuse, specular and a fresnel rim, with no pow() per pixel), held within
// 0..1: the picture pass adds it to a colour that is never below 0 and writes a target that keeps no
// more than 1, so a brighter light showed the same white. With the lights' settings within their
// ranges (none below 0) the light is never below 0.
uniform sampler2D ScanSampler;
uniform float Tuning_Overscan;
uniform float Tuning_Barrel;
uniform float Tuning_Diff_Brightness;
uniform float Tuning_Spec_Brightness;
uniform float Tuning_Spec_Power;
uniform float Tuning_Fres_Brightness;
uniform vec4 Tuning_LightPos;
uniform vec4 UVScalar;
uniform vec4 UVOffset;
uniform vec4 CRTMask_Scale;
uniform vec4 CRTMask_Offset;
uniform vec4 camPos;
varying vec2 vCoord;
varying vec3 vPosition;
varying vec3 vNormal;

void main()
{
	// The picture pass's coordinate on the glass, term for term, so the tile is read where it was.
	vec2 d = (vCoord - 0.5) * Tuning_Overscan;
	d *= 1.0 + Tuning_Barrel * dot(d, d);
	vec2 uv = (d + 0.5) * UVScalar.xy + UVOffset.xy;
	vec3 scan = texture2D(ScanSampler, uv * CRTMask_Scale.xy + CRTMask_Offset.xy).rgb;

	vec3 n = normalize(vNormal);
	vec3 toLight = normalize(Tuning_LightPos.xyz - vPosition);
	vec3 toEye = normalize(camPos.xyz - vPosition);
	float diffuse = max(dot(n, toLight), 0.0) * Tuning_Diff_Brightness * 0.04;
	// x^power near 1 as (1 - (1 - x) power / 4)^4, which falls like exp(-(1 - x) power).
	float h = max(dot(n, normalize(toLight + toEye)), 0.0);
	float s = max(1.0 - (1.0 - h) * Tuning_Spec_Power * 0.25, 0.0);
	s *= s;
	float specular = s * s * Tuning_Spec_Brightness * 0.25;
	float rim = 1.0 - max(dot(n, toEye), 0.0);
	float rim2 = rim * rim;
	float fresnel = rim2 * rim2 * rim * Tuning_Fres_Brightness * 0.1;
	gl_FragColor = vec4(scan, clamp(diffuse + specular + fresnel, 0.0, 1.0));
}
