#pragma once

// Told by ZQLoginManager when its account-server sign-in request starts (the login screen
// shows its progress overlay then). Main thread.
class ZQLoginManagerDelegate {
public:
    virtual ~ZQLoginManagerDelegate() = default;
    virtual void startLogin() = 0;
};
