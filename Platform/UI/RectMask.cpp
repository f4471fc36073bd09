#include "Platform/UI/RectMask.h"

// Out of line so the class's vtable lives in this one file.
RectMask::~RectMask() = default;
