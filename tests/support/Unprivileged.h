#pragma once
#include <sys/fsuid.h>
#include <unistd.h>

// While it lives, this thread's file accesses are checked as those of an ordinary user, so that
// a folder's permissions bind also when the tests run as root (the checks of other threads and
// everything else about the process stay as they were).
class Unprivileged
{
public:
    Unprivileged()
    {
        if (::geteuid() != 0) return;
        ::setfsgid(nobody);
        ::setfsuid(nobody);
    }
    ~Unprivileged()
    {
        if (::geteuid() != 0) return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;

private:
    static constexpr unsigned nobody = 65534; // the user and the group of that name
};
