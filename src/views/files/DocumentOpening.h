#pragma once
#include "views/files/DocumentPlacement.h"

#include <functional>

class EditorHost;
class EditorView;
class ViewNavigator;

// Opens a document already read in the tab that receives it: the tab holding it runs the reopen
// check with the text read, the untouched first tab or a new tab takes the text. leaving, the
// browser the document was picked in, closes once the receiving tab is selected.
DocumentPlacement::Receiver openDocumentRead(EditorHost &host, const DocumentPlacement::Document &document,
                                         ViewNavigator *leaving = nullptr);

// Runs fn once the tab's editor view exists and its creation is complete: in the background a
// tab not shown before gets its view only when the program comes back.
void whenEditorReady(ViewNavigator &tab, std::function<void(EditorView &)> fn);
