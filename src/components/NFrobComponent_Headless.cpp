// The interaction prompt without a renderer: nothing to draw with.
#include "components/NFrobComponent.h"

void NFrobComponent::Render() {}
