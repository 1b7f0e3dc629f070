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

    void openSelectedRow() override;

protected:
    ItemRenderer *makeRow() override;
    void runMenuRow(int row) override;
    void buildParts() override;

private:
    void openFile(const QString &path);
};
