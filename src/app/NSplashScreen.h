#pragma once

class NWindow;

// The start-up splash: a BMP shown in a borderless window of its size, centred on the display, from
// early start-up until the game window is shown.
class NSplashScreen
{
public:
	// Shows the image file path (found through the stream sources) and draws it at once, replacing a
	// splash already shown. Nothing is shown when the file is missing, cannot be read or is not 24 or
	// 32 bits per pixel.
	static void ShowSplashScreen(const char* path);
	// Hides, updates and deletes the splash window; nothing when none is shown.
	static void HideSplashScreen();
	// Deletes the splash window without hiding it first; nothing when none is shown.
	static void DestroySplashWindow();

	// The splash window; null when none is shown.
	static NWindow* SplashWindow;
};
