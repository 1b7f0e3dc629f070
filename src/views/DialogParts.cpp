#include "DialogParts.h"

#include "platform/Metrics.h"
#include "platform/PopUp.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>

QLabel *dialogText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setObjectName("dialogText");
    return label;
}

QPushButton *dialogButton(const QString &text, QWidget *parent)
{
    auto *result = new QPushButton(text, parent);
    result->setAccessibleName(text);
    result->setMinimumHeight(dp(40));
    return result;
}

QHBoxLayout *buttonRow(const QList<QPushButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    // Spare room gathers before the buttons; when fitToRoom turns the row into a column, this
    // stretch pushes them down.
    row->addStretch(1);
    for (QPushButton *b : buttons) row->addWidget(b);
    return row;
}

QVBoxLayout *scrollingContent(PopUp *popUp)
{
    auto *area = new QScrollArea(popUp);
    area->setObjectName("dialogScroll");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus); // the focus goes to the controls inside
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setStyleSheet("QScrollArea#dialogScroll, QWidget#dialogScrollContent { background: transparent; }");
    QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
    auto *inner = new QWidget(area);
    inner->setObjectName("dialogScrollContent");
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(popUp->contentLayout()->spacing());
    area->setWidget(inner);
    popUp->contentLayout()->addWidget(area);
    return layout;
}

void fitToRoom(PopUp *popUp, int room)
{
    auto *area = popUp->findChild<QScrollArea *>("dialogScroll", Qt::FindDirectChildrenOnly);
    if (!area) {
        // Nothing scrolls: the dialog takes the size of what it holds now (texts laid out for
        // another width, a screen turned).
        popUp->fitContent();
        return;
    }
    QBoxLayout *content = popUp->contentLayout();
    QLayoutItem *last = content->itemAt(content->count() - 1);
    auto *buttons = last ? qobject_cast<QBoxLayout *>(last->layout()) : nullptr;
    const auto arrange = [&](bool sideBySide) {
        content->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        if (buttons) buttons->setDirection(sideBySide ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        content->activate();
        return popUp->sizeHint();
    };
    const QSize controls = area->widget()->sizeHint();
    // The controls scroll in what the rest leaves of the room.
    const auto fit = [&](bool sideBySide) {
        area->setFixedHeight(controls.height());
        area->setMinimumWidth(controls.width());
        const QSize natural = arrange(sideBySide);
        if (natural.height() <= room) return natural;
        area->setFixedHeight(std::max(dp(48), controls.height() - (natural.height() - room)));
        area->setMinimumWidth(controls.width() + area->verticalScrollBar()->sizeHint().width());
        return arrange(sideBySide);
    };
    fit(false);
    const int belowShows = area->maximumHeight();
    if (belowShows < controls.height() && buttons && popUp->parentWidget()) {
        // The controls do not all show, as on a small screen held sideways: the buttons go in a
        // column beside them when that shows more of them and the dialog stays on screen.
        const QSize beside = fit(true);
        if (beside.height() > room || beside.width() > popUp->parentWidget()->width()
            || area->maximumHeight() <= belowShows)
            fit(false);
    }
    popUp->fitContent();
    // The field being typed in stays in view when its controls scroll: the whole field, not only
    // its text cursor, which is all that ensureWidgetVisible keeps in view for a text field.
    if (QWidget *focused = QApplication::focusWidget(); focused && area->widget()->isAncestorOf(focused)) {
        const QPoint centre = focused->mapTo(area->widget(), focused->rect().center());
        area->ensureVisible(centre.x(), centre.y(), focused->width() / 2 + dp(4), focused->height() / 2 + dp(4));
    }
}

void chainFocus(const QList<QWidget *> &controls)
{
    // Starts at the second control: a list of none or one sets nothing.
    for (qsizetype i = 1; i < controls.size(); ++i) QWidget::setTabOrder(controls[i - 1], controls[i]);
}
