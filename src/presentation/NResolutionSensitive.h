#pragma once

#include "core/NUtilVector.h"

// The mix-in of objects whose shape follows the game's render resolution. Each object joins the
// process-wide list when constructed and leaves it when destroyed; whoever sets a new render
// resolution (the application object, after it has refitted its viewports) calls
// NotifyResolutionChanged, which tells every listed object in the order they were made.
class NResolutionSensitive
{
public:
	// Appends this object to the list unless it is already there.
	NResolutionSensitive();
	// Removes this object from the list, keeping the order of the others.
	virtual ~NResolutionSensitive();
	NResolutionSensitive(const NResolutionSensitive&) = delete;
	NResolutionSensitive& operator=(const NResolutionSensitive&) = delete;

	// The new render width and height in pixels. Must not construct or destroy other
	// resolution-sensitive objects.
	virtual void ResolutionChanged(int width, int height) = 0;

	// ResolutionChanged(width, height) on every listed object, in list order.
	static void NotifyResolutionChanged(int width, int height);
	// n x scale truncated toward zero. A product beyond the int range is clamped to it and one that is
	// not a number gives 0, so a damaged scale from a file cannot make the conversion undefined.
	static int ScaleDimension(int n, float scale);
	// The listed objects, in order of construction; not owned.
	static NUtilVector<NResolutionSensitive*>& GetList();
};
