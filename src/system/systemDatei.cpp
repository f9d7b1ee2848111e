/*
 * Reads whole regular files into memory, asks for their size and puts failures into French text. A
 * read reports zero for success, a positive errno from the system or the negative keineDatei, so
 * the three cannot be confused. The number from ganzeDateiLesen can go straight to systemFehler,
 * which also needs to know whether the caller was writing.
 */
#include "system/systemDatei.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace taille {

// Where files are bytes in memory, dateiAblage.cpp reads them.
#ifndef TAILLE_DATEIEN_IM_SPEICHER
int ganzeDateiLesen(const std::string& pfad, std::string& bytes)
{
    // Not blocking: a FIFO without a writer would otherwise hold the open forever.
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    // Every return below closes the descriptor through this holder. The errno is copied into the
    // return value before the destructor runs, so the close cannot change it.
    dateiHalter datei(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    // A device or a pipe may never end.
    if (!S_ISREG(info.st_mode))
        return keineDatei;
    // The size only saves reallocations. The loop reads until read returns 0, so a file that grows
    // meanwhile or reports size 0 is still read to its end.
    if (info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char stueck[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, stueck, sizeof stueck);
        if (n < 0) {
            // A signal came before any byte was read, so trying again loses nothing.
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return keinFehler;
        bytes.append(stueck, static_cast<std::size_t>(n));
    }
}

bool regulaereDateiGroesse(const std::string& pfad, std::uint64_t& groesse)
{
    struct stat info {};
    if (::stat(pfad.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    groesse = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
    return true;
}
#endif

std::string systemFehler(int nummer, bool schreiben)
{
    switch (nummer) {
    case keineDatei:
        return "ce n'est pas un fichier ordinaire";
    case ENOENT:
        return schreiben ? "le dossier n'existe pas" : "le fichier n'existe pas";
    case EACCES:
    case EPERM:
        return "accès refusé";
    case EISDIR:
        return "c'est un dossier";
    case ENOTDIR:
        return "un élément du chemin n'est pas un dossier";
    case ENOSPC:
    case EDQUOT:
        return "le disque est plein";
    case EROFS:
        return "le support est en lecture seule";
    case EFBIG:
        return "le fichier dépasse la taille permise";
    case ENAMETOOLONG:
        return "le nom est trop long";
    case ELOOP:
        return "trop de liens symboliques";
    case EIO:
        return "erreur d'entrée-sortie du support";
    default:
        return "erreur du système n° " + std::to_string(nummer);
    }
}

std::string inAnfuehrung(const std::string& pfad)
{
    return "« " + pfad + " »";
}

} // namespace taille
