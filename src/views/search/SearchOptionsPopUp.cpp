/*
 * Holds one choice of search options and mirrors it in two sets of check boxes. A change in either
 * set goes through setOptions, which stores it and then emits changed; show writes the choice and
 * each term's error back into both sets. Until the view is initialized the choice is the struct's
 * defaults, after which the stored one replaces it and loaded is emitted.
 */
#include "SearchOptionsPopUp.h"

#include "platform/Metrics.h"
#include "platform/View.h"
#include "platform/ViewNavigator.h"
#include "views/EditorActionBar.h"
#include "views/EditorDialogs.h"
#include "views/EditorHost.h"
#include "views/EditorParts.h"
#include "views/search/SearchOptionBoxes.h"

#include <QCoreApplication>

SearchOptionsPopUp::SearchOptionsPopUp(const EditorParts &parts, QObject *owner)
    : QObject(owner), m_view(parts.view), m_bar(parts.actionBar), m_dialogs(parts.dialogs), m_host(parts.host)
{
    PopUp *termPopUp = m_dialogs.dialog(Dialog::Search);
    termOptionBoxes = new SearchOptionBoxes(termPopUp);
    termPopUp->contentLayout()->addWidget(termOptionBoxes);
    PopUp *optionsPopUp = m_dialogs.dialog(Dialog::SearchOptions);
    optionBoxes = new SearchOptionBoxes(optionsPopUp);
    optionsPopUp->contentLayout()->setContentsMargins(dp(12), dp(8), dp(12), dp(8));
    optionsPopUp->contentLayout()->addWidget(optionBoxes);
    optionsPopUp->setOwnButton(m_bar.optionsButton);
    optionsPopUp->setAccessibleName(QCoreApplication::translate("SearchOptions", "Search options"));
    for (SearchOptionBoxes *boxes : {optionBoxes, termOptionBoxes})
        connect(boxes, &SearchOptionBoxes::changed, this, &SearchOptionsPopUp::setOptions);
    // The choices are the store's once the view has its host.
    connect(&m_view, &View::initialized, this, [this] {
        m_options = SearchOptionBoxes::stored(m_host.settings());
        emit loaded();
    });
    connect(m_bar.optionsButton, &QToolButton::clicked, this, &SearchOptionsPopUp::toggle);
}

void SearchOptionsPopUp::setOptions(SearchOptions chosen)
{
    // Ends the round when a box reports the choice already held, so nothing is stored or told
    // twice.
    if (chosen == m_options) return;
    m_options = chosen;
    SearchOptionBoxes::store(m_host.settings(), m_options);
    emit changed();
}

void SearchOptionsPopUp::show(const QString &fieldError, const QString &termError)
{
    optionBoxes->show(m_options, fieldError);
    termOptionBoxes->show(m_options, termError);
    // An error shown or gone changes what the pop-up holds.
    if (PopUp *popUp = m_dialogs.dialog(Dialog::SearchOptions); popUp->isOpen()) popUp->fitContent();
}

void SearchOptionsPopUp::toggle()
{
    PopUp *popUp = m_dialogs.dialog(Dialog::SearchOptions);
    if (popUp->isOpen()) {
        popUp->close();
        return;
    }
    m_dialogs.open(Dialog::SearchOptions);
    // Fitted before it is placed, since the position below is worked out from the pop-up's width.
    popUp->fitContent();
    // Under the options button, inside the view.
    const ViewNavigator *navigator = m_view.navigator();
    if (!navigator) return;
    const QToolButton *button = m_bar.optionsButton;
    const QPoint below = button->mapTo(navigator->window(), QPoint(0, button->height()));
    const QPoint at = popUp->parentWidget()->mapFrom(navigator->window(), below);
    // Right edges line up unless that leaves the parent. With dp(4) as 4, a parent 400 wide, a
    // pop-up of 200 and the button ending at 390, x is 190, within 4 to 196. The inner max keeps
    // the upper limit from falling below the lower one, which std::clamp requires.
    popUp->move(std::clamp(at.x() + button->width() - popUp->width(), dp(4),
                           std::max(dp(4), popUp->parentWidget()->width() - popUp->width() - dp(4))),
                at.y());
}
