// The effect and event actions. They are accepted and do nothing until the components they drive
// can.
#include "tables/TavrinActionCallbacks.h"

void TavrinActionCallbacks::Act_PlaySound(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_PlayFX(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_Shake(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_OrbisHack(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_Contact(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_IncNGP(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_RecordEvent(const NUtilVector<NString>&, NHandle, NHandle) {}
