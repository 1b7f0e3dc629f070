#pragma once
#include "platform/View.h"

class DialogPlacer;
class EditorActionBar;
class EditorColouring;
class EditorDialogs;
class EditorHistory;
class EditorHost;
class EditorKeyboard;
class EditorMenu;
class EditorMessages;
class TextArea;
struct EditorMetrics;
struct EditorStrings;

// The parts of an editor view that its features work with, made before any feature: each
// feature keeps the few it needs.
struct EditorParts
{
    View &view; // its navigator is the tab, which holds the document record
    TextArea &textArea;
    EditorActionBar &actionBar;
    EditorDialogs &dialogs;
    DialogPlacer &placer;
    EditorMessages &messages;
    EditorMenu &menu;
    EditorHistory &history;
    EditorColouring &colouring;
    EditorKeyboard &keys;
    EditorHost &host;
    const EditorStrings &strings;
    const EditorMetrics &metrics;
};
