/*
 * Turns a key code into a planned edit and carries it out on the control, ending with one change
 * event.
 */
#include "Input.h"

#include "components/keyboard/IText.h"
#include "components/keyboard/KeyEdit.h"

void Input::change(IText &control, const QString &code)
{
    const KeyEdit edit = KeyEdit::plan(code, control.selectionAnchorPosition(), control.selectionActivePosition(),
                                       control.isMultiLine(), [&control](int at) { return control.characterAt(at); });
    if (edit.kind == KeyEdit::Drop) return;
    if (edit.kind == KeyEdit::Enter) {
        control.dispatchEnter();
        return;
    }
    // A control that applies the edit itself has also sent the change event, so nothing may follow
    // here.
    if (control.applyTyped(edit)) return;
    control.replaceRange(edit.begin, edit.end, edit.text);
    control.selectRange(edit.caret, edit.caret);
    control.scrollToRange(edit.caret, edit.caret);
    control.dispatchChange();
}
