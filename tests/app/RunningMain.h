#pragma once
#include "app/Main.h"
#include "views/Main_mobile.h"

#include <QCoreApplication>
#include <memory>

// The application object as the program runs it, for the tests of whole scenarios.
struct RunningMain
{
    std::unique_ptr<Main> main;

    // Lets the deferred calls of what was just done run.
    static void settle()
    {
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    }
    void start(const MainPaths &paths)
    {
        main = std::make_unique<Main>(paths);
        main->resize(480, 854);
        main->show();
        main->start();
        settle();
    }
    Main_mobile *editor() const { return qobject_cast<Main_mobile *>(main->activeEditor()); }
    MyViewNavigator *tab(int index) const { return qobject_cast<MyViewNavigator *>(main->tabHost().navigator(index)); }
};
