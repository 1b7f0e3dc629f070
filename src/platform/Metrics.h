#pragma once
#include "platform/Device.h"

#include <cmath>

// Sizes of controls are given in density-independent pixels and laid out in device pixels.
inline int dp(double value)
{
    return int(std::lround(value * Device::current().scaleFactor()));
}
