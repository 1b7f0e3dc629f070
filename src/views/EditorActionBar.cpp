#include "EditorActionBar.h"

#include "platform/IconFont.h"
#include "platform/Metrics.h"

#include <QCoreApplication>

QToolButton *iconButton(IconFont::Glyph glyph, const QString &name, QWidget *owner)
{
    auto *button = new QToolButton(owner);
    button->setIcon(IconFont::icon(glyph, Qt::white, dp(24)));
    button->setIconSize(QSize(dp(24), dp(24)));
    button->setFixedSize(dp(44), dp(44));
    button->setAutoRaise(true);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}

EditorActionBar::EditorActionBar(QWidget *owner, const EditorStrings &strings)
    : QObject(owner), icon(new QLabel(owner)), title(new QLabel(owner)),
      searchButton(iconButton(IconFont::Search, strings.accSearch, owner)),
      undoButton(iconButton(IconFont::Undo, strings.accUndo, owner)),
      redoButton(iconButton(IconFont::Redo, strings.accRedo, owner)), searchField(new TextInput(owner)),
      optionsButton(iconButton(IconFont::Tune, QCoreApplication::translate("SearchOptions", "Search options"), owner)),
      termButton(iconButton(IconFont::Search, strings.accSearchField, owner)),
      replacementButton(iconButton(IconFont::FindReplace, strings.accReplaceField, owner)),
      replaceOneButton(iconButton(IconFont::SkipNext, strings.accReplaceNext, owner)),
      replaceAllButton(iconButton(IconFont::DoneAll, strings.accReplaceAll, owner)),
      menuButton(iconButton(IconFont::Menu, strings.accMenu, owner))
{
    icon->setPixmap(IconFont::icon(IconFont::Code, QColor(0xFFA400), dp(30)).pixmap(dp(30), dp(30)));
    icon->setAccessibleName(strings.title);
    icon->hide();
    title->setObjectName("title");
    title->setAccessibleName(strings.title);
    title->hide();
    searchField->setObjectName("txtRech");
    searchField->setAccessibleName(strings.accSearch);
    searchField->setFixedHeight(dp(36));
    searchField->hide();
    undoButton->setEnabled(false);
    redoButton->setEnabled(false);
    // A press on undo or redo takes the focus from the text area first, which records the
    // typing since the last entry before the step is walked.
    undoButton->setFocusPolicy(Qt::ClickFocus);
    redoButton->setFocusPolicy(Qt::ClickFocus);
    // The search-term button takes the focus, so that it can tell whether the text area held it
    // with a selection that should become the term.
    termButton->setFocusPolicy(Qt::ClickFocus);
    owner->installEventFilter(this);
    searchField->installEventFilter(this);
}

void EditorActionBar::setState(const QString &state)
{
    m_state = state;
    emit stateChanged();
}

QList<QWidget *> EditorActionBar::titleContent(const QString &state) const
{
    if (state == QLatin1String("replState")) return {icon};
    return {icon, title};
}

QList<QWidget *> EditorActionBar::actionContent(const QString &state) const
{
    if (state == QLatin1String("explorState")) return {searchField, optionsButton, searchButton, menuButton};
    if (state == QLatin1String("replState")) return {termButton, replacementButton, replaceOneButton, replaceAllButton, menuButton};
    return {searchButton, undoButton, redoButton, menuButton};
}

void EditorActionBar::setTitleLines(bool oneLine, const QString &name)
{
    // The name is never broken: a narrow bar sets it smaller instead.
    m_titleName = name;
    m_titleSize = oneLine ? dp(20) : dp(15);
    fitTitle();
    fitSearchField();
}

int EditorActionBar::widthBeside(const QString &state, const QList<QWidget *> &besides) const
{
    int width = dp(8) + dp(4); // the bar's margins
    for (QWidget *widget : titleContent(state) + actionContent(state)) {
        if (besides.contains(widget)) continue;
        width += std::clamp(widget->sizeHint().width(), widget->minimumWidth(), widget->maximumWidth()) + dp(4);
    }
    return width;
}

bool EditorActionBar::searchGivesUpTitle() const
{
    // Even with an empty title the field would not have half its width: a high density on a
    // small screen. The search state then gives the icon's and the title's place to the field.
    const auto *owner = static_cast<const QWidget *>(parent());
    return owner->width() > 0
           && owner->width() - widthBeside("explorState", {title, searchField}) - dp(4) < dp(m_searchFieldWidth) / 2;
}

void EditorActionBar::fitTitle()
{
    // What the bar leaves for the title beside the search state's controls, the field at half
    // its width, so that the title fits in every state; or beside the first state's controls
    // where the search state shows no title.
    const auto *owner = static_cast<const QWidget *>(parent());
    const int others = searchGivesUpTitle() ? widthBeside("initialState", {title})
                                            : widthBeside("explorState", {title, searchField}) + dp(m_searchFieldWidth) / 2 + dp(4);
    const int room = owner->width() > 0 ? owner->width() - others : QWIDGETSIZE_MAX;
    QFont font = title->font();
    font.setBold(true);
    // Smaller down to a size still read at arm's length; below it the name is cut short with
    // an ellipsis rather than clipped.
    const int smallest = std::min(m_titleSize, std::max(9, dp(10)));
    int size = m_titleSize;
    for (; size > smallest; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(m_titleName) <= room) break;
    }
    font.setPixelSize(size);
    const QFontMetrics metrics(font);
    const QString shown = metrics.horizontalAdvance(m_titleName) <= room
                              ? m_titleName
                              : metrics.elidedText(m_titleName, Qt::ElideRight, std::max(0, room));
    title->setText(shown);
    // Through the label's own style sheet: a font set on it is lost to the application's style
    // sheet when the label moves into another tab's action bar.
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: %1px;").arg(size));
    m_titleWidth = metrics.horizontalAdvance(shown);
    // The label asks for the width of its text in the font it will have, whatever font it has
    // before the style sheet is applied.
    title->setMinimumWidth(m_titleWidth);
}

void EditorActionBar::setSearchFieldWidth(int width)
{
    m_searchFieldWidth = width;
    if (!m_titleName.isEmpty()) fitTitle();
    fitSearchField();
}

bool EditorActionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        fitTitle();
        fitSearchField();
    }
    // The search state shown: its icon and title show or give their place to the field.
    if (watched == searchField && event->type() == QEvent::Show) fitSearchField();
    return QObject::eventFilter(watched, event);
}

void EditorActionBar::fitSearchField()
{
    // The field gives up what the bar lacks for the controls beside it, down to half its width,
    // or down to what is left beside the buttons where the search state shows no title: never
    // more than the bar has, so that the buttons are never drawn over the field and its count.
    const auto *owner = static_cast<const QWidget *>(parent());
    const bool withoutTitle = searchGivesUpTitle();
    if (searchField->isVisible()) {
        icon->setVisible(!withoutTitle);
        title->setVisible(!withoutTitle);
    }
    const int others = withoutTitle ? widthBeside("explorState", {icon, title, searchField})
                                    : widthBeside("explorState", {title, searchField}) + m_titleWidth + dp(4);
    const int room = owner->width() > 0 ? owner->width() - others : dp(m_searchFieldWidth);
    searchField->setFixedWidth(std::clamp(room, 0, dp(m_searchFieldWidth)));
}
