#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kestrava::test {

// A folder for one test's files, removed with everything in it when the test ends.
class TempDir {
public:
    TempDir();

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    std::string fileStd(const QString& name) const { return file(name).toStdString(); }

    // Writes `bytes` to `name` inside the folder and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

} // namespace kestrava::test
