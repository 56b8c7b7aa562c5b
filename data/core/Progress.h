#pragma once

#include "Error.h"

// Long work reports how far it has come through here, so that the window can
// show it and the user can stop work that is safe to stop.
class Progress {
public:
    virtual ~Progress() = default;
    // done of total items; false once the user has asked the work to stop.
    virtual bool advance(int done, int total) = 0;
};

// Progress for work nobody watches: it never asks to stop.
class SilentProgress : public Progress {
public:
    bool advance(int, int) override { return true; }
};

// Thrown by work the user stopped, once it has undone what it began; the
// message says what was left as it was.
class WorkStopped : public MavoError {
public:
    using MavoError::MavoError;
};
