#version 120
// The model's picture multiplied by a tint.
uniform sampler2D MeshSampler;
uniform vec4 MeshTint;
varying vec2 vCoord;

void main()
{
	gl_FragColor = vec4(texture2D(MeshSampler, vCoord).rgb * MeshTint.rgb, 1.0);
}
