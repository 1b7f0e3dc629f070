#pragma once
#include <QWidget>
#include <functional>

// Registers the desktop's native half of the code keyboard. The keyboard is drawn on the window
// that hostWindow returns when it is first opened.
void registerKeyboardHalf(std::function<QWidget *()> hostWindow);
