#pragma once

// The plain-GL floor the drawing benchmarks measure the engine against: full-screen quads between two
// RGBA8 targets, with the GL state the renderer relies on saved and put back around each frame so
// engine frames can run between raw ones. Needs a current GL context with GLEW initialised.
#include <GL/glew.h>

namespace rawgl
{

// The vertex shader of every raw pass: position and texture coordinate in attributes 0 and 1.
inline const char* const QuadVS = "#version 120\nattribute vec2 inPosition;\nattribute vec2 inTexCoord;\n"
                                  "varying vec2 vUV;\n"
                                  "void main() { vUV = inTexCoord; gl_Position = vec4(inPosition, 0.0, 1.0); }\n";
// A nearest read of texture unit 0's "Source".
inline const char* const CopyPS = "#version 120\nuniform sampler2D Source;\nvarying vec2 vUV;\n"
                                  "void main() { gl_FragColor = texture2D(Source, vUV); }\n";

// The linked program of the two sources with the quad's attributes bound; 0 when it does not link.
inline GLuint Program(const char* vs, const char* ps)
{
	auto compile = [](GLenum kind, const char* source)
	{
		const GLuint shader = glCreateShader(kind);
		glShaderSource(shader, 1, &source, nullptr);
		glCompileShader(shader);
		return shader;
	};
	const GLuint program = glCreateProgram();
	const GLuint v = compile(GL_VERTEX_SHADER, vs);
	const GLuint p = compile(GL_FRAGMENT_SHADER, ps);
	glAttachShader(program, v);
	glAttachShader(program, p);
	glBindAttribLocation(program, 0, "inPosition");
	glBindAttribLocation(program, 1, "inTexCoord");
	glLinkProgram(program);
	glDeleteShader(v);
	glDeleteShader(p);
	GLint linked = 0;
	glGetProgramiv(program, GL_LINK_STATUS, &linked);
	return linked ? program : 0;
}

// Two width x height RGBA8 targets (nearest, clamped) with their framebuffers, and a full-screen
// quad's vertex array. Deleted with the object; leaves nothing bound.
class Targets
{
public:
	Targets(int width, int height)
	{
		for (int i = 0; i < 2; ++i)
		{
			glGenTextures(1, &Textures[i]);
			glBindTexture(GL_TEXTURE_2D, Textures[i]);
			glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
			glGenFramebuffers(1, &Framebuffers[i]);
			glBindFramebuffer(GL_FRAMEBUFFER, Framebuffers[i]);
			glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Textures[i], 0);
			bComplete = bComplete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
		}
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		glBindTexture(GL_TEXTURE_2D, 0);
		const float quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
		glGenVertexArrays(1, &VertexArray);
		glBindVertexArray(VertexArray);
		glGenBuffers(1, &Buffer);
		glBindBuffer(GL_ARRAY_BUFFER, Buffer);
		glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
		glEnableVertexAttribArray(0);
		glEnableVertexAttribArray(1);
		glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
		glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
		                      reinterpret_cast<const void*>(2 * sizeof(float)));
		glBindVertexArray(0);
		glBindBuffer(GL_ARRAY_BUFFER, 0);
	}
	~Targets()
	{
		glDeleteVertexArrays(1, &VertexArray);
		glDeleteBuffers(1, &Buffer);
		glDeleteFramebuffers(2, Framebuffers);
		glDeleteTextures(2, Textures);
	}
	Targets(const Targets&) = delete;
	Targets& operator=(const Targets&) = delete;

	// Whether both framebuffers are complete.
	bool Complete() const { return bComplete; }

	GLuint Textures[2] = {0, 0};
	GLuint Framebuffers[2] = {0, 0};
	GLuint VertexArray = 0;

private:
	GLuint Buffer = 0;
	bool bComplete = true;
};

// Saves, for its lifetime, what the renderer expects to find: the program, array buffer, active
// texture unit and unit 0's texture, framebuffer, viewport, scissor box and the depth, cull, blend and
// scissor switches; then disables those four switches.
class SavedState
{
public:
	SavedState()
	{
		glGetIntegerv(GL_CURRENT_PROGRAM, &Program);
		glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &ArrayBuffer);
		glGetIntegerv(GL_ACTIVE_TEXTURE, &ActiveTexture);
		glActiveTexture(GL_TEXTURE0);
		glGetIntegerv(GL_TEXTURE_BINDING_2D, &Texture);
		glGetIntegerv(GL_FRAMEBUFFER_BINDING, &Framebuffer);
		glGetIntegerv(GL_VIEWPORT, Viewport);
		glGetIntegerv(GL_SCISSOR_BOX, Scissor);
		for (int i = 0; i < 4; ++i)
		{
			Enabled[i] = glIsEnabled(Flags[i]);
			glDisable(Flags[i]);
		}
	}
	~SavedState()
	{
		glBindVertexArray(0);
		for (int i = 0; i < 4; ++i)
			(Enabled[i] ? glEnable : glDisable)(Flags[i]);
		glScissor(Scissor[0], Scissor[1], Scissor[2], Scissor[3]);
		glViewport(Viewport[0], Viewport[1], Viewport[2], Viewport[3]);
		glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)Framebuffer);
		glBindTexture(GL_TEXTURE_2D, (GLuint)Texture);
		glActiveTexture((GLenum)ActiveTexture);
		glBindBuffer(GL_ARRAY_BUFFER, (GLuint)ArrayBuffer);
		glUseProgram((GLuint)Program);
	}
	SavedState(const SavedState&) = delete;
	SavedState& operator=(const SavedState&) = delete;

private:
	static constexpr GLenum Flags[4] = {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_SCISSOR_TEST};
	GLint Program = 0, ArrayBuffer = 0, ActiveTexture = 0, Texture = 0, Framebuffer = 0;
	GLint Viewport[4] = {0, 0, 0, 0};
	GLint Scissor[4] = {0, 0, 0, 0};
	GLboolean Enabled[4] = {};
};

} // namespace rawgl
