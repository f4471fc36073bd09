#include "Platform/UI/Image.h"

// Out of line so the class's vtable lives in this one file.
Image::~Image() = default;
