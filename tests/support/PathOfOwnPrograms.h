#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// While it lives, PATH names only a new folder of its own, which holds just
// the programs a test puts there: a desktop with no web browser, or one whose
// opener is a stand-in. The earlier PATH comes back after.
class PathOfOwnPrograms {
public:
    PathOfOwnPrograms() : m_saved(qgetenv("PATH")) { qputenv("PATH", m_dir.path().toUtf8()); }
    ~PathOfOwnPrograms() { qputenv("PATH", m_saved); }
    PathOfOwnPrograms(const PathOfOwnPrograms&) = delete;
    PathOfOwnPrograms& operator=(const PathOfOwnPrograms&) = delete;

    bool isValid() const { return m_dir.isValid(); }

    // A program `name` that notes its arguments (see Arguments), then runs the
    // rest of its script (/bin/sh) from `then` ("exit 3").
    bool AddProgram(const QString& name, const QString& then, const QString& interpreter = "/bin/sh")
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QString script = "#!" + interpreter + "\nprintf '%s\\n' \"$@\" > '" + argumentsFile(name) + "'\n"
                               + then + "\n";
        file.write(script.toUtf8());
        file.close();
        return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The real program `target` under its own name.
    bool AddLink(const QString& name, const QString& target) { return QFile::link(target, m_dir.filePath(name)); }

    // The arguments the program got at its last run, one to an entry; empty
    // when it never ran.
    QStringList Arguments(const QString& name) const
    {
        QFile file(argumentsFile(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

private:
    QString argumentsFile(const QString& name) const { return m_dir.filePath(name + ".arguments"); }

    QTemporaryDir m_dir;
    QByteArray m_saved;
};
