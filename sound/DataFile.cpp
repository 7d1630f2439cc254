// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/DataFile.h"

#include <QCoreApplication>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zel::snd {

namespace {

// Reads a whole file into memory under a size limit and turns whatever stops it into one
// TFileProblem, which FileProblemText words for the player. ReadDataFile checks the path, opens
// it, checks the descriptor and only then reads. FromStat applies the same rules at both checks,
// and FromErrno sorts the failures of stat and open. After a failure the output vector is empty.
TFileProblem FromErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return TFileProblem::Missing;
    case EACCES:
    case EPERM:
        return TFileProblem::NoAccess;
    default:
        return TFileProblem::ReadError;
    }
}

// The folder test comes first, since the next line would report a folder as NotRegular. A size
// equal to maxBytes still passes.
TFileProblem FromStat(const struct stat& st, std::size_t maxBytes) {
    if (S_ISDIR(st.st_mode)) return TFileProblem::Folder;
    if (!S_ISREG(st.st_mode)) return TFileProblem::NotRegular;
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return TFileProblem::TooLarge;
    return TFileProblem::None;
}

// Closes the descriptor on every way out of ReadDataFile. It cannot be copied, because two owners
// would close the same number twice.
class TFd {
  public:
    explicit TFd(int fd) : Fd(fd) {}
    ~TFd() {
        if (Fd >= 0) ::close(Fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Fd;
};

} // namespace

TFileProblem ReadDataFile(const std::string& path, std::size_t maxBytes,
                          std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    // Looked at before it is opened: opening a device may already do something.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return FromErrno(errno);
    if (const TFileProblem p = FromStat(st, maxBytes); p != TFileProblem::None) return p;
    // It may have been swapped for a pipe since: the open does not wait for a writer, and what
    // was opened is looked at again.
    const TFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Fd < 0) return FromErrno(errno);
    if (::fstat(file.Fd, &st) != 0) return TFileProblem::ReadError;
    if (const TFileProblem p = FromStat(st, maxBytes); p != TFileProblem::None) return p;

    // The file may grow while it is read: one byte beyond the limit says it did.
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        // A full buffer means the file has grown. With a limit of 150 and 100 bytes at fstat the
        // buffer starts at 101, then becomes min(202, 151) = 151; if that fills too, the loop ends
        // with 151 bytes, over the limit.
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes) break;
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(file.Fd, bytes.data() + got, bytes.size() - got);
        // Zero is the end of the file. An empty file gets here at once and succeeds with no bytes.
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            bytes.clear();
            return errno == EACCES ? TFileProblem::NoAccess : TFileProblem::ReadError;
        }
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        bytes.clear();
        return TFileProblem::TooLarge;
    }
    bytes.resize(got);
    return TFileProblem::None;
}

std::string FileProblemText(TFileProblem problem) {
    switch (problem) {
    case TFileProblem::None:
        return {};
    case TFileProblem::Missing:
        return QCoreApplication::translate("zel::snd", "файла нет").toStdString();
    case TFileProblem::Folder:
        return QCoreApplication::translate("zel::snd", "это папка, а не файл").toStdString();
    case TFileProblem::NotRegular:
        return QCoreApplication::translate("zel::snd", "не обычный файл").toStdString();
    case TFileProblem::TooLarge:
        return QCoreApplication::translate("zel::snd", "слишком большой").toStdString();
    case TFileProblem::NoAccess:
        return QCoreApplication::translate("zel::snd", "нет доступа").toStdString();
    case TFileProblem::ReadError:
        return QCoreApplication::translate("zel::snd", "ошибка чтения файла").toStdString();
    }
    // Reached only by a value outside the enum. With no default label above, a compiler can warn
    // when a new problem has no text.
    return {};
}

} // namespace zel::snd
