#pragma once
// A fresh temporary folder for one test or suite, removed afterwards.
#include <QTemporaryDir>
#include <QString>

class TTempFolder {
public:
    TTempFolder() { m_dir.setAutoRemove(true); }
    QString Path() const { return m_dir.path(); }
    QString File(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
