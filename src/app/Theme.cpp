/*
 * Registers the embedded font files, makes Roboto the default font at dp(16) pixels, and applies
 * one style sheet to the whole application. The sheet's sizes are turned into numbers once, while
 * the string is built, so a later change of scale reaches it only by calling install() again. Its
 * rules find widgets by object name or class name, so they depend on names set where the widgets
 * are created.
 */
#include "Theme.h"

#include "platform/Metrics.h"

#include <QApplication>
#include <QFontDatabase>

namespace Theme {

// Needs the QApplication to exist, since both the font and the sheet are set on it; main() calls
// this before it creates the splash screen or the main window.
void install()
{
    QFontDatabase::addApplicationFont(":/fonts/RobotoRegular.ttf");
    QFontDatabase::addApplicationFont(":/fonts/RobotoBold.ttf");
    QFontDatabase::addApplicationFont(":/fonts/DejaVuSansMono.ttf");
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(dp(16));
    QApplication::setFont(font);
    // Each arg() fills every occurrence of the lowest marker still left, so the order of the calls
    // at the end matters: dp(22) goes to %1, dp(6) to %2, dp(16) to %3, and so on up to dp(12) for
    // %6. A new size needs the next number and its own arg() at the end.
    qApp->setStyleSheet(QStringLiteral(
        "#actionBar { background: #2d2d2d; }"
        "#actionBar QLabel#title { color: white; }"
        "#actionBar QToolButton { border: none; border-radius: %1px; }"
        "#actionBar QToolButton:pressed { background: rgba(255,255,255,40); }"
        "QLineEdit#txtRech { background: #4a4a4a; color: white; border: none; border-radius: %2px; padding: 0 %2px; }"
        "PopUp { background: #fafafa; border-radius: %2px; }"
        "PopUp QLabel#dialogText { color: #212121; }"
        "PopUp QPushButton { background: transparent; color: #1565c0; border: none; font-weight: bold;"
        " padding: 0 %3px; }"
        "PopUp QPushButton:pressed { background: rgba(21,101,192,40); }"
        "PopUp QPushButton:focus { background: rgba(21,101,192,24); border-radius: %2px; }"
        "QListWidget#list { background: #fafafa; color: #212121; outline: none; }"
        "QListWidget#list::item { padding-left: %3px; border-bottom: 1px solid #e0e0e0; }"
        "QListWidget#list::item:selected { background: #e3f2fd; color: #212121; }"
        "QLabel#currentDirLabel { background: #eeeeee; color: #424242; padding: %2px %3px; }"
        "QLabel#fileNameLabel { color: #212121; }"
        "#tabBar, #tabScroller, #tabRow { background: #262626; }"
        "QToolButton#tabButton { color: #bdbdbd; background: #262626; border: none; padding: 0 %3px; }"
        "QToolButton#tabButton:checked { color: white; border-bottom: %4px solid #ffa400; }"
        "PopUp QRadioButton, PopUp QCheckBox { color: #212121; spacing: %3px; }"
        "PopUp QRadioButton::indicator, PopUp QCheckBox::indicator { width: %5px; height: %5px; }"
        "QListWidget#listAC, QListWidget#listColo { background: white; color: #212121; outline: none;"
        " border: 1px solid #bdbdbd; }"
        "QListWidget#listAC::item, QListWidget#listColo::item { padding-left: %6px; border: 0px solid white; }"
        "QListWidget#listAC::item:selected, QListWidget#listColo::item:selected { background: #e3f2fd; color: #212121; }")
                         .arg(dp(22)).arg(dp(6)).arg(dp(16)).arg(dp(3)).arg(dp(20)).arg(dp(12)));
}

}
