#pragma once

#include <cstdint>
#include <string>

#include <unistd.h>

namespace taille {

// What ganzeDateiLesen returns besides an errno.
constexpr int keinFehler = 0;
constexpr int keineDatei = -1; // neither a regular file nor a folder

// Reads the whole of a regular file into bytes. Never blocks on a FIFO without a writer and
// never reads a device or a pipe, which might not end. Returns keinFehler, the errno of the
// failure (EISDIR for a folder) or keineDatei; after a failed read, bytes holds what came before.
int ganzeDateiLesen(const std::string& pfad, std::string& bytes);

// The size of the regular file at pfad; false when there is none.
bool regulaereDateiGroesse(const std::string& pfad, std::uint64_t& groesse);

// The French text of a failure of the system, or of keineDatei. A missing entry means a missing
// folder when writing, a missing file when reading.
std::string systemFehler(int nummer, bool schreiben);

// A path as the French messages quote it.
std::string inAnfuehrung(const std::string& pfad);

// Closes the descriptor on every way out.
class dateiHalter {
public:
    explicit dateiHalter(int offen) : fd(offen) {}
    dateiHalter(const dateiHalter&) = delete;
    dateiHalter& operator=(const dateiHalter&) = delete;
    ~dateiHalter()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int get() const { return fd; }
    // Closes now, so that a failing close can be reported; errno is kept.
    bool schliessen()
    {
        const int alt = fd;
        fd = -1;
        return ::close(alt) == 0;
    }

private:
    int fd;
};

} // namespace taille
