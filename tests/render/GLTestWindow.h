#pragma once

#include <string>

struct SDL_Window;
class NRenderer;

// The GL window both renderer test programs draw into: hidden, compatibility context, 24-bit depth,
// 8-bit stencil, double buffered, with NRenderer::init run on it.
namespace gltest
{

struct NGLTestWindow
{
	SDL_Window* Window = nullptr;
	// Null when the window or the renderer could not be made; Failure then tells why.
	NRenderer* Renderer = nullptr;
	std::string Failure;
};

// Makes the window on the first call and returns it to every later call, whatever their arguments.
// Kept to the program's end: the context must outlive every GL object the tests leave.
const NGLTestWindow& OpenGLTestWindow(const char* title, int width, int height);

} // namespace gltest
