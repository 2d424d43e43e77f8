#pragma once

#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace kestrava {

// One program per desktop session. The first start owns the program's name on the session bus and answers the
// desktop's standard application interface there (Activate and Open); a later start hands its files to that one and
// ends. Calls from another user are refused. Without a session bus every start runs on its own.
class SingleInstance : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    static inline const QString serviceName = QStringLiteral("app.kestrava.Kestrava");
    static inline const QString objectPath = QStringLiteral("/app/kestrava/Kestrava");

    enum class Start {
        // This start owns the name: it runs the windows and hears later starts.
        first,
        // A running program took the files: this start ends.
        handedOver,
        // No session bus, or the name's owner does not answer: this start runs on its own.
        alone,
    };

    explicit SingleInstance(QObject* parent = nullptr);

    // Claims the name, or hands `files` (none: just come forward) to the program that owns it.
    Start claim(const QList<QUrl>& files);

public Q_SLOTS:
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);
    Q_SCRIPTABLE void Open(const QStringList& uris, const QVariantMap& platformData);

Q_SIGNALS:
    // A later start asks the program to come forward, with its files when it has some.
    void activated();
    void opened(const QList<QUrl>& files);

private:
    // Whether the call comes from this user's own processes; refuses it otherwise.
    bool callerAllowed();
};

} // namespace kestrava
