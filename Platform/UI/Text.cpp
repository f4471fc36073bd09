#include "Platform/UI/Text.h"

// Out of line so the class's vtable lives in this one file.
Text::~Text() = default;
