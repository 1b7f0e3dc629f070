#include "AutoCompletion.h"

#include "components/keyboard/Input.h"
#include "platform/EventServices.h"
#include "platform/Metrics.h"
#include "platform/SettingsStore.h"
#include "views/Main_mobile.h"
#include "views/settings/ChoiceDialog.h"

#include <QInputMethodEvent>
#include <limits>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

AutoCompletion::AutoCompletion(Main_mobile &view)
    : QObject(&view), myAlertAC(view.dialogs->dialog("myAlertAC")), listAC(new QListWidget(myAlertAC)),
      m_view(view)
{
    myAlertAC->setAccessibleName(tr("Completions"));
    myAlertAC->contentLayout()->setContentsMargins(0, 0, 0, 0);
    myAlertAC->contentLayout()->addWidget(listAC);
    listAC->setObjectName("listAC");
    listAC->setAccessibleName(tr("Completions"));
    // The text area keeps the focus: typing goes on while the offers are shown.
    listAC->setFocusPolicy(Qt::NoFocus);
    listAC->setFrameShape(QFrame::NoFrame);
    listAC->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listAC->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(listAC, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { listACChange(listAC->row(item)); });
    connect(myAlertAC, &PopUp::closed, listAC, [this] { listAC->setCurrentRow(-1); });
    connect(myAlertAC, &PopUp::resized, this, &AutoCompletion::myAlertACXYres);
    connect(myAlertAC, &PopUp::moved, this, &AutoCompletion::myAlertACXYres);

    const EditorStrings &strings = view.strings;
    acp = new ChoiceDialog(view.dialogs->dialog("myAlertACP"), strings.menuLabels.value(MenuRows::Completion),
                           {strings.langOn, strings.langOff}, strings.langVal, strings.langCancel);
    docWordsBox = new QCheckBox(tr("Words from the document"), acp->popUp);
    docWordsBox->setObjectName("docWords");
    docWordsBox->setAccessibleName(docWordsBox->text());
    docWordsBox->setMinimumHeight(dp(40));
    acp->choicesLayout->addWidget(docWordsBox);
    QWidget::setTabOrder(acp->group->buttons().last(), docWordsBox);
    QWidget::setTabOrder(docWordsBox, acp->applyButton);
    connect(acp->popUp, &PopUp::opened, this, [this] {
        acp->select(isOn() ? 0 : 1);
        docWordsBox->setChecked(docWordsOn());
    });
    connect(acp, &ChoiceDialog::applied, this, [this](int choice) {
        SettingsStore &store = m_view.host().so();
        store.setValue("coloACP", choice == 0);
        store.setValue("docWords", docWordsBox->isChecked());
        store.flush();
        acp->popUp->close();
    });

    connect(view.are, &TextArea::aboutToReplace, this, &AutoCompletion::wordsChanging);
    connect(view.are, &TextArea::textReset, this, &AutoCompletion::rebuildWords);
    rebuildWords();

    view.are->installEventFilter(this);
    view.bar->txtRech->installEventFilter(this);
}

AutoCompletion::~AutoCompletion()
{
    for (const QPointer<QThread> &builder : std::as_const(m_builders))
        if (builder) builder->wait();
}

bool AutoCompletion::isOn() const { return m_view.host().so().boolean("coloACP").value_or(true); }

// Off until the user turns them on: the vocabulary's offers are the feature's default.
bool AutoCompletion::docWordsOn() const { return m_view.host().so().boolean("docWords").value_or(false); }

void AutoCompletion::dropWords()
{
    ++m_generation; // a build under way is of no use any more
    m_pending.clear();
    words.reset({});
    m_building = false;
    m_indexed = false;
}

void AutoCompletion::rebuildWords()
{
    // Nothing is counted while the words are not offered.
    if (!docWordsOn()) return dropWords();
    m_indexed = true;
    // A copy of this version of the text, which costs a few words: the build of a large one
    // reads it beside the screen, and the changes made meanwhile are replayed on its result.
    const SharedText text = m_view.are->text();
    const quint64 generation = ++m_generation;
    m_pending.clear();
    words.reset({});
    m_building = text.size() > 1024 * 1024;
    if (!m_building) {
        words.reset(DocumentWords::count(text));
        return;
    }
    auto counts = std::make_shared<DocumentWords::Counts>();
    QThread *builder = QThread::create([text, counts] { *counts = DocumentWords::count(text); });
    connect(builder, &QThread::finished, builder, &QObject::deleteLater);
    connect(builder, &QThread::finished, this, [this, counts, generation] {
        if (generation != m_generation) return;
        words.reset(std::move(*counts));
        for (const DocumentWords::Delta &delta : m_pending) words.apply(delta);
        m_pending.clear();
        m_building = false;
    });
    m_builders.removeAll(nullptr);
    m_builders << builder;
    builder->start(QThread::LowPriority);
}

void AutoCompletion::wordsChanging(int begin, int end, const QString &inserted)
{
    if (!m_indexed) return;
    DocumentWords::Delta delta = DocumentWords::delta(m_view.are->text(), begin, end, inserted);
    if (m_building) m_pending.push_back(std::move(delta));
    else words.apply(delta);
}

