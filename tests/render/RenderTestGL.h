#pragma once

#include <string>

#include "support/LogCapture.h"

struct SDL_Window;
class NRenderer;

namespace rendertest
{

// Size of the hidden test window's back buffer.
constexpr int WindowWidth = 128;
constexpr int WindowHeight = 128;

// The renderer bound to a hidden OpenGL window (compatibility context, 24-bit depth, 8-bit
// stencil), created once per test program and kept to its end. Null when no GL window can be made;
// GL tests then fail with the reason in GLFailure().
NRenderer* Renderer();
SDL_Window* Window();
const std::string& GLFailure();

// The folder of this test source's fixtures (no trailing slash).
std::string FixtureFolder();

} // namespace rendertest

// Fails the current test and leaves it when the GL renderer is not available.
#define REQUIRE_GL()                                                                                                   \
	do                                                                                                                 \
	{                                                                                                                  \
		if (rendertest::Renderer() == nullptr)                                                                         \
			FAIL() << "no GL renderer: " << rendertest::GLFailure();                                                   \
	} while (0)
