#pragma once

enum NMessageBoxStyle
{
	NMessageBoxStyle_Error = 1,
	NMessageBoxStyle_Warning = 2,
	NMessageBoxStyle_Information = 3,
};

// A modal message box for user-facing failures. Every box goes through a replaceable sink:
// the program shows the system's box; tests install a sink that records and returns at once.
class NMessageBox
{
public:
	using Sink = void (*)(const char* message, const char* title, int style);

	// Shows nothing when either text is null; returns when the box is closed.
	static void Show(const char* message, const char* title, NMessageBoxStyle style);
	static void Show(const char* message, const char* title, int style);

	// Replaces the sink; null restores the system's box. Returns the previous sink.
	static Sink SetSink(Sink sink);
	// The system's box itself (NPlatform_*.cpp): error, warning or information icon by style, none otherwise.
	static void ShowSystem(const char* message, const char* title, int style);
};
