/*
 * Shows a KeyboardLayout as rows of buttons along the bottom of the host window and emits a code
 * for each key that types. Opening or a resize goes through dock(), which sizes the panel and then
 * calls rebuild() to replace the buttons; placeKeys() sets their places. Clicks go through the
 * layout, and the buttons are rebuilt when shift or page changes. Backspace bypasses the layout:
 * it is sent on the press and repeated by a timer. m_rows and m_buttons must stay in the same
 * order.
 */
#include "KeyboardPanel.h"

#include "platform/Device.h"
#include "platform/IconFont.h"
#include "platform/SoftKeyboard.h"

#include <QChildEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
const QColor panelColour(0x1E, 0x1E, 0x1E);
const QColor keyColour(0x3C, 0x3C, 0x3C);
const QColor codeKeyColour(0x2E, 0x38, 0x44);
const QColor specialKeyColour(0x2A, 0x2A, 0x2A);
const QColor pressedColour(0x75, 0x75, 0x75);
const QColor accentColour(0xFF, 0xA4, 0x00);
}

// The button keeps a copy of its key and the shift state, so a later change in the layout shows
// only after a rebuild.
KeyButton::KeyButton(const KeyboardKey &key, KeyboardLayout::ShiftState shift, bool codeRow, QWidget *parent)
    : QAbstractButton(parent), m_key(key), m_shift(shift), m_codeRow(codeRow)
{
    setFocusPolicy(Qt::NoFocus);
    setText(key.label);
}

// The painted part of the cell: half a gap is left free on each side, so two touching cells show
// one whole gap between them.
QRect KeyButton::face() const
{
    const int half = KeyboardPanel::gap(Device::current().dpi) / 2;
    return rect().adjusted(half, half, -half, -half);
}

void KeyButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box = face();
    const bool isSpecial = m_key.action != KeyboardKey::Character && m_key.action != KeyboardKey::Space;
    // The first match wins: a pressed key takes the pressed colour in whatever row it stands, and
    // a code row's colour goes before the others.
    QColor fill = isDown() ? pressedColour : m_codeRow ? codeKeyColour : isSpecial ? specialKeyColour : keyColour;
    QPainterPath shape;
    const qreal radius = box.height() / 8.0;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, fill);

    const int glyph = int(box.height() * 0.5);
    const auto drawIcon = [&](IconFont::Glyph icon, const QColor &colour) {
        IconFont::icon(icon, colour, glyph).paint(&painter, QRect(box.center() - QPoint(glyph / 2, glyph / 2), QSize(glyph, glyph)));
    };
    switch (m_key.action) {
    case KeyboardKey::Backspace:
        drawIcon(IconFont::Backspace, Qt::white);
        return;
    case KeyboardKey::Enter:
        drawIcon(IconFont::KeyboardReturn, Qt::white);
        return;
    case KeyboardKey::Tab:
        drawIcon(IconFont::KeyboardTab, Qt::white);
        return;
    case KeyboardKey::Shift:
        if (m_shift == KeyboardLayout::Locked) drawIcon(IconFont::CapsLock, accentColour);
        else drawIcon(IconFont::ArrowUpward, m_shift == KeyboardLayout::Once ? accentColour : Qt::white);
        return;
    case KeyboardKey::Space:
    case KeyboardKey::Switch:
    case KeyboardKey::Character:
        break;
    }
    QFont font = painter.font();
    const bool small = m_key.action != KeyboardKey::Character;
    // Word labels on Space and Switch are smaller than characters: a face 40 high gives 12 pixels
    // against 16, never below 8.
    font.setPixelSize(std::max(8, int(box.height() * (small ? 0.3 : 0.42))));
    font.setBold(m_key.action == KeyboardKey::Switch);
    painter.setFont(font);
    painter.setPen(m_key.action == KeyboardKey::Space ? QColor(0x9E, 0x9E, 0x9E) : QColor(Qt::white));
    painter.drawText(box, Qt::AlignCenter, m_key.label);
}

KeyboardPanel::KeyboardPanel(QWidget *host) : QWidget(host)
{
    setObjectName(QStringLiteral("codeKeyboard"));
    setAccessibleName(tr("Keyboard"));
    setFocusPolicy(Qt::NoFocus);
    // Presses on the keyboard are no presses outside an open dialog.
    setProperty(SystemKeyboard::inputPanelProperty, true);
    // The timer starts with the longer or shorter first delay set in onPressed(); from its first
    // timeout on it runs at the repeat interval.
    connect(m_repeat, &QTimer::timeout, this, [this] {
        emit key(8);
        m_repeat->setInterval(repeatIntervalMs);
    });
    host->installEventFilter(this);
    hide();
}

// Seven millimetres in pixels, rounded up: 96 dpi gives 26.5, so 27.
int KeyboardPanel::faceHeight(int dpi) { return int(std::ceil(std::max(dpi, 1) * 7.0 / 25.4)); }
// About one millimetre, made even by clearing the lowest bit so that halving it loses nothing: 96
// dpi gives 4, and 127 dpi gives 5, lowered to 4. It is at least 2.
int KeyboardPanel::gap(int dpi) { return std::max(2, int(std::lround(std::max(dpi, 1) / 25.4)) & ~1); }

void KeyboardPanel::open(const QString &lang)
{
    // Language and page are set before dock(), which builds the keys from them. The shift state is
    // left as it was.
    m_layout.setLanguage(lang);
    m_layout.reset();
    dock();
    show();
    raise();
}

