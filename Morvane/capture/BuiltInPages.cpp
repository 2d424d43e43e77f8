#include "capture/BuiltInPages.h"

#include <QFile>

namespace kestrava {

const QByteArray& BuiltInPages::samplePage()
{
    static const QByteArray page = [] {
        QFile file(QStringLiteral(":/kestrava/capture/SamplePage.html"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The built-in sample page is missing from the program.");
        return file.readAll();
    }();
    return page;
}

SchemeReply BuiltInPages::answer(const QUrl&)
{
    return SchemeReply{QByteArrayLiteral("text/html"), QByteArrayLiteral("utf-8"), samplePage()};
}

} // namespace kestrava
