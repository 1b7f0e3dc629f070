#include "AutoCompletion.h"

#include "components/textedit/TextArea.h"
#include "platform/EventServices.h"
#include "platform/Metrics.h"
#include "views/EditorColouring.h"
#include "views/EditorDialogs.h"
#include "views/EditorHistory.h"
#include "views/completion/CompletionSettingDialog.h"
#include "views/completion/DocumentWordIndex.h"
#include "views/keyboard/ClosedKeyboardGuard.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <limits>

AutoCompletion::AutoCompletion(const EditorParts &parts)
    : QObject(&parts.view), popUp(parts.dialogs.dialog(Dialog::Completions)), offerList(new QListWidget(popUp)),
      setting(new CompletionSettingDialog(parts, this)), index(new DocumentWordIndex(parts.textArea, *setting, this)),
      m_parts(parts)
{
    popUp->setAccessibleName(tr("Completions"));
    popUp->contentLayout()->setContentsMargins(0, 0, 0, 0);
    popUp->contentLayout()->addWidget(offerList);
    offerList->setObjectName("listAC");
    offerList->setAccessibleName(tr("Completions"));
    // The text area keeps the focus: typing goes on while the offers are shown.
    offerList->setFocusPolicy(Qt::NoFocus);
    offerList->setFrameShape(QFrame::NoFrame);
    offerList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    offerList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(offerList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { chooseOffer(offerList->row(item)); });
    connect(popUp, &PopUp::closed, offerList, [this] { offerList->setCurrentRow(-1); });
    connect(popUp, &PopUp::resized, this, &AutoCompletion::placeAgain);
    connect(popUp, &PopUp::moved, this, &AutoCompletion::placeAgain);

    m_parts.textArea.installEventFilter(this);
    new ClosedKeyboardGuard(parts, this);
}

void AutoCompletion::update()
{
    if (!setting->isOn()) return;
    // Read character by character: a keystroke never copies the document.
    const TextArea *textArea = &m_parts.textArea;
    const CompletionOffers::Text text{[textArea](int i) { return textArea->characterAt(i); }, int(textArea->text().size())};
    const int caret = m_parts.textArea.selectionAnchorPosition();
    QStringList offers = CompletionOffers::update(text, caret, &typedBeginning);
    const Device &device = Device::current();
    // The setting may have changed since the index was last made or dropped.
    const bool docWords = setting->docWordsOn();
    index->follow(docWords);
    if (docWords && !index->buildingWords()) {
        // After the vocabulary's offers, the document's own words, at most a pop-up's rows of them.
        const SharedText &all = textArea->text();
        const QString typed = DocumentWords::typedAt(all, caret);
        const int rows = CompletionOffers::rowsShown(std::numeric_limits<int>::max(), device.dpi, device.isSideways());
        const QStringList own = typed.isEmpty() ? QStringList() : index->words.offers(all, caret, typed, rows, offers);
        if (!own.isEmpty()) {
            typedBeginning = typed;
            offers += own;
        }
    }
    if (offers.isEmpty()) {
        popUp->close();
        return;
    }
    shownOffers = offers;
    rowsShown = CompletionOffers::rowsShown(int(offers.size()), device.dpi, device.isSideways());
    fillList();
    if (!popUp->isOpen()) popUp->open(false);
    callLater(this, [this] {
        offerList->setCurrentRow(-1);
        placePopUp();
    });
}

void AutoCompletion::fillList()
{
    offerList->clear();
    // The pop-up is as wide as its widest offer.
    const QFontMetrics metrics(offerList->font());
    int widest = 0;
    for (const QString &offer : shownOffers) {
        auto *item = new QListWidgetItem(offer, offerList);
        item->setData(Qt::AccessibleTextRole, offer);
        item->setSizeHint(QSize(0, dp(36)));
        widest = std::max(widest, metrics.horizontalAdvance(offer));
    }
    const int scrollBar = int(shownOffers.size()) > rowsShown ? offerList->verticalScrollBar()->sizeHint().width() : 0;
    offerList->setFixedSize(widest + dp(28) + scrollBar, rowsShown * dp(36) + 2 * offerList->frameWidth());
}

void AutoCompletion::placeAgain()
{
    if (!popUp->isOpen() || !setting->isOn()) return;
    const Device &device = Device::current();
    rowsShown = CompletionOffers::rowsShown(int(shownOffers.size()), device.dpi, device.isSideways());
    placePopUp();
}

void AutoCompletion::placePopUp()
{
    if (!popUp->isOpen()) return;
    TextArea *textArea = &m_parts.textArea;
    QWidget *host = popUp->parentWidget();
    offerList->setFixedHeight(rowsShown * dp(36) + 2 * offerList->frameWidth());
    popUp->fitContent();

    // The box of the character before the caret, on the widget the pop-up lies on; while it is
    // scrolled off screen the pop-up stays where it is.
    const QRect character = textArea->characterRect(std::max(0, textArea->selectionActivePosition() - 1));
    if (character.isEmpty()) return;
    const CompletionPlacement placement{QRect(textArea->mapTo(host, QPoint(0, 0)), textArea->size()),
                                        QRect(textArea->viewport()->mapTo(host, character.topLeft()), character.size()),
                                        popUp->size(), Device::current().dpi};
    popUp->move(placement.position());
}

void AutoCompletion::chooseOffer(int row)
{
    if (row < 0 || row >= shownOffers.size()) return;
    TextArea *textArea = &m_parts.textArea;
    const int caret = textArea->selectionActivePosition();
    const QString entry = shownOffers.at(row);
    const CompletionOffers::Choice choice = CompletionOffers::choose(caret, typedBeginning, entry);
    textArea->replaceRange(choice.begin, caret, entry);
    popUp->close();
    m_parts.colouring.request();
    textArea->selectRange(choice.caret, choice.caret);
    textArea->scrollToRange(choice.caret, choice.caret);
    m_parts.history.apply(m_parts.history.steps().recordCompletion(textArea->text()));
}

bool AutoCompletion::keyInTextArea(int key)
{
    if (!popUp->isOpen() || !popUp->isVisible() || offerList->count() == 0) return false;
    const int row = offerList->currentRow();
    if (key == Qt::Key_Down) {
        offerList->setCurrentRow(std::min(row + 1, offerList->count() - 1));
        return true;
    }
    if (key == Qt::Key_Up) {
        offerList->setCurrentRow(std::max(row - 1, 0));
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && row >= 0) {
        chooseOffer(row);
        return true;
    }
    return false;
}

bool AutoCompletion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_parts.textArea && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
            if (keyInTextArea(key->key())) return true;
    }
    return QObject::eventFilter(watched, event);
}
