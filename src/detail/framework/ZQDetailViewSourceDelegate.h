#pragma once

#include "kit/core/WeakRef.h"

// What a detail source tells its page besides the list messages: an answer carried "other"
// (the page extras), now in the source's otherDataArray(). Main thread.
class ZQDetailViewSourceDelegate : public kit::Referable {
public:
    ~ZQDetailViewSourceDelegate() override = default;
    virtual void otherDataDidResoulved() {}
};
