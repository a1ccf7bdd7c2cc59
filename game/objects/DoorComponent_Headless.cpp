// The door prompt without a renderer: nothing to draw with, no prompt text is ever made.
#include "objects/DoorComponent.h"

void DoorComponent::ReleasePrompt() {}

void DoorComponent::Render() {}
