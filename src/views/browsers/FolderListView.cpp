/*
 * Turns a tap in the listing into a step into a folder or an opened document, leaving the listing,
 * navigation and pop-ups to the base class. openDocumentRead is given this view's navigator along
 * with the text already read.
 */
#include "FolderListView.h"

#include "platform/TextFile.h"
#include "views/browsers/BrowserRows.h"
#include "views/files/DocumentOpening.h"

FolderListView::FolderListView(EditorHost &host)
    : FolderBrowser(host, BrowserStrings::open())
{
}

void FolderListView::buildParts()
{
    FolderBrowser::buildParts();
    // runMenuRow picks by position, from 0 for the first row to 3 for the last, so the two must be
    // changed together.
    setMenuRows({{strings.backToEditor}, {strings.refresh}, {strings.rootFolder}, {strings.close}});
}

ItemRenderer *FolderListView::makeRow() { return new FolderListViewRow(*this); }

void FolderListView::runMenuRow(int row)
{
    switch (row) {
    case 0: backToEditor(); break;
    case 1: refresh(); break;
    case 2: goToRoot(); break;
    case 3: quit(); break;
    default: break;
    }
}

void FolderListView::openSelectedRow()
{
    const ListingRow *row = selectedRow();
    if (!row) return;
    if (row->isFolder) enter(*row);
    else openFile(row->item.absoluteFilePath());
}

void FolderListView::openFile(const QString &path)
{
    // Read first: a file that went away or cannot be taken keeps the browser open and says so.
    TextFile::Read read = TextFile::read(path);
    if (!read.error.isEmpty()) {
        showError(read.error);
        return;
    }
    EditorHost &host = this->host();
    openDocumentRead(host, DocumentPlacement::Document::byPath(path, std::move(read.text), read.encoding, read.stamp.toText()),
                 navigator());
    host.playFade();
}
