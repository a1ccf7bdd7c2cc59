#include "sequences/IntroCard.h"

const NEntityTableRow IntroCard::CreationRow{"IntroCard", &NEntityTableRow::Construct<IntroCard>};

IntroCard::IntroCard(EEnforcement) : NEntity(EEnforcement_None) {}
