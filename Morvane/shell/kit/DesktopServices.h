#pragma once

#include <QString>
#include <QUrl>

namespace kestrava {

// What the windows ask of the desktop outside the application. The program uses `DesktopServices::live()`;
// tests give their own. Each call answers whether the desktop took the request.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // A web address in the default browser.
    virtual bool openUrl(const QUrl& url) = 0;
    // The file manager showing `path` selected.
    virtual bool reveal(const QString& path) = 0;
    // Lets the user pick an application to open `path` with.
    virtual bool openWith(const QString& path) = 0;
    // A new message in the mail program with `path` attached.
    virtual bool email(const QString& path) = 0;
    // Puts the file `path` on the clipboard; true when the application holds the clipboard afterwards.
    virtual bool copyFile(const QString& path) = 0;

    // The session's desktop: the browser and file manager it names, through the desktop portal where one runs.
    static DesktopServices& live();
};

} // namespace kestrava
