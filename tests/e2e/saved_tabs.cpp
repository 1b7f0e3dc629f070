// saved_tabs STATE-FILE: prints the document address of each saved tab, one line per tab, so
// that the end-to-end scripts can check what the program keeps.
#include "app/SourceClass.h"
#include "platform/state/ViewStateStore.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    ViewStateStore store(QString::fromLocal8Bit(argv[1]));
    if (!store.load()) return 1;
    const QVariantList tabs = store.property("navigatorState").toMap().value("tabs").toList();
    for (const QVariant &stack : tabs) std::printf("%s\n", qPrintable(SourceClass(stack.toMap()).viewData().value("uri").toString()));
    return 0;
}
