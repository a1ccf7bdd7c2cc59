#pragma once

// The engine's final pass folded into the window. While the final pass would only copy the final
// texture one to one into the window, the passes that draw the final texture can draw straight into
// the window instead, and the frame saves one full-size pass; the window shows the same pixels.
class NFinalPassFold
{
public:
	// Run once per drawn frame, before it is drawn, after anything that may change the settings. While
	// the copy changes nothing (outside HighPerfMode, NFinalPassMaterial::IsNeutral, Video.Tate 0, the
	// final viewport the whole back buffer and the back buffer the final texture's size), points
	// "__Vorn_Final_RT_Setter" at the back buffer and hides "__Vorn_Final_Pass"; otherwise, when they
	// were folded, puts the setter's target back and shows the pass. Answers whether the fold is taken;
	// false, with nothing changed, without the render path's passes or the final texture's target.
	static bool Update();
};
