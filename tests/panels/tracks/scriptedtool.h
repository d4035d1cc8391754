#pragma once

#include "foundation/kxpref.h"

#include <QDir>
#include <QTemporaryDir>

/// Stands in for kxminfo while it lives. It runs the file that it is asked about as a shell script, so
/// each file of a batch says how the tool behaves for it.
class ScriptedTool
{
public:
    /// Prints the description of a file with sound.
    static constexpr char kSound[] =
        R"(printf '<?xml version="1.0"?>\n<media><stream type="audio" codec_name="%s"/>\n</media>\n' )"
        R"sh("$(basename "$2")" >&2)sh";
    static constexpr char kHang[] = "exec sleep 600";

    /// The place is relative to the folder of the test's program.
    explicit ScriptedTool(const QString& place = "kxminfo")
        : m_tool(KxPref::appDir() + '/' + place)
    {
        QDir().mkpath(QFileInfo(m_tool).path());
        remove();
        write(m_tool, "#!/bin/sh\n: > \"$2.started\"\n. \"$2\"");
    }
    ~ScriptedTool() { remove(); }

    void remove() const { QFile::remove(m_tool); }
    void useRealTool() const
    {
        remove();
        QFile::link(KXMINFO_PATH, m_tool);
    }

    QString path(const QString& name) const { return m_folder.filePath(name); }
    QString file(const QString& name, const QString& script = kSound) const
    {
        write(path(name), script);
        return path(name);
    }
    /// A file with sound whose description does not come before release().
    QString slowFile(const QString& name) const
    {
        return file(name, QString("until [ -e \"$2.released\" ]; do sleep 0.01; done\n") + kSound);
    }
    void release(const QString& name) const { file(name + ".released"); }
    bool hasStartedOn(const QString& name) const { return QFile::exists(path(name + ".started")); }

private:
    static void write(const QString& path, const QString& text)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("Cannot write %s", qPrintable(path));
        file.write(text.toUtf8() + '\n');
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }

    const QString m_tool;
    const QTemporaryDir m_folder;
};
