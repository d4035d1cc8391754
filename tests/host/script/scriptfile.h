#pragma once

#include <QDir>
#include <QFile>
#include <QUuid>

/// Saves the text as a new script in the test's temporary folder.
inline QString scriptFile(const QString& text)
{
    QFile file(QDir::temp().filePath(QUuid::createUuid().toString() + ".avs"));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        qFatal("Cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}
