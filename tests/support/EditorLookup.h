#pragma once
#include "components/textedit/TextArea.h"
#include "views/DialogPlacer.h"
#include "views/EditorActionBar.h"
#include "views/EditorColouring.h"
#include "views/EditorDialogs.h"
#include "views/EditorHistory.h"
#include "views/EditorMenu.h"
#include "views/EditorStrings.h"
#include "views/completion/AutoCompletion.h"
#include "views/completion/CompletionSettingDialog.h"
#include "views/completion/DocumentWordIndex.h"
#include "views/display/TextAreaDisplay.h"
#include "views/editing/EditingKeys.h"
#include "views/editing/EditingOptionsDialog.h"
#include "views/editing/SyntaxMarks.h"
#include "views/files/DocumentCommands.h"
#include "views/files/DocumentSaving.h"
#include "views/keyboard/EditorKeyboard.h"
#include "views/lines/LineCommands.h"
#include "views/search/SearchCommands.h"
#include "views/search/SearchOptionsPopUp.h"
#include "views/search/SearchPopUps.h"
#include "views/settings/SettingsDialogs.h"

#include <QWidget>

// Finds the parts of an editor view as the tests reach them: the text area is the view's own
// child, the other parts are found by their type under the view.
template <typename Part> Part *partOf(const QObject *view)
{
    Part *part = view->findChild<Part *>();
    Q_ASSERT(part);
    return part;
}

inline TextArea *textAreaOf(const QObject *view)
{
    return view->findChild<TextArea *>(QString(), Qt::FindDirectChildrenOnly);
}

inline EditorActionBar *barOf(const QObject *view) { return partOf<EditorActionBar>(view); }
inline EditorDialogs *dialogsOf(const QObject *view) { return partOf<EditorDialogs>(view); }
