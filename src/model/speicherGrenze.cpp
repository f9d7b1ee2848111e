/*
 * Works out how much memory the program may still take, as the minimum over several independent
 * limits. Text files under the given proc and sys roots are read and parsed into byte counts; a
 * limit that is missing or unreadable becomes keineGrenze, the largest value, and so drops out of
 * the minimum. Cgroup and process limits are turned into room by subtracting what is already used.
 * zweigPlaetze converts a byte limit into a number of branches. On WebAssembly the heap's maximum
 * takes the place of these sources.
 */
#include "model/speicherGrenze.h"

#include "model/zweig.h"
#include "model/zweigSpeicher.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#endif

namespace taille {

namespace {

constexpr std::uint64_t keineGrenze = std::numeric_limits<std::uint64_t>::max();

std::optional<std::string> lesen(const std::string& pfad)
{
    std::ifstream ein(pfad, std::ios::binary);
    if (!ein)
        return std::nullopt;
    std::string text(std::istreambuf_iterator<char>(ein), {});
    if (ein.bad())
        return std::nullopt;
    return text;
}

std::string_view getrimmt(std::string_view text)
{
    const std::size_t anfang = text.find_first_not_of(" \t\r\n");
    if (anfang == std::string_view::npos)
        return {};
    return text.substr(anfang, text.find_last_not_of(" \t\r\n") - anfang + 1);
}

// A decimal number of bytes; "max" and anything unreadable are no limit.
std::uint64_t zahl(std::string_view text)
{
    text = getrimmt(text);
    std::uint64_t wert = 0;
    const auto [rest, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    // The whole trimmed text must be digits: "123 x" leaves a rest and a number past 64 bits sets
    // fehler, so both count as no limit.
    if (text.empty() || fehler != std::errc{} || rest != text.data() + text.size())
        return keineGrenze;
    return wert;
}

std::uint64_t dateiZahl(const std::string& pfad)
{
    const std::optional<std::string> text = lesen(pfad);
    return text ? zahl(*text) : keineGrenze;
}

std::uint64_t raum(std::uint64_t grenze, std::uint64_t benutzt)
{
    // No limit stays no limit whatever is used; otherwise use above the limit gives 0, where the
    // unsigned difference would wrap to a huge room.
    if (grenze == keineGrenze)
        return keineGrenze;
    return grenze > benutzt ? grenze - benutzt : 0;
}

// The group and every group above it, deepest first: "/a/b" gives "/a/b", "/a", "".
std::vector<std::string> gruppenPfade(std::string pfad)
{
    std::vector<std::string> pfade;
    // The root group "/" becomes the empty path, which names the mount itself.
    while (!pfad.empty() && pfad.back() == '/')
        pfad.pop_back();
    for (;;) {
        pfade.push_back(pfad);
        if (pfad.empty())
            return pfade;
        pfad.erase(std::min(pfad.size(), pfad.find_last_of('/')));
    }
}

// In a container the path may name the group as the host sees it, above the mounted part:
// every level that exists under the mount counts, the others are skipped.
std::uint64_t gruppenRaum(const std::string& wurzel, const std::string& pfad, const char* maxName,
                          const char* stromName)
{
    std::uint64_t wenigster = keineGrenze;
    for (const std::string& ebene : gruppenPfade(pfad)) {
        const std::string ordner = wurzel + ebene + "/";
        const std::uint64_t grenze = dateiZahl(ordner + maxName);
        if (grenze == keineGrenze)
            continue;
        const std::uint64_t benutzt = dateiZahl(ordner + stromName);
        // A parent's limit also binds the groups below it: with 500 bytes left in "/a/b" and 200
        // in "/a", the result is 200.
        wenigster = std::min(wenigster, raum(grenze, benutzt == keineGrenze ? 0 : benutzt));
    }
    return wenigster;
}

// v2 lines are "0::PATH", v1 lines "N:CONTROLLERS:PATH" with memory among the controllers.
std::uint64_t cgroupRaum(const speicherQuellen& q)
{
    const std::optional<std::string> text = lesen(q.procWurzel + "/self/cgroup");
    if (!text)
        return keineGrenze;
    const std::string cgroups = q.sysWurzel + "/fs/cgroup";
    std::uint64_t wenigster = keineGrenze;
    std::string_view rest = *text;
    while (!rest.empty()) {
        // find gives npos on a last line without a newline; the two std::min calls then take the
        // whole rest and leave it empty, which ends the loop.
        const std::size_t ende = std::min(rest.size(), rest.find('\n'));
        const std::string_view zeile = rest.substr(0, ende);
        rest.remove_prefix(std::min(rest.size(), ende + 1));
        const std::size_t erster = zeile.find(':');
        const std::size_t zweiter =
            erster == std::string_view::npos ? erster : zeile.find(':', erster + 1);
        if (zweiter == std::string_view::npos)
            continue;
        // Only the first two colons split the line, so a path may hold more: "4:cpu,memory:/a"
        // gives the controllers "cpu,memory" and the path "/a".
        const std::string_view steuerer = zeile.substr(erster + 1, zweiter - erster - 1);
        const std::string pfad(zeile.substr(zweiter + 1));
        if (steuerer.empty()) {
            // The unified hierarchy, alone or beside v1 ones (then under "unified").
            wenigster =
                std::min({wenigster, gruppenRaum(cgroups, pfad, "memory.max", "memory.current"),
                          gruppenRaum(cgroups + "/unified", pfad, "memory.max", "memory.current")});
            continue;
        }
        bool speicher = false;
        for (std::string_view liste = steuerer; !liste.empty();) {
            const std::size_t komma = std::min(liste.size(), liste.find(','));
            speicher = speicher || liste.substr(0, komma) == "memory";
            liste.remove_prefix(std::min(liste.size(), komma + 1));
        }
        if (speicher)
            wenigster =
                std::min(wenigster, gruppenRaum(cgroups + "/memory", pfad, "memory.limit_in_bytes",
                                                "memory.usage_in_bytes"));
    }
    return wenigster;
}

// A "Name:   1234 kB" line of /proc/self/status, in bytes; 0 when it is missing.
std::uint64_t statusWert(const std::string& status, std::string_view name)
{
    std::string_view rest = status;
    while (!rest.empty()) {
        const std::size_t ende = std::min(rest.size(), rest.find('\n'));
        std::string_view zeile = rest.substr(0, ende);
        rest.remove_prefix(std::min(rest.size(), ende + 1));
        // The colon must follow at once, or a longer field name with the same beginning would
        // match.
        if (!zeile.starts_with(name) || zeile.size() <= name.size() || zeile[name.size()] != ':')
            continue;
        zeile.remove_prefix(name.size() + 1);
        zeile = getrimmt(zeile);
        if (zeile.ends_with("kB"))
            zeile = getrimmt(zeile.substr(0, zeile.size() - 2));
        const std::uint64_t kb = zahl(zeile);
        // The guard keeps the product from overflowing; 1234 kB gives 1263616. An unreadable
        // number gives 0, the same as a missing line.
        return kb == keineGrenze || kb > keineGrenze / 1024 ? 0 : kb * 1024;
    }
    return 0;
}

// The soft limit is the one the kernel enforces; a failed query is treated as no limit.
std::optional<std::uint64_t> rlimitLesen(int art)
{
    rlimit grenze{};
    if (::getrlimit(art, &grenze) != 0 || grenze.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return static_cast<std::uint64_t>(grenze.rlim_cur);
}

std::uint64_t halbePhysis(const speicherQuellen& q)
{
    if (q.physisch)
        return *q.physisch / 2;
    const long seiten = ::sysconf(_SC_PHYS_PAGES);
    const long seite = ::sysconf(_SC_PAGE_SIZE);
    // Without figures from the system 2 GiB are assumed; otherwise both factors are widened before
    // multiplying, since long may have only 32 bits.
    if (seiten <= 0 || seite <= 0)
        return 1ull << 31;
    return static_cast<std::uint64_t>(seiten) * static_cast<std::uint64_t>(seite) / 2;
}

} // namespace

const std::uint64_t bytesJeZweig = sizeof(zweig) + 64;

std::uint64_t zweigPlaetze(std::uint64_t speicherGrenze)
{
    // Rounded down, so a part of a branch does not count. Room for 1000 branches with 300 held
    // leaves 700; holding more than fit gives 0, not a wrapped difference.
    const std::uint64_t grenze = speicherGrenze / bytesJeZweig;
    const std::uint64_t alle = zweigSpeicherStand::jetzt().zweige;
    return grenze > alle ? grenze - alle : 0;
}

std::uint64_t speicherGrenzeErmitteln(const speicherQuellen& q)
{
    // Half the physical memory is a finite number, so the result is never keineGrenze. With 8 GiB
    // physical and no tighter cgroup the start is 4 GiB; an address space limit of 3 GiB with 1
    // GiB mapped lowers it to 2 GiB.
    std::uint64_t grenze = std::min(halbePhysis(q), cgroupRaum(q));
    std::optional<std::uint64_t> adressRaum = q.adressRaum;
    std::optional<std::uint64_t> datenRaum = q.datenRaum;
    // Values given in q win over the system's; getrlimit is asked only for those left open.
    if (q.grenzenFragen) {
        if (!adressRaum)
            adressRaum = rlimitLesen(RLIMIT_AS);
        if (!datenRaum)
            datenRaum = rlimitLesen(RLIMIT_DATA);
    }
    if (adressRaum || datenRaum) {
        // What the process maps already, the libraries among it, counts against these limits.
        const std::string status = lesen(q.procWurzel + "/self/status").value_or("");
        if (adressRaum)
            grenze = std::min(grenze, raum(*adressRaum, statusWert(status, "VmSize")));
        if (datenRaum)
            grenze = std::min(grenze, raum(*datenRaum, statusWert(status, "VmData")));
    }
    return grenze;
}

std::uint64_t speicherGrenzeErmitteln()
{
#ifdef __EMSCRIPTEN__
    // WebAssembly has no /proc, cgroups or rlimits: the heap grows up to its maximum, 4 GB at
    // most for 32-bit addresses, and what lies below the top of the heap now is taken.
    const std::uint64_t hoechstens =
        std::min<std::uint64_t>(emscripten_get_heap_max(), std::uint64_t{4} << 30);
    return raum(hoechstens, reinterpret_cast<std::uintptr_t>(::sbrk(0)));
#else
    return speicherGrenzeErmitteln(speicherQuellen{});
#endif
}

} // namespace taille
