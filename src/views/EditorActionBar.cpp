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
      btRech(iconButton(IconFont::Search, strings.accSearch, owner)),
      btPrev(iconButton(IconFont::Undo, strings.accUndo, owner)),
      btNext(iconButton(IconFont::Redo, strings.accRedo, owner)), txtRech(new TextInput(owner)),
      btOpts(iconButton(IconFont::Tune, QCoreApplication::translate("SearchOptions", "Search options"), owner)),
      btRech2(iconButton(IconFont::Search, strings.accSearchField, owner)),
      btRepl(iconButton(IconFont::FindReplace, strings.accReplaceField, owner)),
      btReplSucc(iconButton(IconFont::SkipNext, strings.accReplaceNext, owner)),
      btReplTou(iconButton(IconFont::DoneAll, strings.accReplaceAll, owner)),
      menuButton(iconButton(IconFont::Menu, strings.accMenu, owner))
{
    icon->setPixmap(IconFont::icon(IconFont::Code, QColor(0xFFA400), dp(30)).pixmap(dp(30), dp(30)));
    icon->setAccessibleName(strings.langTitre);
    icon->hide();
    title->setObjectName("title");
    title->setAccessibleName(strings.langTitre);
    title->hide();
    txtRech->setObjectName("txtRech");
    txtRech->setAccessibleName(strings.accSearch);
    txtRech->setFixedHeight(dp(36));
    txtRech->hide();
    btPrev->setEnabled(false);
    btNext->setEnabled(false);
    // A press on undo or redo takes the focus from the text area first, which records the
    // typing since the last entry before the step is walked.
    btPrev->setFocusPolicy(Qt::ClickFocus);
    btNext->setFocusPolicy(Qt::ClickFocus);
    // The search-term button takes the focus, so that it can tell whether the text area held it
    // with a selection that should become the term.
    btRech2->setFocusPolicy(Qt::ClickFocus);
    owner->installEventFilter(this);
}

QList<QWidget *> EditorActionBar::titleContent(const QString &state) const
{
    if (state == QLatin1String("replState")) return {icon};
    return {icon, title};
}

QList<QWidget *> EditorActionBar::actionContent(const QString &state) const
{
    if (state == QLatin1String("explorState")) return {txtRech, btOpts, btRech, menuButton};
    if (state == QLatin1String("replState")) return {btRech2, btRepl, btReplSucc, btReplTou, menuButton};
    return {btRech, btPrev, btNext, menuButton};
}

void EditorActionBar::setTitleLines(bool oneLine, const QString &name)
{
    // On two lines the name breaks in the middle, as a narrow bar has room for half a word.
    const int middle = int(name.size()) / 2;
    title->setText(oneLine ? name : name.left(middle) + "\n" + name.mid(middle));
    // Through the label's own style sheet: a font set on it is lost to the application's style
    // sheet when the label moves into another tab's action bar.
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: %1px;").arg(oneLine ? dp(20) : dp(15)));
    // The style sheet's font is the label's only once it is polished in the bar: measured here.
    QFont font = title->font();
    font.setBold(true);
    font.setPixelSize(oneLine ? dp(20) : dp(15));
    m_titleWidth = 0;
    for (const QString &line : title->text().split('\n'))
        m_titleWidth = std::max(m_titleWidth, QFontMetrics(font).horizontalAdvance(line));
    fitSearchField();
}

void EditorActionBar::setSearchFieldWidth(int width)
{
    m_searchFieldWidth = width;
    fitSearchField();
}

bool EditorActionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize) fitSearchField();
    return QObject::eventFilter(watched, event);
}

void EditorActionBar::fitSearchField()
{
    // The field gives up what the bar lacks for the controls beside it, down to half its width.
    const int width = m_searchFieldWidth;
    const auto *owner = static_cast<const QWidget *>(parent());
    int others = dp(8) + dp(4); // the bar's margins
    for (QWidget *widget : titleContent("explorState") + actionContent("explorState")) {
        if (widget == txtRech) continue;
        const int hint = widget == title ? m_titleWidth : widget->sizeHint().width();
        others += std::clamp(hint, widget->minimumWidth(), widget->maximumWidth()) + dp(4);
    }
    const int room = owner->width() > 0 ? owner->width() - others : dp(width);
    txtRech->setFixedWidth(std::clamp(room, dp(width) / 2, dp(width)));
}
