/*
 * Defines the table row that pairs the backdrop's name with its constructor function.
 */
#include "ui/NPopupBackdrop.h"

const NEntityTableRow NPopupBackdrop::CreationRow{"NPopupBackdrop", &NEntityTableRow::Construct<NPopupBackdrop>};
