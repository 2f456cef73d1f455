#pragma once

class QObject;

namespace common {

class UiServices;

// Whether a command of a window is at work. The command sets it while it works; the window's
// pointer only shows it (the hourglass), and whatever must wait for the command asks the flag.
class BusyFlag
{
public:
    BusyFlag(UiServices& ui, QObject& window);

    bool isSet() const { return m_set; }

    // Sets or clears the flag and shows it: the busy pointer while set, the default one after.
    void set(bool busy);

private:
    UiServices& m_ui;
    QObject& m_window;
    bool m_set = false;
};

} // namespace common
