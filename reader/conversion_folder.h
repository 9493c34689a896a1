#pragma once

#include <QString>

// The private temporary folder of one document conversion: the converters' home, profile and
// output. It is made in the temporary folder under a name that says whose it is
// (velarion-<user id>-conversion-XXXXXX, mode 0700), and it is locked for as long as it is in
// use, so that a later start can tell a folder that a program left when it died in the middle of
// a conversion (killed, or crashed) from one that another running program of the user still
// uses, and remove the first kind. The lock is the kernel's own (flock), so it goes with the
// program that held it, however that program ends.
// It does not run converters, and it never touches a folder that is not the user's own.
class ConversionFolder {
public:
    // Makes and locks a new folder in `temporaryFolder`; isValid() says whether it could.
    explicit ConversionFolder(const QString &temporaryFolder);
    // Removes the folder with all it holds, then lets the lock go.
    ~ConversionFolder();
    ConversionFolder(const ConversionFolder &) = delete;
    ConversionFolder &operator=(const ConversionFolder &) = delete;

    bool isValid() const { return m_lock >= 0; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;
    // Why the folder could not be made, in the system's words.
    QString errorString() const { return m_error; }

    // Removes the conversion folders of this user in `temporaryFolder` that no running program
    // holds; gives how many it removed.
    static int removeLeftovers(const QString &temporaryFolder);

private:
    QString m_path;
    int m_lock = -1;
    QString m_error;
};
