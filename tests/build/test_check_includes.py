#!/usr/bin/env python3
"""The include check on small trees: each case must be caught, or let through, as its name says.

Usage: test_check_includes.py QTCORE_INCLUDE_DIR
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

QTCORE_DIR = None

# (case, files of the tree with their text, kordane_core's files, expected number of problems)
CASES = [
    ("a layer includes one below it",
     {"views/Editor.cpp": '#include "platform/View.h"\n', "platform/View.h": ""}, [], 0),
    ("a layer includes its own folder by a relative path",
     {"views/search/Find.cpp": '#include "Find.h"\n#include "../Frame.h"\n',
      "views/search/Find.h": "", "views/Frame.h": ""}, [], 0),
    ("platform includes the views above it",
     {"platform/View.cpp": '#include "views/Editor.h"\n', "views/Editor.h": ""}, [], 1),
    ("components include a view through a relative path",
     {"components/Row.cpp": '#include "../views/Editor.h"\n', "views/Editor.h": ""}, [], 1),
    ("a view reaches a native half instead of its bridge",
     {"views/Editor.cpp": '#include "native/saf/SafHalf.h"\n', "native/saf/SafHalf.h": ""}, [], 1),
    ("the program wires the native halves",
     {"app/main.cpp": '#include "native/saf/SafHalf.h"\n', "native/saf/SafHalf.h": ""}, [], 0),
    ("a commented-out include and a system header are not ours",
     {"platform/A.cpp": '// #include "views/Editor.h"\n#include <vector>\n#include <zstd.h>\n',
      "views/Editor.h": ""}, [], 0),
    ("core includes QtCore by class and by module",
     {"platform/Plain.cpp": "#include <QString>\n#include <QtCore/QObject>\n#include <qglobal.h>\n"},
     ["platform/Plain.cpp"], 0),
    ("core includes a widget by class",
     {"platform/Plain.cpp": "#include <QWidget>\n"}, ["platform/Plain.cpp"], 1),
    ("core includes Gui by module path",
     {"views/Plain.h": "#include <QtGui/QColor>\n"}, ["views/Plain.h"], 1),
    ("core includes a header of a widget library",
     {"views/Plain.cpp": '#include "views/Dialogs.h"\n', "views/Dialogs.h": "#include <QWidget>\n"},
     ["views/Plain.cpp"], 1),
    ("core includes another core header and the generated settings",
     {"views/Plain.cpp": '#include "platform/Store.h"\n#include "BuildSettings.h"\n',
      "platform/Store.h": "", "BuildSettings.h.in": ""},
     ["views/Plain.cpp", "platform/Store.h"], 0),
    ("a widget library includes Widgets",
     {"views/Dialogs.cpp": "#include <QWidget>\n#include <QtWidgets/QLabel>\n"}, [], 0),
]


class IncludeCheck(unittest.TestCase):
    def test_cases(self):
        for case, files, core, expected in CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as src:
                for path, text in files.items():
                    os.makedirs(os.path.join(src, os.path.dirname(path)), exist_ok=True)
                    with open(os.path.join(src, path), "w", encoding="utf-8") as f:
                        f.write(text)
                listing = os.path.join(src, "core.txt")
                with open(listing, "w", encoding="utf-8") as f:
                    f.write(";".join(os.path.join(src, path) for path in core))
                core_sources = check_includes.read_core_sources(listing, src)
                problems = check_includes.problems_in(src, core_sources, QTCORE_DIR)
                self.assertEqual(len(problems), expected, problems)


if __name__ == "__main__":
    QTCORE_DIR = sys.argv.pop(1)
    unittest.main()
