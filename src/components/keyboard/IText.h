#pragma once
#include <QChar>
#include <QString>

// What Input needs of a text control to apply a key of the code keyboard to it.
struct KeyEdit;

class IText
{
public:
    virtual ~IText() = default;

    virtual int selectionAnchorPosition() const = 0;
    virtual int selectionActivePosition() const = 0;
    virtual void selectRange(int anchor, int active) = 0;
    virtual void scrollToRange(int begin = 0, int end = 2147483647) = 0;
    virtual bool isMultiLine() const = 0;

    // The editable text: one code unit, and the replacement of a range (no event of its own).
    virtual QChar characterAt(int position) const = 0;
    virtual void replaceRange(int begin, int end, const QString &text) = 0;

    // The text "change" event, sent once per applied key, as for the user's own typing.
    virtual void dispatchChange() = 0;
    // The Enter key-down of a single-line control, as a hardware key would send it.
    virtual void dispatchEnter() = 0;
    // A control may apply a typed key its own way (the editor's typing rules), change event
    // included; true when it did.
    virtual bool applyTyped(const KeyEdit &edit)
    {
        Q_UNUSED(edit);
        return false;
    }
};
