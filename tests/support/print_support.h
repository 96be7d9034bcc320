// What the print tests share: a form of text fields in theForm, and reading
// printed PDFs back with poppler's tools.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <optional>
#include <string>
#include <vector>

#include "devnames.h"
#include "fieldsto.h"
#include "formpar.h"
#include "formular.h"
#include "scripted_messages.h"
#include "temp_dir.h"
#include "the_form.h"

using namespace zorvan;

// theForm with A4 pages, no fields and no printer setup (TheForm); win.ini
// and the printed files live in a temporary directory.
class PrintForm {
public:
    PrintForm() { dir.useAsConfigHome(); }

    // A text field on page `page` (0-based) at (left, top) twips.
    static Field* addField(int page, std::int16_t left, std::int16_t top, const char* text,
                           const char* face = "Arial", int points = 12,
                           platform::ColorRef color = 0) {
        return ::addField(page, fieldRectAt(left, top), text, {face, points, color}).field;
    }

    std::string file(const QString& name) const { return dir.file(name.toStdString()); }
    std::vector<std::uint8_t> pdfNames(const QString& name = "out.pdf") const {
        return platform::makeDevNames("PDF", "", file(name));
    }
    void writeWinIni(const std::string& bytes) const { dir.writeText("win.ini", bytes); }

    TheForm document;
    TempDir dir;
    platform::ScriptedMessages boxes;
};

struct PdfWord {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // points from the page's top left
    QString text;
};

inline QString runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000))
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The words of every page as `pdftotext -bbox` finds them.
inline std::vector<PdfWord> pdfWords(const QString& path) {
    const QString html = runTool("pdftotext", {"-bbox", path, "-"});
    static const QRegularExpression word(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5)});
    }
    return words;
}

inline std::optional<PdfWord> findWord(const std::vector<PdfWord>& words, const QString& text) {
    for (const PdfWord& w : words)
        if (w.text == text)
            return w;
    return std::nullopt;
}

// A job the private scheduler of tools/cups_print_test.sh has finished.
struct Job {
    int id = 0;
    QString name;
};

// The finished jobs, from the scheduler's page log ("%j %{job-name}").
inline std::vector<Job> finishedJobs(const QString& pageLog) {
    QFile file(pageLog);
    std::vector<Job> jobs;
    if (!file.open(QIODevice::ReadOnly))
        return jobs;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const int tab = line.indexOf(' ');
        if (tab > 0)
            jobs.push_back({line.left(tab).toInt(), QString::fromUtf8(line.mid(tab + 1))});
    }
    return jobs;
}

// A line of `pdfinfo`, e.g. "Title" or "Page size".
inline QString pdfInfo(const QString& path, const QString& key) {
    for (const QString& line : runTool("pdfinfo", {path}).split('\n'))
        if (line.startsWith(key + ":"))
            return line.mid(key.size() + 1).trimmed();
    return {};
}
