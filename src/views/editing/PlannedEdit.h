#pragma once
#include <QString>

// An edit worked out by a typing rule: [begin, end) of the text becomes text, then the
// selection goes from anchor to caret. Positions of the anchor and caret are in the new text.
struct PlannedEdit
{
    int begin = 0;
    int end = 0;
    QString text;
    int anchor = 0;
    int caret = 0;
    friend bool operator==(const PlannedEdit &, const PlannedEdit &) = default;
};
