/*
 * Runs one batch script against files held in dateiAblage. The arguments choose where the input
 * comes from: a folder loaded whole into the store, a single script file, or a bundle on standard
 * input. The script then goes through batchProgramm, and what it wrote goes back into the folder
 * or, without one, to standard output as file entries. Loading must come before the run and
 * writing back after it, since the store is the only link between them.
 */
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "app/zeilen.h"
#include "skript/skript.h"
#include "system/dateiAblage.h"
#include "web/buendel.h"

namespace fs = std::filesystem;
using namespace taille;

namespace {

// Printed by --help directly before batchGebrauch, which is why it ends by announcing the usage
// that follows.
const char* const webGebrauch =
    R"(Usage: node taille-web.js [--client WIDTHxHEIGHT] [--dir FOLDER] [SCRIPT]

The core of "Démonstration de taille" in WebAssembly, running the scripts of taille-batch on
files kept in memory. Every command of taille-batch works except png and preview-png, which
are refused (status 1): ppm writes the same pixels.

  --dir FOLDER  every file under FOLDER is there to be read, by its name below FOLDER
                ("sub/vigne.kav"); SCRIPT is a name below FOLDER, or the script comes from
                standard input; at the end the files the script wrote are written into FOLDER
  SCRIPT        without --dir: a script file; the files the script wrote go to standard
                output as file entries (below)
  neither       standard input holds the files and the script, standard output gets the files
                the script wrote:

    file SIZE NAME      a file: SIZE (decimal) bytes follow this line, then a line break
    ...
    script              the script, to the end of the input

                input that starts with neither "file " nor "script" is a script alone

Names are compared as written, without folders. Messages, the exit status and everything
else are those of taille-batch, whose usage follows.

)";

// Status 2 stands for bad arguments or input that cannot be loaded; callers return it straight
// away, before the script has run.
int falsch(const std::string& was)
{
    std::cerr << "taille-web: " << maskiert(was) << "\nTry 'taille-web --help'.\n";
    return 2;
}

bool ganzLesen(const fs::path& pfad, std::string& bytes)
{
    // Read at its size in one piece: the heap may be small, and a growing string takes twice.
    std::ifstream ein(pfad, std::ios::binary | std::ios::ate);
    if (!ein)
        return false;
    // The stream was opened at its end, so this position is the file's size; -1 means it could not
    // be told.
    const std::streamoff groesse = ein.tellg();
    if (groesse < 0)
        return false;
    bytes.resize(static_cast<std::size_t>(groesse));
    ein.seekg(0);
    ein.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short read counts as a failure. An empty file passes, with 0 bytes wanted and 0 read.
    return ein.gcount() == static_cast<std::streamsize>(bytes.size());
}

// Only below the folder: a name that climbs out of it or is absolute is not written there.
bool unterOrdner(const std::string& name)
{
    const fs::path p(name);
    if (p.empty() || p.is_absolute())
        return false;
    // The parts are judged as written, without resolving them: "sub/../a" is refused although it
    // would end up inside the folder.
    for (const auto& teil : p)
        if (teil == "..")
            return false;
    return true;
}

} // namespace

int laufen(int argc, char** argv)
{
    std::vector<std::string> weiter;
    std::string ordner;
    std::string skriptName;
    bool mitOrdner = false;
    for (int k = 1; k < argc; ++k) {
        const std::string argument = argv[k];
        if (argument == "--help") {
            std::cout << webGebrauch << batchGebrauch;
            return 0;
        }
        // Passed on unchecked together with its value; when the value is missing, the bare option
        // goes on and batchProgramm has to deal with it.
        if (argument == "--client") {
            weiter.push_back(argument);
            if (k + 1 < argc)
                weiter.emplace_back(argv[++k]);
            continue;
        }
        if (argument == "--dir") {
            if (k + 1 == argc)
                return falsch("--dir needs FOLDER");
            ordner = argv[++k];
            mitOrdner = true;
            continue;
        }
        if (!argument.empty() && argument.front() == '-')
            return falsch("unknown option \"" + argument + "\"");
        if (!skriptName.empty())
            return falsch("only one SCRIPT can be given: \"" + argument + "\"");
        skriptName = argument;
    }

    std::string skript;
    if (mitOrdner) {
        std::error_code fehler;
        fs::recursive_directory_iterator eintraege(ordner, fehler);
        if (fehler)
            return falsch("cannot read the folder \"" + ordner + "\": " + fehler.message());
        for (const auto& eintrag : eintraege) {
            if (!eintrag.is_regular_file())
                continue;
            std::string bytes;
            if (!ganzLesen(eintrag.path(), bytes))
                return falsch("cannot read \"" + eintrag.path().string() + "\"");
            // The stored name is relative to the folder and uses forward slashes: with --dir work,
            // the file work/sub/vigne.kav is stored as sub/vigne.kav.
            dateiAblage::ablegen(eintrag.path().lexically_relative(ordner).generic_string(),
                                 std::move(bytes));
        }
        // With a folder, standard input is the plain script to its end; file entries are not
        // looked for in it.
        if (skriptName.empty()) {
            skript.assign(std::istreambuf_iterator<char>(std::cin), {});
        } else if (const std::string* text = dateiAblage::finden(skriptName)) {
            // Copied, because the script also stays in the store as one of the folder's files.
            skript = *text;
        } else {
            return falsch("no script \"" + skriptName + "\" in \"" + ordner + "\"");
        }
    } else if (!skriptName.empty()) {
        // This script is read from the file system directly and is not put into the store.
        if (!ganzLesen(skriptName, skript))
            return falsch("cannot open the script \"" + skriptName + "\"");
    } else {
        buendelInhalt inhalt = buendelLesen(std::cin);
        if (!inhalt.fehler.empty())
            return falsch(inhalt.fehler);
        skript = std::move(inhalt.skript);
    }

    std::istringstream eingabe(std::move(skript));
    int status = batchProgramm(weiter, eingabe, std::cout, std::cerr);

    // The entries follow whatever the run itself printed, and they are written whatever its status
    // was.
    if (!mitOrdner) {
        geschriebeneAusgeben(std::cout);
        return status;
    }
    for (const std::string& name : dateiAblage::geschrieben()) {
        const std::string* bytes = dateiAblage::finden(name);
        const fs::path ziel = fs::path(ordner) / name;
        // A refused name leaves this stream unopened. Closing an unopened stream sets its fail
        // bit, so the one test after close covers refused names, failed opens and failed writes
        // alike.
        std::ofstream aus;
        if (unterOrdner(name))
            aus.open(ziel, std::ios::binary | std::ios::trunc);
        if (bytes && aus)
            aus.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        aus.close();
        if (!aus) {
            std::cerr << "taille-web: cannot write \"" << maskiert(ziel.string()) << "\"\n";
            // Raises 0 to 1 but keeps a higher status from the run; the loop goes on, so one
            // failed file does not hold back the others.
            status = std::max(status, 1);
        }
    }
    return status;
}

int main(int argc, char** argv)
{
    try {
        return laufen(argc, argv);
    } catch (const std::bad_alloc&) {
        // The files given do not fit the heap beside the run; the run itself copes on its own.
        std::cerr << "taille-web: not enough memory for the files given\n";
        // The same status that falsch gives for input that cannot be loaded.
        return 2;
    }
}
