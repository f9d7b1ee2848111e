#include "help/hilfeText.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace taille {

namespace {

constexpr char cr = '\r';
constexpr char lf = '\n';
constexpr char ctrlZ = '\x1A';

// What lesefehler is given for something that is neither a file nor a folder.
constexpr int keineDatei = -1;

std::string lesefehler(const std::string& pfad, int nummer)
{
    std::string grund;
    switch (nummer) {
    case keineDatei:
        grund = "ce n'est pas un fichier ordinaire";
        break;
    case EACCES:
    case EPERM:
        grund = "accès refusé";
        break;
    case EISDIR:
        grund = "c'est un dossier";
        break;
    case EIO:
        grund = "erreur d'entrée-sortie du support";
        break;
    default:
        grund = "erreur du système n° " + std::to_string(nummer);
    }
    return "Impossible de lire le texte d'aide « " + pfad + " » : " + grund + ".";
}

} // namespace

std::vector<std::string> hilfeZeilen(const std::string& bytes)
{
    std::size_t ende = bytes.find(ctrlZ);
    if (ende == std::string::npos)
        ende = bytes.size();
    std::vector<std::string> zeilen;
    std::size_t pos = 0;
    // Read while not at the end: a last line without CR still counts, nothing after a final CR.
    while (pos < ende) {
        std::size_t crPos = bytes.find(cr, pos);
        if (crPos == std::string::npos || crPos > ende)
            crPos = ende;
        zeilen.push_back(bytes.substr(pos, crPos - pos));
        pos = crPos;
        if (pos < ende) {
            ++pos;
            if (pos < ende && bytes[pos] == lf)
                ++pos;
        }
    }
    return zeilen;
}

hilfeText hilfeDateiLesen(const std::string& pfad)
{
    hilfeText text;
    struct stat info {};
    if (::stat(pfad.c_str(), &info) != 0 && errno == ENOENT)
        return text;
    // Not blocking: a FIFO without a writer would hold the start of the program forever.
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        text.fehler = lesefehler(pfad, errno);
        return text;
    }
    // A device or a pipe may never end.
    if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))) {
        text.fehler = lesefehler(pfad, keineDatei);
        ::close(fd);
        return text;
    }
    std::string bytes;
    char stueck[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, stueck, sizeof stueck);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            text.fehler = lesefehler(pfad, errno);
            // Only the lines whose end was read had been shown.
            const std::size_t letztesCr = bytes.find_last_of(cr);
            bytes.resize(letztesCr == std::string::npos ? 0 : letztesCr + 1);
            break;
        }
        if (n == 0)
            break;
        bytes.append(stueck, static_cast<std::size_t>(n));
    }
    ::close(fd);
    text.zeilen = hilfeZeilen(bytes);
    return text;
}

} // namespace taille
