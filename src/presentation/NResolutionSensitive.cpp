#include "presentation/NResolutionSensitive.h"

#include <climits>
#include <cmath>
#include <cstdint>

NResolutionSensitive::NResolutionSensitive()
{
	GetList().pushUniqueElement(this);
}

NResolutionSensitive::~NResolutionSensitive()
{
	GetList().eraseElement(this);
}

void NResolutionSensitive::NotifyResolutionChanged(int width, int height)
{
	NUtilVector<NResolutionSensitive*>& list = GetList();
	for (uint32_t i = 0; i < list.Count; ++i)
		if (list.Data[i] != nullptr)
			list.Data[i]->ResolutionChanged(width, height);
}

NUtilVector<NResolutionSensitive*>& NResolutionSensitive::GetList()
{
	// Built on first use, so objects made during static initialisation find it; never destroyed,
	// so objects that outlive the program's statics can still leave it.
	static NUtilVector<NResolutionSensitive*>* const List = new NUtilVector<NResolutionSensitive*>();
	return *List;
}

int NResolutionSensitive::ScaleDimension(int n, float scale)
{
	// The product is taken in single precision, as the scales are stored.
	const float product = static_cast<float>(n) * scale;
	if (std::isnan(product))
		return 0;
	// 2147483648.0f is the first float past INT_MAX.
	if (product >= 2147483648.0f)
		return INT_MAX;
	if (product <= -2147483648.0f)
		return INT_MIN;
	return static_cast<int>(product);
}
