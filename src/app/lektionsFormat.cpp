/*
 * Translates between commands and the lines of a script, in both directions, and words what goes
 * wrong. zeileLesen looks up the first word in the command table, checks the number of words, then
 * fills a command according to its argument form. lektionLesen builds a lesson on top of it,
 * gathering data lines and unfolding counts, while lektionText folds repeats and cuts bytes into
 * lines. Errors travel as text, with empty meaning success. Those of the reader are worded in
 * English and turned into French by their beginnings, so a message and its table entry have to
 * change together.
 */
#include "app/lektionsFormat.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <span>

#include "app/base64.h"
#include "app/bedienung.h"
#include "app/befehlsTafel.h"
#include "app/zeilen.h"
#include "system/sicherSchreiben.h"

namespace taille {

namespace {

// Splits at blanks and tabs; runs of them count as one, so no word in the list is empty. The words
// are views into text, which must outlive them, and zeileLesen relies on that to find a word's
// offset in the line.
std::vector<std::string_view> wortListe(std::string_view text)
{
    std::vector<std::string_view> liste;
    std::size_t k = 0;
    while (k < text.size()) {
        const std::size_t anfang = text.find_first_not_of(" \t", k);
        if (anfang == std::string_view::npos)
            break;
        std::size_t ende = text.find_first_of(" \t", anfang);
        if (ende == std::string_view::npos)
            ende = text.size();
        liste.push_back(text.substr(anfang, ende - anfang));
        k = ende;
    }
    return liste;
}

// Empty text when the whole word is a decimal integer that fits an int.
std::string ganzzahlLesen(std::string_view wort, int& wert)
{
    const char* const ende = wort.data() + wort.size();
    const auto [rest, fehler] = std::from_chars(wort.data(), ende, wert);
    // from_chars takes no leading plus or blank and stops at the first character that does not
    // fit, so "12x" fails here although wert is already 12. A number too large is read to its end
    // and passes on to the next test.
    if (rest != ende || fehler == std::errc::invalid_argument)
        return "not an integer: " + inAnfuehrung(wort);
    if (fehler == std::errc::result_out_of_range)
        return "integer out of range: " + inAnfuehrung(wort);
    return {};
}

// The command that the word after wort picks ("up" of "pan up").
std::string wortSuchen(std::string_view wort, const befehlsEintrag& form, befehlArt& art)
{
    // zeileLesen stops at the first entry with the command's word, which may be the wrong one of
    // several that share it. Here the second word decides, and art changes only on a match.
    for (const befehlsEintrag& e : befehlsTafel()) {
        if (e.wort == form.wort && e.zusatz == wort) {
            art = e.art;
            return {};
        }
    }
    std::string fehler = "unknown word " + inAnfuehrung(wort) + ": ";
    fehler += form.gebrauch;
    return fehler;
}

} // namespace

std::string inAnfuehrung(std::string_view wort)
{
    std::string aus = "\"";
    aus += wort;
    aus += '"';
    return aus;
}

std::string zeileZuLang()
{
    return "longer than " + std::to_string(zeileMax) + " bytes";
}

// Empty text on success, else the message naming what could not be written.
std::string textSchreiben(const std::string& pfad, const std::string& text, const char* was)
{
    if (std::string problem = sicherSchreiben(pfad, text); !problem.empty())
        return std::string("Impossible d'écrire ") + was + " « " + pfad + " » : " + problem + ".";
    return {};
}

// At most one of aktion and fehler is filled in the result; both stay empty for a blank line or a
// comment. The command holds copies, so text need only last for the call.
skriptZeile zeileLesen(std::string_view text, const befehlsWoerter& woerter)
{
    const std::vector<std::string_view> w = wortListe(text);
    // front().front() is defined because wortListe gives no empty word. A # opens a comment only
    // at the start of the first word; further on it is part of an argument.
    if (w.empty() || w.front().front() == '#')
        return {};

    const befehlsEintrag* form = nullptr;
    for (const befehlsEintrag& e : befehlsTafel()) {
        if (e.wort == w.front()) {
            form = &e;
            break;
        }
    }
    skriptZeile zeile;
    if (!form) {
        zeile.fehler = "unknown command " + inAnfuehrung(w.front());
        return zeile;
    }

    // Both bounds count the command word itself, so 1 means no argument.
    std::size_t mindestens = 1;
    std::size_t hoechstens = 1;
    switch (form->form) {
    case argumentForm::keine:
        break;
    case argumentForm::anzahl:
        hoechstens = 2;
        break;
    case argumentForm::punkt:
    case argumentForm::groesse:
        mindestens = hoechstens = 3;
        break;
    case argumentForm::datei:
    case argumentForm::richtung:
    case argumentForm::zoom:
    case argumentForm::stelle:
    case argumentForm::wort:
        mindestens = hoechstens = 2;
        break;
    case argumentForm::daten:
        mindestens = hoechstens = 2;
        break;
    case argumentForm::regel:
        mindestens = hoechstens = 3;
        break;
    case argumentForm::dreiDateien:
        mindestens = hoechstens = 4;
        break;
    case argumentForm::plan:
        // A plan may come without words; planPruefen then judges an empty text.
        mindestens = 1;
        hoechstens = w.size();
        break;
    case argumentForm::name:
        // The name is the rest of the line and may hold blanks.
        mindestens = 2;
        hoechstens = w.size();
        break;
    }
    if (w.size() < mindestens) {
        zeile.fehler = "missing argument: ";
        zeile.fehler += form->gebrauch;
        return zeile;
    }
    if (w.size() > hoechstens) {
        // The index hoechstens is that of the first word too many: with at most 2 words allowed, a
        // line of 4 names w[2].
        zeile.fehler = "extra argument " + inAnfuehrung(w[hoechstens]) + ": ";
        zeile.fehler += form->gebrauch;
        return zeile;
    }

    befehl b;
    b.art = form->art;
    switch (form->form) {
    case argumentForm::keine:
        break;
    case argumentForm::anzahl:
        // Without a number the command counts once.
        b.a = 1;
        if (w.size() == 2) {
            zeile.fehler = ganzzahlLesen(w[1], b.a);
            if (zeile.fehler.empty() && b.a < 1)
                zeile.fehler =
                    std::string(form->wort) + " needs N of at least 1: " + inAnfuehrung(w[1]);
        }
        break;
    case argumentForm::stelle:
        zeile.fehler = ganzzahlLesen(w[1], b.a);
        if (zeile.fehler.empty() && b.a < 0)
            zeile.fehler = "history-go needs N of at least 0: " + inAnfuehrung(w[1]);
        break;
    case argumentForm::daten: {
        std::optional<std::string> bytes = base64Dekodieren(w[1]);
        if (!bytes) {
            // Data words can run to thousands of characters, so the message shows just the first
            // 20.
            zeile.fehler = "not base64 data: " + inAnfuehrung(w[1].substr(0, 20));
            break;
        }
        // Unpadded text may leave a character alone at its end, which holds no byte: "data A"
        // would pass for no bytes at all.
        if (w[1].size() % 4 == 1) {
            // Here the end matters, so the last 20 characters are shown: a word of 25 has 25 % 4
            // == 1 and is quoted from index 5.
            zeile.fehler = "not base64 data, one character left over at its end: " +
                           inAnfuehrung(w[1].substr(w[1].size() > 20 ? w[1].size() - 20 : 0));
            break;
        }
        // Copies of the command share these bytes through the pointer instead of doubling them,
        // and const keeps one holder from changing them for the others.
        b.daten = std::make_shared<const std::string>(std::move(*bytes));
        break;
    }
    case argumentForm::name: {
        // Joining the words would lose the blanks between them, so the name is cut from the line
        // itself. In "step-name  a  b " with two blanks before a, anfang is 11 and ende 14, which
        // gives the 4 characters "a  b".
        const std::size_t anfang = static_cast<std::size_t>(w[1].data() - text.data());
        const std::size_t ende = text.find_last_not_of(" \t\r");
        b.datei = std::string(text.substr(anfang, ende + 1 - anfang));
        break;
    }
    case argumentForm::punkt:
        zeile.fehler = ganzzahlLesen(w[1], b.a);
        if (zeile.fehler.empty())
            zeile.fehler = ganzzahlLesen(w[2], b.b);
        break;
    case argumentForm::groesse:
        zeile.fehler = ganzzahlLesen(w[1], b.a);
        if (zeile.fehler.empty())
            zeile.fehler = ganzzahlLesen(w[2], b.b);
        if (zeile.fehler.empty() && (b.a < 0 || b.a > clientMax || b.b < 0 || b.b > clientMax))
            zeile.fehler =
                std::string(form->wort) + " needs W and H from 0 to " + std::to_string(clientMax);
        break;
    case argumentForm::datei:
        b.datei = w[1];
        // A std::string can hold a NUL, but C file functions end the name there and would reach
        // another file.
        if (b.datei.find('\0') != std::string::npos)
            zeile.fehler = "a file name cannot hold a NUL byte: " + inAnfuehrung(w[1]);
        break;
    case argumentForm::dreiDateien:
        b.datei = w[1];
        b.weitere = {std::string(w[2]), std::string(w[3])};
        // The loop does not stop at a hit, so of several bad names the last one is reported.
        for (std::size_t k = 1; k < 4; ++k)
            if (w[k].find('\0') != std::string_view::npos)
                zeile.fehler = "a file name cannot hold a NUL byte: " + inAnfuehrung(w[k]);
        break;
    case argumentForm::wort: {
        b.datei = w[1];
        const bool bekannt = b.art == befehlArt::erziehungWahl ? woerter.systemBekannt(w[1])
                                                               : woerter.horizontBekannt(w[1]);
        if (!bekannt) {
            zeile.fehler = "unknown word " + inAnfuehrung(w[1]) + ": ";
            zeile.fehler += form->gebrauch;
        }
        break;
    }
    case argumentForm::regel: {
        b.datei = w[1];
        // std::stoi below throws on text that is no number or does not fit an int, so regelPruefen
        // has to refuse such values. The word is a key and the figure goes to b.a.
        const std::string fehler = woerter.regelPruefen(w[1], w[2]);
        if (!fehler.empty())
            zeile.fehler = "rules: " + fehler + ": " + std::string(form->gebrauch);
        else
            b.a = std::stoi(std::string(w[2]));
        break;
    }
    case argumentForm::plan:
        // The words are joined by one blank each, whatever stood between them, so a plan has one
        // spelling when it is checked and when it is written out again.
        for (std::size_t k = 1; k < w.size(); ++k) {
            if (k > 1)
                b.datei += ' ';
            b.datei += w[k];
        }
        zeile.fehler = planPruefen(b.datei);
        break;
    case argumentForm::richtung:
        // b.art so far comes from the first table entry with this word; wortSuchen replaces it
        // with the one meant.
        zeile.fehler = wortSuchen(w[1], *form, b.art);
        break;
    case argumentForm::zoom:
        zeile.fehler = wortSuchen(w[1], *form, b.art);
        break;
    }
    if (zeile.fehler.empty())
        zeile.aktion = std::move(b);
    return zeile;
}

// The literal is split before the e because a hex escape takes in as many hex digits as follow,
// and e is one: unsplit, \xA9e would be read as a single number.
const char* const lektionLueckeMeldung =
    "La le\xC3\xA7on ne peut pas \xC3\xAAtre enregistr\xC3\xA9"
    "e : la m\xC3\xA9moire a manqu\xC3\xA9 pour la noter en entier.";

std::string lektionSchreiben(const std::string& pfad, const std::string& text)
{
    return textSchreiben(pfad, text, "la le\xC3\xA7on");
}

// Commands are written in order, with the form from the command table choosing the layout. What is
// folded or split here has its counterpart in lektionLesen, so the two change together.
std::string lektionText(const std::vector<befehl>& befehle)
{
    std::string text =
        "# Le\xC3\xA7on de taille : taille-batch la rejoue jusqu'au m\xC3\xAAme \xC3\xA9tat.\n";
    const auto zeile = [&text](std::string_view name, std::initializer_list<int> zahlen) {
        text += name;
        for (const int z : zahlen)
            text += ' ' + std::to_string(z);
        text += '\n';
    };
    for (std::size_t k = 0; k < befehle.size(); ++k) {
        const befehl& b = befehle[k];
        const std::string name = befehlsName(b.art);
        switch (befehlsInfo(b.art).lektion) {
        case lektionsForm::mehrfach: {
            int n = 1;
            // A run of the same command becomes one line with its length: three in a row give the
            // name and 3, a single one the bare name. Entries are counted and b.a is not read;
            // lektionLesen unfolds the line into entries again.
            while (k + 1 < befehle.size() && befehle[k + 1].art == b.art) {
                ++n;
                ++k;
            }
            if (n == 1)
                zeile(name, {});
            else
                zeile(name, {n});
            break;
        }
        case lektionsForm::groesse:
            // sitzung carries out a resize as a resize without painting followed by a paint, and
            // records those two. The pair is written as the one command it came from, and ++k
            // passes over the paint; a resize with no paint after it keeps its own name.
            if (k + 1 < befehle.size() && befehle[k + 1].art == befehlArt::malen) {
                zeile(befehlsName(befehlArt::groesse), {b.a, b.b});
                ++k;
            } else {
                zeile(name, {b.a, b.b});
            }
            break;
        case lektionsForm::daten: {
            // The bytes in lines of 4096 characters, well within what a script line may hold.
            const std::string& daten = b.daten ? *b.daten : std::string();
            // A multiple of 3, so a full piece encodes without padding: 3072 / 3 * 4 = 4096. For
            // 7000 bytes the pieces are 3072, 3072 and 856; no bytes at all give no data line.
            constexpr std::size_t stueck = 3072;
            for (std::size_t von = 0; von < daten.size(); von += stueck) {
                const std::size_t n = std::min(stueck, daten.size() - von);
                text += befehlsName(befehlArt::datenTeil) + " ";
                text += base64Kodieren(std::string_view(daten).substr(von, n));
                text += '\n';
            }
            // The naming line has to follow its data lines, since lektionLesen hands over what it
            // has gathered when it meets this command.
            text += name + " ";
            // One line each: a name with a line break is written without it.
            for (const char c : b.datei)
                text += c == '\n' || c == '\r' ? ' ' : c;
            text += '\n';
            break;
        }
        case lektionsForm::zahlen:
            zeile(name, {b.a, b.b});
            break;
        case lektionsForm::zahl:
            zeile(name, {b.a});
            break;
        case lektionsForm::einfach:
            zeile(name, {});
            break;
        case lektionsForm::regel:
            text += name + " " + b.datei + " " + std::to_string(b.a) + "\n";
            break;
        case lektionsForm::plan:
        case lektionsForm::text:
            text += name + " " + b.datei + "\n";
            break;
        case lektionsForm::keine:
            // The session keeps them in the forms above; a lesson never writes or reads a file.
            break;
        }
    }
    return text;
}

// All or nothing: each failure empties befehle and sets the line and the message, so a caller does
// not get half a lesson.
lektionGelesen lektionLesen(std::istream& text, const befehlsWoerter& woerter)
{
    lektionGelesen lektion;
    std::string zeile;
    std::string puffer; // the bytes of the data lines before an open-bytes
    // The lines as taille-batch reads them, so that a lesson it replays the window takes too.
    zeilenLeser leser(text);
    long long nummer = 0;
    for (zeilenLeser::ergebnis e; (e = leser.naechste(zeile)) != zeilenLeser::ergebnis::ende;) {
        nummer = leser.nummer;
        if (e == zeilenLeser::ergebnis::zuLang) {
            lektion.befehle.clear();
            lektion.fehlerZeile = nummer;
            lektion.fehler = zeileZuLang();
            return lektion;
        }
        skriptZeile gelesen = zeileLesen(zeile, woerter);
        if (gelesen.fehler.empty() && gelesen.aktion) {
            // Both rules look at the command before it is stored. While the list is empty anything
            // but start is refused, data lines included, though blank lines and comments may come
            // first.
            const befehlArt art = gelesen.aktion->art;
            if (befehlsInfo(art).dateiZugriff)
                gelesen.fehler = "reads or writes a file, which a lesson never does";
            else if (lektion.befehle.empty() && art != befehlArt::start)
                gelesen.fehler = "a lesson starts with \"start W H\"";
        }
        if (!gelesen.fehler.empty()) {
            lektion.befehle.clear();
            lektion.fehlerZeile = nummer;
            lektion.fehler = std::move(gelesen.fehler);
            return lektion;
        }
        // A data line only adds to puffer. It does not become a command of its own and does not
        // count towards lektionBefehleMax.
        if (gelesen.aktion && gelesen.aktion->art == befehlArt::datenTeil) {
            if (gelesen.aktion->daten)
                puffer += *gelesen.aktion->daten;
            continue;
        }
        if (gelesen.aktion && gelesen.aktion->art == befehlArt::ladenAusText) {
            // A moved-from string has an unspecified value, hence the clear: the next open must
            // begin with no bytes. Without data lines before it the command gets an empty string,
            // not a null pointer.
            gelesen.aktion->daten = std::make_shared<const std::string>(std::move(puffer));
            puffer.clear();
        }
        if (gelesen.aktion) {
            befehl& b = *gelesen.aktion;
            // One press or picture a command, as the session took them.
            const bool mehrfach = befehlsInfo(b.art).lektion == lektionsForm::mehrfach;
            const int n = mehrfach ? b.a : 1;
            // Checked before anything is copied, and against the room left, so no sum can
            // overflow. The list stays within the limit on each pass, so the subtraction cannot
            // wrap: with 999,998 held, 2 more fit and 3 are refused.
            if (n > 0 && static_cast<std::size_t>(n) > lektionBefehleMax - lektion.befehle.size()) {
                lektion.befehle.clear();
                lektion.fehlerZeile = nummer;
                lektion.fehler = "the lesson holds more than a million commands";
                return lektion;
            }
            if (mehrfach)
                b.a = 1;
            for (int k = 0; k < n; ++k)
                lektion.befehle.push_back(b);
        }
    }
    // A failed read must not pass for the end of a shorter lesson, so the stream is asked once the
    // loop is over. The line given is the one after the last that was read.
    if (text.bad()) {
        lektion.befehle.clear();
        lektion.fehlerZeile = nummer + 1;
        lektion.fehler = "the file cannot be read";
    } else if (lektion.befehle.empty()) {
        lektion.fehlerZeile = 1;
        lektion.fehler = "a lesson starts with \"start W H\"";
    }
    return lektion;
}

namespace {

// "word" as French writes it: « word ».
std::string franzoesischeAnfuehrung(const std::string& text)
{
    std::string aus;
    // A straight quote has no direction, so they are taken in turn: the first opens, the second
    // closes, the third opens again.
    bool offen = false;
    for (const char c : text) {
        if (c == '"') {
            aus += offen ? " \xC2\xBB" : "\xC2\xAB ";
            offen = !offen;
        } else {
            aus += c;
        }
    }
    return aus;
}

// Declared ahead because lektionsFehlerFranzoesisch calls it before its body; the unnamed
// namespace further down is the same one, so this is the same function.
std::string uebersetzt(const std::string& fehler);

} // namespace

// Control characters are masked first, then the beginning is translated, and the quotes are
// changed last, over the whole result. The quoted word and the usage text stay as the script has
// them.
std::string lektionsFehlerFranzoesisch(const std::string& fehler)
{
    // A carriage return or another control character in the word shown must be seen.
    return franzoesischeAnfuehrung(uebersetzt(maskiert(fehler)));
}

namespace {

std::string uebersetzt(const std::string& fehler)
{
    // The script's own messages are English; their beginnings name the problem.
    static const std::pair<std::string_view, std::string_view> tafel[] = {
        {"unknown command ", "commande inconnue "},
        {"missing argument: ", "il manque un argument : "},
        {"extra argument ", "argument en trop "},
        {"not an integer: ", "ce n'est pas un nombre entier : "},
        {"integer out of range: ", "nombre entier trop grand : "},
        {"unknown word ", "mot inconnu "},
        {"not base64 data: ", "ce ne sont pas des données en base 64 : "},
        {"not base64 data, one character left over at its end: ",
         "ce ne sont pas des données en base 64, un caractère reste seul à la fin : "},
        {"a file name cannot hold a NUL byte: ",
         "un nom de fichier ne peut pas contenir d'octet nul : "},
        {"reads or writes a file, which a lesson never does",
         "cette commande lit ou écrit un fichier, ce qu'une leçon ne fait jamais"},
        {"a lesson starts with ", "une leçon commence par "},
        {"the file cannot be read", "le fichier ne peut pas être lu"},
        {"the lesson holds more than a million commands",
         "la leçon compte plus d'un million de commandes"},
    };
    // Only the beginning is replaced and the rest is carried over: unknown command "foo" becomes
    // commande inconnue "foo". No entry is the beginning of another, so their order does not
    // matter; a new one should keep to that.
    for (const auto& [englisch, franzoesisch] : tafel)
        if (fehler.starts_with(englisch))
            return std::string(franzoesisch) + fehler.substr(englisch.size());
    // Compared whole with the function that words it, so the limit inside the message can change
    // without touching the table.
    if (fehler == zeileZuLang())
        return "la ligne dépasse " + std::to_string(zeileMax) + " octets";
    // These messages begin with the command's name, which no fixed beginning can match. In
    // "history-go needs N of at least 0" the find gives 10, and 7 more characters skip " needs ",
    // which leaves "la commande history-go demande N d'au moins 0".
    const std::size_t braucht = fehler.find(" needs ");
    if (braucht != std::string::npos) {
        std::string rest = fehler.substr(braucht + 7);
        for (const auto& [englisch, franzoesisch] :
             {std::pair<std::string_view, std::string_view>{"N of at least ", "N d'au moins "},
              {"W and H from 0 to ", "L et H de 0 à "}})
            if (rest.starts_with(englisch))
                rest = std::string(franzoesisch) + rest.substr(englisch.size());
        return "la commande " + fehler.substr(0, braucht) + " demande " + rest;
    }
    // A message that nothing above recognises is passed on unchanged, so the problem is still
    // shown.
    return fehler;
}

} // namespace

} // namespace taille
