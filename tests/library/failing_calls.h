#pragma once

/// While it lives, file-system calls of the whole process fail as told. They are counted from 0.
class FailingCalls {
public:
    enum class Fault {
        Glitch,    ///< The chosen call fails, and no other.
        DiskFull,  ///< Of the calls that need room, the chosen one and all later ones fail.
        DiskGone,  ///< The chosen call and all later ones fail.
    };

    FailingCalls(Fault fault, int chosen);
    ~FailingCalls();
    FailingCalls(const FailingCalls&) = delete;
    FailingCalls& operator=(const FailingCalls&) = delete;

    /// The name of the first call that the latest of these made fail; null if it never came to it.
    static const char* FirstFailed();
};
