#pragma once

#include "shell/kit/DesktopServices.h"

#include <QStringList>
#include <QUrl>

#include <vector>

namespace kestrava::test {

// A desktop that notes what the windows asked of it and answers `answer`.
class RecordingDesktop final : public DesktopServices {
public:
    bool answer = true;
    std::vector<QUrl> opened;
    QStringList revealed;
    QStringList openedWith;
    QStringList emailed;
    QStringList copied;

    bool openUrl(const QUrl& url) override
    {
        opened.push_back(url);
        return answer;
    }
    bool reveal(const QString& path) override
    {
        revealed << path;
        return answer;
    }
    bool openWith(const QString& path) override
    {
        openedWith << path;
        return answer;
    }
    bool email(const QString& path) override
    {
        emailed << path;
        return answer;
    }
    bool copyFile(const QString& path) override
    {
        copied << path;
        return answer;
    }
};

} // namespace kestrava::test
