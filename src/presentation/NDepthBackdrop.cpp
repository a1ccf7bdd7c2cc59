/*
 * Pairs the class name with the function that constructs the entity.
 */
#include "presentation/NDepthBackdrop.h"

const NEntityTableRow NDepthBackdrop::CreationRow{"NDepthBackdrop", &NEntityTableRow::Construct<NDepthBackdrop>};
