// The equipment and trade actions. They are accepted and do nothing until the components they drive
// can.
#include "tables/TavrinActionCallbacks.h"

void TavrinActionCallbacks::Act_Equip(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_Unequip(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_Buy(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_Sell(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_AddToInv(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_RemFromInv(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_TrySecWeapSwap(const NUtilVector<NString>&, NHandle, NHandle) {}
