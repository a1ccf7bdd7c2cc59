#include "ui/NDialogBackdrop.h"

const NEntityTableRow NDialogBackdrop::CreationRow{"NDialogBackdrop", &NEntityTableRow::Construct<NDialogBackdrop>};
