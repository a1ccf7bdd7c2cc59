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
// lit by one light: diffuse, specular and a fresnel rim.
//
// The tile's read and the light depend on the glass, the camera and the settings only: the glass's
// look-up (screen_ScreenLookup_P0_PS.glsl) holds them per pixel of this target, read here one to one
// at the pixel's own position (RcpLookupSize: one over the look-up's size).
uniform sampler2D PictureSampler;
uniform sampler2D LookupSampler;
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
uniform vec4 UVScalar;
uniform vec4 UVOffset;
uniform vec4 ScreenSize;
uniform vec4 RcpScreenSize;
uniform float PixelSharpness;
uniform vec4 RcpLookupSize;
varying vec2 vCoord;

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
	vec4 lookup = texture2D(LookupSampler, gl_FragCoord.xy * RcpLookupSize.xy);
	vec3 scan = lookup.rgb * 3.0;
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

	colour += vec3(lookup.a);
	gl_FragColor = vec4(colour, 1.0);
}
