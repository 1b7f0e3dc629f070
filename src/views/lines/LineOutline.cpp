/*
 * Lists the names of the latest syntax report in the go-to-line dialog and turns a row into a
 * jump. refresh rebuilds the list and m_lines together, when the dialog opens, when the report
 * changes while it is open, and when the entry's text changes, so a row number fits both. A tap
 * and Enter meet in goTo, which puts the line into the entry and lets goToLines read it like a
 * typed number.
 */
#include "LineOutline.h"

#include "components/keyboard/TextInput.h"
#include "platform/Metrics.h"
#include "platform/PopUp.h"
#include "views/DialogPlacer.h"
#include "views/EditorDialogs.h"
#include "views/editing/SyntaxMarks.h"
#include "views/lines/LineCommands.h"
#include "views/lines/OutlineRows.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QScroller>
#include <QVBoxLayout>

namespace {
constexpr int rowsShown = 5; // the rest scroll
}

// goToLine must be constructed already: its entry is connected to here, and its rows have to be in
// the dialog's layout for the list to come below them.
LineOutline::LineOutline(const EditorParts &parts, LineCommands &goToLine, SyntaxMarks &syntax)
    : QObject(&parts.view), list(new QListWidget), m_parts(parts), m_goToLine(goToLine), m_syntax(syntax)
{
    PopUp *dialog = m_parts.dialogs.dialog(Dialog::GoToLine);
    list->setParent(dialog);
    list->setObjectName("lignOutline");
    list->setAccessibleName(tr("Outline"));
    list->setFocusPolicy(Qt::NoFocus); // typing stays in the entry
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScroller::grabGesture(list->viewport(), QScroller::LeftMouseButtonGesture);
    list->hide();
    dialog->contentLayout()->addWidget(list);
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { goTo(list->row(item)); });
    connect(dialog, &PopUp::opened, this, [this] {
        m_syntax.checkNow();
        refresh();
    });
    connect(&syntax, &SyntaxMarks::reportChanged, this, [this, dialog] {
        // A closed dialog can skip this, as opening it refreshes the list anyway.
        if (dialog->isOpen()) refresh();
    });
    connect(goToLine.lineEntry, &QLineEdit::textChanged, this, &LineOutline::refresh);
}

void LineOutline::refresh()
{
    const std::optional<SyntaxReport> &report = m_syntax.report();
    // Without a report there are no rows, and the list is hidden.
    const std::vector<OutlineRows::Row> rows = report ? OutlineRows::rows(*report, m_goToLine.lineEntry->text())
                                                      : std::vector<OutlineRows::Row>();
    list->clear();
    m_lines.clear();
    for (const OutlineRows::Row &row : rows) {
        auto *item = new QListWidgetItem(row.label, list);
        item->setSizeHint(QSize(0, dp(36)));
        m_lines.push_back(row.line);
    }
    list->setVisible(!rows.empty());
    // Three rows make the list 3 * dp(36) high, twelve make it 5 * dp(36), plus the frame at top
    // and bottom.
    list->setFixedHeight(int(std::min<std::size_t>(rows.size(), rowsShown)) * dp(36) + 2 * list->frameWidth());
    PopUp *dialog = m_parts.dialogs.dialog(Dialog::GoToLine);
    if (dialog->isOpen()) m_parts.placer.place(dialog);
}

bool LineOutline::takeEnter()
{
    if (!OutlineRows::isNameFilter(m_goToLine.lineEntry->text())) return false;
    // The first name that holds what was typed; with none, the entry is refused as any other.
    const std::optional<SyntaxReport> &report = m_syntax.report();
    // A failed report puts its error in row 0, so names start at row 1. If the error is the only
    // row, 1 >= 1 holds and no row is taken.
    const int first = report && report->failed ? 1 : 0;
    if (first >= int(m_lines.size())) return false;
    goTo(first);
    return true;
}

void LineOutline::goTo(int row)
{
    if (row < 0 || row >= int(m_lines.size())) return;
    // Setting the text can run refresh at once, which rebuilds m_lines; row must not be used after
    // this call.
    m_goToLine.lineEntry->setText(QString::number(m_lines[std::size_t(row)]));
    m_goToLine.goToLines();
}
