#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace engine {

/// Tells at once that a child of this process has ended, for systems that refuse process file
/// descriptors (kernels before 5.3, sandboxes): a SIGCHLD handler writes a byte that the event loop
/// picks up. A SIGCHLD handler installed before this one still runs. Which child ended is for the
/// listeners to find out: each asks after its own without waiting.
class ChildEndSignal : public QObject
{
    Q_OBJECT

public:
    /// The one instance, made on first use for the application; null when the handler could not be
    /// installed.
    static ChildEndSignal* instance();

signals:
    void childEnded();

private:
    explicit ChildEndSignal(QObject* parent);

    QSocketNotifier m_wake;
};

} // namespace engine
