#pragma once

#include <string>

class NRenderer;

// The drawing tests' GL window: 800 x 600, hidden, compatibility context, made before the first
// test runs (a global test environment) and kept to the program's end, so every test, also
// one that only builds materials or shaders, runs with a current context.
namespace drawtest
{

constexpr int WindowWidth = 800;
constexpr int WindowHeight = 600;

// Null when no GL window could be made; GLFailure tells why.
NRenderer* Renderer();
const std::string& GLFailure();

} // namespace drawtest

#define REQUIRE_DRAW_GL()                                                                                              \
	do                                                                                                                 \
	{                                                                                                                  \
		if (drawtest::Renderer() == nullptr)                                                                           \
			FAIL() << "no GL renderer: " << drawtest::GLFailure();                                                     \
	} while (0)