void KeyboardPanel::dock()
{
    QWidget *host = parentWidget();
    // The orientation decides the number of rows, and so the height; it must be set before rows()
    // is asked.
    m_layout.setSideways(host->width() > host->height());
    m_rows = m_layout.rows();
    const int dpi = Device::current().dpi;
    // One extra gap is shared between the top and bottom edges. Upright at 96 dpi, six rows make 6
    // * (27 + 4) + 4 = 190.
    const int height = int(m_rows.size()) * (faceHeight(dpi) + gap(dpi)) + gap(dpi);
    // The geometry comes before rebuild(), because placeKeys() divides up the panel's new width.
    setGeometry(0, host->height() - height, host->width(), height);
    rebuild();
}

void KeyboardPanel::rebuild()
{
    // A held Backspace may be replaced before it sends released, which would leave the timer
    // running.
    m_repeat->stop();
    // The key being clicked may be among the old ones: they go once its signal is over.
    for (KeyButton *button : std::as_const(m_buttons)) {
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    m_rows = m_layout.rows();
    for (size_t r = 0; r < m_rows.size(); ++r) {
        for (const KeyboardKey &key : m_rows[r]) {
            auto *button = new KeyButton(key, m_layout.shift(), int(r) < m_layout.codeRowCount(), this);
            button->setAccessibleName(accessibleNameOf(key));
            connect(button, &QAbstractButton::pressed, this, [this, button] { onPressed(button); });
            connect(button, &QAbstractButton::released, m_repeat, &QTimer::stop);
            connect(button, &QAbstractButton::clicked, this, [this, button] { onClicked(button); });
            m_buttons << button;
        }
    }
    // Placed first and shown after, so that no key appears at a default position. Children added
    // to a visible parent stay hidden until shown.
    placeKeys();
    for (KeyButton *button : std::as_const(m_buttons)) button->show();
}

void KeyboardPanel::placeKeys()
{
    const int dpi = Device::current().dpi;
    // Cells touch one another; the gaps come from KeyButton::face().
    const int pitch = faceHeight(dpi) + gap(dpi);
    const int inner = width() - gap(dpi);
    const auto weightOf = [](const KeyboardRow &row) {
        double weight = 0;
        for (const KeyboardKey &key : row) weight += key.width;
        return weight;
    };
    int index = 0;
    int y = gap(dpi) / 2;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const KeyboardRow &row = m_rows[r];
        const double weight = weightOf(row);
        // Rows of a kind share one key width, so shorter rows stand centred as on a phone.
        const double columns = int(r) < m_layout.codeRowCount() ? weightOf(m_rows.front()) : 10.0;
        // With 400 pixels inside and a gap of 4, the nine keys of "asdfghjkl" are measured against
        // 10 columns: each is 40 wide and the row starts at 2 + 20 = 22. A row heavier than its
        // columns shrinks its keys to fit.
        const double unit = inner / std::max(weight, columns);
        double x = gap(dpi) / 2.0 + (inner - unit * weight) / 2;
        for (const KeyboardKey &key : row) {
            // Each width is the distance between two rounded edges, so neighbours meet exactly and
            // rounding errors do not add up along the row.
            const int left = int(std::lround(x));
            x += unit * key.width;
            // Relies on rebuild() having made the buttons in this same order, row by row.
            m_buttons[index++]->setGeometry(left, y, int(std::lround(x)) - left, pitch);
        }
        y += pitch;
    }
}

QString KeyboardPanel::accessibleNameOf(const KeyboardKey &key) const
{
    switch (key.action) {
    case KeyboardKey::Character:
        return key.text;
    case KeyboardKey::Space:
        return tr("Space");
    case KeyboardKey::Backspace:
        return tr("Backspace");
    case KeyboardKey::Enter:
        return tr("Enter");
    case KeyboardKey::Tab:
        return tr("Tab");
    case KeyboardKey::Shift:
        return tr("Shift");
    case KeyboardKey::Switch:
        return key.label;
    }
    return key.label;
}

// Backspace deletes once at the press, then repeats after a delay until the button's released
// signal stops the timer.
void KeyboardPanel::onPressed(KeyButton *button)
{
    if (button->key().action != KeyboardKey::Backspace) return;
    emit key(8);
    m_repeat->start(repeatDelayMs);
}

void KeyboardPanel::onClicked(KeyButton *button)
{
    if (button->key().action == KeyboardKey::Backspace) return; // sent on the press
    // Taken before press(), which may change both.
    const bool wasShifted = m_layout.isShifted();
    const KeyboardLayout::Page page = m_layout.page();
    const auto code = m_layout.press(button->key());
    if (code) emit key(*code);
    // Shift is tested by itself because going from Once to Locked leaves isShifted() true while
    // the icon must change. A plain letter changes nothing and keeps the buttons.
    if (button->key().action == KeyboardKey::Shift || wasShifted != m_layout.isShifted() || page != m_layout.page())
        rebuild();
}

bool KeyboardPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        // A hidden panel ignores resizes, since open() docks it again anyway.
        if (event->type() == QEvent::Resize && isVisible()) {
            dock();
        } else if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent *>(event)->child() != this
                   && isVisible()) {
            raise(); // children added later would otherwise cover the keyboard
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KeyboardPanel::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), panelColour);
}
