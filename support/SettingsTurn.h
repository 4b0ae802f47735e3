#pragma once

#include <string>

// A turn at the settings file for the plug-in's processes: an advisory lock (flock) on a file
// beside it, held from reading the file to putting its new version in place, so that every change
// starts from the latest file and none is lost. The threads of one process take their turns
// first. The desktop application takes no lock; it sees the file replaced whole.
// A turn is waited for a few seconds at most: a writer stuck in its turn (a process its user
// stopped, a hung network home) makes the others give up, as when the lock cannot be taken,
// rather than hang them. The lock is let go explicitly: it belongs to the open lock file, which a
// child forked during the turn shares, and closing only our descriptor would leave it to the
// child for the child's whole life.
class SettingsTurn
{
public:
    // Waits for the turn at the lock file lockPath, made when missing.
    explicit SettingsTurn(const std::string& lockPath);
    ~SettingsTurn();
    SettingsTurn(const SettingsTurn&) = delete;
    SettingsTurn& operator=(const SettingsTurn&) = delete;

    // Without the turn nothing may be written.
    bool held() const { return locked; }

private:
    bool threadTurn = false;
    int fd = -1;
    bool locked = false;
};
