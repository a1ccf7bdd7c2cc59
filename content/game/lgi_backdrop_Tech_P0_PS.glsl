#version 120
// The mottled ground with the starfield added over it.
uniform sampler2D MottledSampler;
uniform sampler2D StarSampler;
varying vec2 vCoord1;
varying vec2 vCoord2;

void main()
{
	vec3 ground = texture2D(MottledSampler, vCoord1).rgb;
	vec3 stars = texture2D(StarSampler, vCoord2).rgb;
	gl_FragColor = vec4(ground + stars, 1.0);
}
