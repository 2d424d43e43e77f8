#include "shell/kit/DesktopServices.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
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

    bool email(const QString& path) override
    {
        const QFileInfo file(path);
        if (!file.exists())
            return false;
        return QProcess::startDetached(
            QStringLiteral("xdg-email"), {QStringLiteral("--attach"), file.absoluteFilePath()});
    }

    bool copyFile(const QString& path) override
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QFileInfo file(path);
        if (!clipboard || !file.exists())
            return false;
        const QByteArray address = QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded();
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/uri-list"), address + "\r\n");
        // What the GNOME and KDE file managers paste as a copied file.
        data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + address);
        clipboard->setMimeData(data);
        return clipboard->ownsClipboard();
    }
};

} // namespace

DesktopServices& DesktopServices::live()
{
    static LiveDesktop desktop;
    return desktop;
}

} // namespace kestrava
