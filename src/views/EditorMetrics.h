#pragma once
#include "platform/Device.h"

// The density- and orientation-dependent sizes of an editor view's layout and dialogs.
struct EditorMetrics
{
    quint32 adWidth = 320;
    quint32 adHeight = 50;
    quint32 gap = 12;
    quint32 colourListWidth = 160;
    quint32 searchPopUpHeight = 150;
    quint32 dialogWidth = 480;
    quint32 searchFieldWidth = 160;
    bool titleOnOneLine = false;

    static EditorMetrics forDevice(const Device &device);
    // What changes when the device turns: dialog text width, title lines and search field width.
    void applyOrientation(const Device &device);
};
