#include "system/sicherSchreiben.h"

#include "system/systemDatei.h"

#include <cerrno>
#include <charconv>
#include <ctime>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace taille {

bool ohneUnbenannteDatei = false;

namespace {

constexpr int lienMax = 40; // as the kernel follows them

// Removes the temporary file, once it has a name, unless the save went through.
class tempLoescher {
public:
    tempLoescher() = default;
    tempLoescher(const tempLoescher&) = delete;
    tempLoescher& operator=(const tempLoescher&) = delete;
    ~tempLoescher()
    {
        if (!name.empty())
            ::unlink(name.c_str());
    }
    void merken(std::string neu) { name = std::move(neu); }
    void behalten() { name.clear(); }

private:
    std::string name;
};

constexpr std::string_view tempAnfang = ".kav-";
constexpr std::string_view tempEnde = ".tmp";

// The machine's name as it may stand in a file name: letters, digits and '_' only.
const std::string& hostName()
{
    static const std::string name = [] {
        char roh[256] = {};
        if (::gethostname(roh, sizeof roh - 1) != 0 || roh[0] == '\0')
            return std::string("_");
        std::string aus;
        for (const char* c = roh; *c && aus.size() < 64; ++c) {
            const bool gut =
                (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
            aus += gut ? *c : '_';
        }
        return aus;
    }();
    return name;
}

std::string tempNameIn(const std::string& ordner)
{
    static unsigned zaehler = 0;
    return ordner + std::string(tempAnfang) + hostName() + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(zaehler++) + std::string(tempEnde);
}

struct tempHerkunft {
    std::optional<std::string> host; // none: the older form .kav-PID-N.tmp, of any machine
    pid_t prozess = 0;
};

bool ziffern(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Who made a temporary file of ours, or nothing for any other name.
std::optional<tempHerkunft> tempHerkunftLesen(std::string_view name)
{
    if (!name.starts_with(tempAnfang) || !name.ends_with(tempEnde) ||
        name.size() <= tempAnfang.size() + tempEnde.size())
        return std::nullopt;
    name = name.substr(tempAnfang.size(), name.size() - tempAnfang.size() - tempEnde.size());
    const std::size_t letzter = name.rfind('-');
    if (letzter == std::string_view::npos || !ziffern(name.substr(letzter + 1)))
        return std::nullopt;
    name = name.substr(0, letzter);
    const std::size_t vorletzter = name.rfind('-');
    const std::string_view prozessText =
        vorletzter == std::string_view::npos ? name : name.substr(vorletzter + 1);
    tempHerkunft herkunft;
    if (!ziffern(prozessText))
        return std::nullopt;
    const auto [rest, fehler] = std::from_chars(
        prozessText.data(), prozessText.data() + prozessText.size(), herkunft.prozess);
    if (fehler != std::errc{} || herkunft.prozess <= 0)
        return std::nullopt;
    if (vorletzter != std::string_view::npos)
        herkunft.host = std::string(name.substr(0, vorletzter));
    return herkunft;
}

// Whether no one may still be writing the temporary file: its process has ended (only known
// for this machine), or it is old; and no one holds it locked.
bool verlassen(int ordnerFd, const char* name, const tempHerkunft& herkunft)
{
    struct stat info {};
    if (::fstatat(ordnerFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return false;
    const bool eigen = herkunft.host && *herkunft.host == hostName();
    if (eigen && herkunft.prozess == ::getpid())
        return false;
    const bool beendet = eigen && ::kill(herkunft.prozess, 0) != 0 && errno == ESRCH;
    const bool alt = std::time(nullptr) - info.st_mtime > tempAlterSekunden;
    return beendet || alt;
}

// A kill between naming the finished file and renaming it cannot be prevented, and without
// unnamed files a killed save leaves its partial file: the next save removes what is left.
void resteEntfernen(const std::string& ordner)
{
    DIR* verzeichnis = ::opendir(ordner.empty() ? "." : ordner.c_str());
    if (!verzeichnis)
        return;
    const int ordnerFd = ::dirfd(verzeichnis);
    while (const dirent* eintrag = ::readdir(verzeichnis)) {
        const std::optional<tempHerkunft> herkunft = tempHerkunftLesen(eintrag->d_name);
        if (!herkunft || !verlassen(ordnerFd, eintrag->d_name, *herkunft))
            continue;
        // A writer holds its lock until the file is renamed: a lock that cannot be had means
        // the file is still being written, perhaps from another machine.
        const int fd = ::openat(ordnerFd, eintrag->d_name,
                                O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(ordnerFd, eintrag->d_name, 0);
        ::close(fd);
    }
    ::closedir(verzeichnis);
}

// A named temporary file in the folder, for file systems without unnamed ones; -1 and errno
// on failure.
int tempAnlegen(const std::string& ordner, std::string& name)
{
    for (int versuch = 0; versuch < 100; ++versuch) {
        name = tempNameIn(ordner);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Links the unnamed file into its folder under a fresh name. Through /proc when it is there;
// AT_EMPTY_PATH needs a privilege that not every user has. Returns the errno, or 0.
int namenGeben(int fd, const std::string& ordner, std::string& name)
{
    const std::string quelle = "/proc/self/fd/" + std::to_string(fd);
    for (int versuch = 0; versuch < 100; ++versuch) {
        name = tempNameIn(ordner);
        if (::linkat(AT_FDCWD, quelle.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int allesSchreiben(int fd, std::string_view daten)
{
    std::size_t geschrieben = 0;
    while (geschrieben < daten.size()) {
        const ssize_t n = ::write(fd, daten.data() + geschrieben, daten.size() - geschrieben);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        geschrieben += static_cast<std::size_t>(n);
    }
    return 0;
}

std::string ordnerVon(const std::string& pfad)
{
    const std::size_t schnitt = pfad.find_last_of('/');
    return schnitt == std::string::npos ? "" : pfad.substr(0, schnitt + 1);
}

// The file a save replaces: a symbolic link is followed to its target, which need not exist.
// Returns 0 or the errno; vorhanden tells whether ziel exists, with its info.
int zielFinden(const std::string& pfad, std::string& ziel, bool& vorhanden, struct stat& info)
{
    ziel = pfad;
    for (int lien = 0; lien <= lienMax; ++lien) {
        if (::lstat(ziel.c_str(), &info) != 0) {
            vorhanden = false;
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(info.st_mode)) {
            vorhanden = true;
            return 0;
        }
        std::vector<char> inhalt(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) +
                                 1);
        const ssize_t n = ::readlink(ziel.c_str(), inhalt.data(), inhalt.size());
        if (n < 0)
            return errno;
        if (static_cast<std::size_t>(n) == inhalt.size())
            return ENAMETOOLONG; // changed under us; not worth a second try
        const std::string verweis(inhalt.data(), static_cast<std::size_t>(n));
        ziel = verweis.starts_with('/') ? verweis : ordnerVon(ziel) + verweis;
    }
    return ELOOP;
}

// Write-protected for the user; for root, who may write anything, when no one may write it.
bool schreibgeschuetzt(const std::string& ziel, const struct stat& info)
{
    if (::geteuid() == 0)
        return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return ::faccessat(AT_FDCWD, ziel.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

bool nameIstOrdner(const std::string& pfad)
{
    const std::size_t schnitt = pfad.find_last_of('/');
    const std::string_view letzter =
        std::string_view(pfad).substr(schnitt == std::string::npos ? 0 : schnitt + 1);
    return letzter.empty() || letzter == "." || letzter == "..";
}

} // namespace

std::string sicherSchreiben(const std::string& pfad, std::string_view daten)
{
    if (pfad.find('\0') != std::string::npos)
        return "le nom contient un caractère nul";
    if (pfad.empty())
        return systemFehler(ENOENT, true);
    if (nameIstOrdner(pfad))
        return "le nom est celui d'un dossier";
    std::string ziel;
    bool vorhanden = false;
    struct stat alt {};
    if (const int fehler = zielFinden(pfad, ziel, vorhanden, alt); fehler != 0)
        return systemFehler(fehler, true);
    if (vorhanden && S_ISDIR(alt.st_mode))
        return systemFehler(EISDIR, true);
    if (vorhanden && !S_ISREG(alt.st_mode))
        return systemFehler(keineDatei, true);

    // The old file stays whole until the new one is complete: write beside it, then rename.
    const std::string ordner = ordnerVon(ziel);
    tempLoescher loescher;
    std::string tempName;
    // Unnamed until it is complete, the new file vanishes with a save that is killed halfway.
    bool unbenannt = !ohneUnbenannteDatei;
    int fd = -1;
    if (unbenannt) {
        fd = ::open(ordner.empty() ? "." : ordner.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR))
            unbenannt = false;
    }
    if (!unbenannt) {
        fd = tempAnlegen(ordner, tempName);
        if (fd >= 0)
            loescher.merken(tempName);
    }
    if (fd < 0)
        return systemFehler(errno, true);
    dateiHalter datei(fd);
    // Asked once the folder let the temporary file be made: a folder without write access says
    // so first.
    if (vorhanden && schreibgeschuetzt(ziel, alt))
        return "le fichier est protégé en écriture";
    // Held until the file is renamed and closed, so that no clean-up takes it meanwhile. A file
    // system without locks still has the other guards.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (vorhanden) {
        // The owner first: a change of owner clears the set-user-ID bits that the mode restores.
        if (::fchown(fd, alt.st_uid, alt.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), alt.st_gid);
        if (::fchmod(fd, alt.st_mode & 07777) != 0)
            return systemFehler(errno, true);
    }

    if (const int fehler = allesSchreiben(fd, daten); fehler != 0)
        return systemFehler(fehler, true);
    if (::fsync(fd) != 0 && errno != EINVAL)
        return systemFehler(errno, true);
    if (unbenannt) {
        // Named and renamed right after each other, so that a kill rarely finds it named. The
        // file is synced, and closing it afterwards cannot lose anything.
        if (const int fehler = namenGeben(fd, ordner, tempName); fehler != 0)
            return systemFehler(fehler, true);
        loescher.merken(tempName);
        if (::rename(tempName.c_str(), ziel.c_str()) != 0)
            return systemFehler(errno, true);
    } else {
        // A network folder may report a failed write only here. Unlocked from now on, the file
        // is still fresh and its process alive, which keeps every clean-up away.
        if (!datei.schliessen())
            return systemFehler(errno, true);
        if (::rename(tempName.c_str(), ziel.c_str()) != 0)
            return systemFehler(errno, true);
    }
    loescher.behalten();
    // The rename itself lasts once the folder is synced.
    if (const int ordnerFd =
            ::open(ordner.empty() ? "." : ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ordnerFd >= 0) {
        ::fsync(ordnerFd);
        ::close(ordnerFd);
    }
    resteEntfernen(ordner);
    return {};
}

} // namespace taille