void AutoCompletion::update()
{
    if (!isOn()) return;
    // Read character by character: a keystroke never copies the document.
    const TextArea *are = m_view.are;
    const CompletionOffers::Text text{[are](int i) { return are->characterAt(i); }, int(are->text().size())};
    const int caret = m_view.are->selectionAnchorPosition();
    QStringList offers = CompletionOffers::update(text, caret, &vautoComp);
    const Device &device = Device::current();
    // The setting may have changed since the index was last made or dropped.
    const bool docWords = docWordsOn();
    if (docWords != m_indexed) docWords ? rebuildWords() : dropWords();
    if (docWords && !m_building) {
        // After the vocabulary's offers, the document's own words, at most a pop-up's rows of them.
        const SharedText &all = are->text();
        const QString typed = DocumentWords::typedAt(all, caret);
        const int rows = CompletionOffers::rowCountAC(std::numeric_limits<int>::max(), device.dpi, device.isSideways());
        const QStringList own = typed.isEmpty() ? QStringList() : words.offers(all, caret, typed, rows, offers);
        if (!own.isEmpty()) {
            vautoComp = typed;
            offers += own;
        }
    }
    if (offers.isEmpty()) {
        myAlertAC->close();
        return;
    }
    dpcolAC = offers;
    rowCountAC = CompletionOffers::rowCountAC(int(offers.size()), device.dpi, device.isSideways());
    fillList();
    if (!myAlertAC->isOpen()) myAlertAC->open(false);
    callLater(this, [this] {
        listAC->setCurrentRow(-1);
        myAlertACXY();
    });
}

void AutoCompletion::fillList()
{
    listAC->clear();
    // The pop-up is as wide as its widest offer.
    const QFontMetrics metrics(listAC->font());
    int widest = 0;
    for (const QString &offer : dpcolAC) {
        auto *item = new QListWidgetItem(offer, listAC);
        item->setData(Qt::AccessibleTextRole, offer);
        item->setSizeHint(QSize(0, dp(36)));
        widest = std::max(widest, metrics.horizontalAdvance(offer));
    }
    const int scrollBar = int(dpcolAC.size()) > rowCountAC ? listAC->verticalScrollBar()->sizeHint().width() : 0;
    listAC->setFixedSize(widest + dp(28) + scrollBar, rowCountAC * dp(36) + 2 * listAC->frameWidth());
}

void AutoCompletion::myAlertACXYres()
{
    if (!myAlertAC->isOpen() || !isOn()) return;
    const Device &device = Device::current();
    rowCountAC = CompletionOffers::rowCountAC(int(dpcolAC.size()), device.dpi, device.isSideways());
    myAlertACXY();
}

void AutoCompletion::myAlertACXY()
{
    if (!myAlertAC->isOpen()) return;
    TextArea *are = m_view.are;
    QWidget *host = myAlertAC->parentWidget();
    listAC->setFixedHeight(rowCountAC * dp(36) + 2 * listAC->frameWidth());
    myAlertAC->fitContent();

    // The box of the character before the caret, on the widget the pop-up lies on; while it is
    // scrolled off screen the pop-up stays where it is.
    const QRect character = are->characterRect(std::max(0, are->selectionActivePosition() - 1));
    if (character.isEmpty()) return;
    const CompletionPlacement placement{QRect(are->mapTo(host, QPoint(0, 0)), are->size()),
                                        QRect(are->viewport()->mapTo(host, character.topLeft()), character.size()),
                                        myAlertAC->size(), Device::current().dpi};
    myAlertAC->move(placement.position());
}

void AutoCompletion::listACChange(int row)
{
    if (row < 0 || row >= dpcolAC.size()) return;
    TextArea *are = m_view.are;
    const int acp = are->selectionActivePosition();
    const QString entry = dpcolAC.at(row);
    const CompletionOffers::Choice choice = CompletionOffers::choose(acp, vautoComp, entry);
    are->replaceRange(choice.begin, acp, entry);
    myAlertAC->close();
    m_view.XMLCodeH();
    are->selectRange(choice.caret, choice.caret);
    are->scrollToRange(choice.caret, choice.caret);
    m_view.applyUndoResult(m_view.history.recordCompletion(are->text()));
}

void AutoCompletion::fcoloACP() { m_view.openCentred("myAlertACP"); }

bool AutoCompletion::keyInTextArea(int key)
{
    if (!myAlertAC->isOpen() || !myAlertAC->isVisible() || listAC->count() == 0) return false;
    const int row = listAC->currentRow();
    if (key == Qt::Key_Down) {
        listAC->setCurrentRow(std::min(row + 1, listAC->count() - 1));
        return true;
    }
    if (key == Qt::Key_Up) {
        listAC->setCurrentRow(std::max(row - 1, 0));
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && row >= 0) {
        listACChange(row);
        return true;
    }
    return false;
}

bool AutoCompletion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view.are && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
            if (keyInTextArea(key->key())) return true;
    }
    // Text typed through the system keyboard after it has been closed is refused; physical
    // keys and the custom keyboard are never held back.
    if (event->type() == QEvent::InputMethod && Input::isNative && m_view.skbIsOpenFirst && !m_view.skbIsOpen) {
        if (!static_cast<QInputMethodEvent *>(event)->commitString().isEmpty()) return true;
    }
    return QObject::eventFilter(watched, event);
}
