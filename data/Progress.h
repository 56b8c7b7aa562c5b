#pragma once

// Long work reports how far it has come through here, so that the window can
// show it and the user can stop work that is safe to stop.
class Progress {
public:
    virtual ~Progress() = default;
    // done of the total the progress was made for; false once the user has
    // asked the work to stop.
    virtual bool advance(int done) = 0;
};

// Progress for work nobody watches: it never asks to stop.
class SilentProgress : public Progress {
public:
    bool advance(int) override { return true; }
};
