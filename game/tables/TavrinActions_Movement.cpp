// The movement actions. They are accepted and do nothing until the components they drive can.
#include "tables/TavrinActionCallbacks.h"

void TavrinActionCallbacks::Act_SetGrav(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_KillVel(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_SetVel(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_SetAcc(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_BlowUp(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_Zip(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_Fly(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_Brake(const NUtilVector<NString>&, NHandle, NHandle) {}
