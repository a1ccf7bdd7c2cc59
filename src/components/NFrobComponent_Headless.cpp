// The interaction prompt without a renderer: nothing to draw with, no prompt text is ever made.
#include "components/NFrobComponent.h"

void NFrobComponent::ReleasePrompt() {}

void NFrobComponent::Render() {}
