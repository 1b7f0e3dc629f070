#pragma once
#include "views/browsers/FolderBrowser.h"

// The open browser: walks the folder tree and opens a tapped file into the editor, in the tab
// that holds it already, in the untouched first tab, or in a new tab.
class FolderListView : public FolderBrowser
{
    Q_OBJECT
public:
    static constexpr char viewKind[] = "FolderListView";
    explicit FolderListView(EditorHost &host);
    QString kind() const override { return viewKind; }

    void changeDir() override;

protected:
    ItemRenderer *makeRow() override;
    void listChange(int row) override;
    void comp() override;

private:
    void openFile(const QString &path);
};
