#include "ui/NGameMenu.h"

NGameMenu::~NGameMenu() = default;
