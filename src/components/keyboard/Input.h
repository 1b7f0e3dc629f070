#pragma once

// The keyboard choice shared by every text control.
struct Input
{
    // false: the custom code keyboard (the default); true: the system keyboard.
    static inline bool isNative = false;
};
