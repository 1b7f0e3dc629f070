#pragma once
#include <QWidget>
#include <functional>

// Registers the desktop stand-in of the advertising extension. Its banner band is drawn on the
// window that hostWindow returns when the banner is first shown (no network, no real ads).
void registerAdsHalf(std::function<QWidget *()> hostWindow);
