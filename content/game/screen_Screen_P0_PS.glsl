#version 120
// The picture on the television's curved glass.
//
// The glass's coordinate is zoomed by the overscan and bent by Tuning_Barrel about the centre, then
// scaled to the pixel aspect (UVScalar, UVOffset); outside the picture the tube is black. The picture
// is read sharp-bilinear: within each game pixel the blend toward the next is squeezed by
// PixelSharpness (near 0 a hard step, near 1 plain bilinear). The scanline and mask tile repeats once
// per two game pixels and one line; its mip chain fades it to its mean where a screen pixel covers
// more than a tile, and its mean is 1, so the pattern never changes the picture's brightness. Bright
// pixels fill the gaps between lines (Tuning_Scanline_Brightness). A soft glow of the picture lies on
// the glass (two taps around the point, spread wider and drawn toward the centre by the inner amount); the glass is
// lit by one light: diffuse, specular and a fresnel rim, with no pow() per pixel.
uniform sampler2D PictureSampler;
uniform sampler2D ScanSampler;
uniform float Tuning_Overscan;
uniform float Tuning_Dimming;
uniform float Tuning_Satur;
uniform float Tuning_ReflScalar;
uniform float Tuning_ReflBlur;
uniform float Tuning_ReflBlurInnerAmt;
uniform float Tuning_ReflBlurInnerDir;
uniform float Tuning_Barrel;
uniform float Tuning_Scanline_Brightness;
uniform float Tuning_Scanline_Opacity;
uniform float Tuning_Diff_Brightness;
uniform float Tuning_Spec_Brightness;
uniform float Tuning_Spec_Power;
uniform float Tuning_Fres_Brightness;
uniform vec4 Tuning_LightPos;
uniform vec4 UVScalar;
uniform vec4 UVOffset;
uniform vec4 ScreenSize;
uniform vec4 RcpScreenSize;
uniform float PixelSharpness;
uniform vec4 CRTMask_Scale;
uniform vec4 CRTMask_Offset;
uniform vec4 camPos;
varying vec2 vCoord;
varying vec3 vPosition;
varying vec3 vNormal;

vec3 Picture(vec2 uv)
{
	vec2 texel = uv * ScreenSize.xy - 0.5;
	vec2 base = floor(texel);
	vec2 f = clamp((texel - base - 0.5) / PixelSharpness + 0.5, 0.0, 1.0);
	return texture2D(PictureSampler, (base + 0.5 + f) * RcpScreenSize.xy).rgb;
}

// Two linear taps on a diagonal: with the picture's own filtering, a small tent.
vec3 Glow(vec2 uv, float radius)
{
	vec3 sum = texture2D(PictureSampler, uv + vec2(radius, radius)).rgb;
	sum += texture2D(PictureSampler, uv - vec2(radius, radius)).rgb;
	return sum * 0.5;
}

void main()
{
	vec2 d = (vCoord - 0.5) * Tuning_Overscan;
	d *= 1.0 + Tuning_Barrel * dot(d, d);
	vec2 uv = (d + 0.5) * UVScalar.xy + UVOffset.xy;
	vec2 inside = step(vec2(0.0), uv) * step(uv, vec2(1.0));
	float shown = inside.x * inside.y;

	vec3 colour = Picture(uv);
	float luma = dot(colour, vec3(0.299, 0.587, 0.114));
	colour = max(mix(vec3(luma), colour, Tuning_Satur), 0.0);
	vec3 scan = texture2D(ScanSampler, uv * CRTMask_Scale.xy + CRTMask_Offset.xy).rgb * 3.0;
	scan = mix(scan, vec3(1.0), clamp(luma * Tuning_Scanline_Brightness, 0.0, 1.0));
	colour *= mix(vec3(1.0), scan, Tuning_Scanline_Opacity);
	// The tube darkens toward its corners.
	vec2 e = d * 2.0;
	colour *= clamp(1.0 - Tuning_Dimming * 0.25 * dot(e, e) * dot(e, e), 0.0, 1.0);
	colour *= shown;

	// The glow on the glass: the picture blurred, and a wider ring drawn toward the centre.
	vec2 inner = mix(uv, vec2(0.5), Tuning_ReflBlurInnerDir * 0.25 * Tuning_ReflBlurInnerAmt);
	vec3 glow = Glow(inner, Tuning_ReflBlur * (1.0 + 2.0 * Tuning_ReflBlurInnerAmt));
	colour += glow * Tuning_ReflScalar * 0.12;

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
	colour += vec3(diffuse + specular + fresnel);
	gl_FragColor = vec4(colour, 1.0);
}
