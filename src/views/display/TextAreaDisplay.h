#pragma once
#include <QObject>

class SettingsStore;
class TextArea;

// How the text area shows its text, as the settings store holds it: the line numbers
// ("lineNumbers", off by default) and the zoom ("zoom", the standard size by default). A zoom by
// the user is stored and flushed at once (a pinch when it ends), so that the other tabs take it up
// when they are shown.
class TextAreaDisplay : public QObject
{
    Q_OBJECT
public:
    TextAreaDisplay(TextArea &area, SettingsStore &store, QObject *parent);

    // Takes up the stored settings: when the view's creation completes, each time it is shown and
    // when the editing options change.
    void apply();
    // The line numbers' colours for the background scheme ("coloBGC").
    void applyScheme(quint32 background);

private:
    TextArea &m_area;
    SettingsStore &m_store;
};
