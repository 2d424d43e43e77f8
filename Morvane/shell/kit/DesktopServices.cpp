#include "shell/kit/DesktopServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

#include <fcntl.h>
#include <unistd.h>

namespace kestrava {

namespace {

// A call on the session bus that answered without an error.
bool called(const QDBusMessage& call)
{
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

class LiveDesktop final : public DesktopServices {
public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    bool reveal(const QString& path) override
    {
        const QFileInfo file(path);
        if (!file.exists())
            return false;
        QDBusMessage show = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("ShowItems"));
        show << QStringList{QUrl::fromLocalFile(file.absoluteFilePath()).toString()} << QString();
        // Without a file manager service the folder opens, the file unselected.
        return called(show) || QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath()));
    }

    bool openWith(const QString& path) override
    {
        const QFileInfo file(path);
        if (!file.exists())
            return false;
        // The portal asks which application to use; without one the file opens in its default application.
        const int descriptor = ::open(QFile::encodeName(file.absoluteFilePath()).constData(), O_RDONLY | O_CLOEXEC);
        if (descriptor >= 0) {
            QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("org.freedesktop.portal.OpenURI"),
                QStringLiteral("OpenFile"));
            ask << QString() << QVariant::fromValue(QDBusUnixFileDescriptor(descriptor))
                << QVariantMap{{QStringLiteral("ask"), true}};
            ::close(descriptor);
            if (called(ask))
                return true;
        }
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
    }
};

} // namespace

DesktopServices& DesktopServices::live()
{
    static LiveDesktop desktop;
    return desktop;
}

} // namespace kestrava
