#pragma once
// Files this process writes may grow to a given size at most while one of these lives: a
// write past it fails as on a full disk, with no mount needed.

#include <csignal>
#include <sys/resource.h>

namespace orlix::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &_old);
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a refused write fails instead of ending the program
        rlimit limit = _old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _old {};
    void (*_oldHandler)(int) = nullptr;
};

} // namespace orlix::testing
