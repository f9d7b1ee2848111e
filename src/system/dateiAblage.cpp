/*
 * Answers the program's saves, reads and size queries from one map in memory. Files laid in by
 * ablegen and files saved by sicherSchreiben share that map, so a run can read back its own
 * output, but only saves are listed as written. No entry is ever removed.
 */
#include "system/dateiAblage.h"

#include <cerrno>
#include <map>
#include <set>

#include "system/sicherSchreiben.h"
#include "system/systemDatei.h"

namespace taille {

namespace {

struct ablage {
    std::map<std::string, std::string, std::less<>> dateien;
    std::vector<std::string> geschrieben;
    std::set<std::string, std::less<>> schonGeschrieben;
};

ablage& dieAblage()
{
    static ablage a;
    return a;
}

} // namespace

void dateiAblage::ablegen(const std::string& name, std::string bytes)
{
    dieAblage().dateien[name] = std::move(bytes);
}

const std::string* dateiAblage::finden(const std::string& name)
{
    const auto& dateien = dieAblage().dateien;
    const auto ort = dateien.find(name);
    // The pointer stays valid while other names are added; storing the same name again changes the
    // bytes behind it.
    return ort == dateien.end() ? nullptr : &ort->second;
}

const std::vector<std::string>& dateiAblage::geschrieben()
{
    return dieAblage().geschrieben;
}

bool ohneUnbenannteDatei = false;

std::string sicherSchreiben(const std::string& pfad, std::string_view daten)
{
    // A name that names no file anywhere: as a path with no file name at its end would.
    if (pfad.empty() || pfad.back() == '/')
        return systemFehler(EISDIR, true);
    ablage& a = dieAblage();
    a.dateien[pfad] = std::string(daten);
    // The insert succeeds only for a new name: saving a, b, a lists a, b.
    if (a.schonGeschrieben.insert(pfad).second)
        a.geschrieben.push_back(pfad);
    return {};
}

int ganzeDateiLesen(const std::string& pfad, std::string& bytes)
{
    const std::string* datei = dateiAblage::finden(pfad);
    if (!datei)
        return pfad.empty() || pfad.back() == '/' ? EISDIR : ENOENT;
    // Appends, so bytes the caller already holds stay in front.
    bytes.append(*datei);
    return keinFehler;
}

bool regulaereDateiGroesse(const std::string& pfad, std::uint64_t& groesse)
{
    const std::string* datei = dateiAblage::finden(pfad);
    if (!datei)
        return false;
    groesse = datei->size();
    return true;
}

} // namespace taille
