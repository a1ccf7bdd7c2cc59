#include "presentation/NPresentationLinks.h"

// Without a renderer there are no sprite or renderable components to pass anything between.
void NPresentationLinks::PassSubpalettes(NEntity*, NEntity*, bool, bool, bool) {}

void NPresentationLinks::PassVisibility(NEntity*, NEntity*) {}

void NPresentationLinks::SetShadowStatic(NEntity*, bool) {}
