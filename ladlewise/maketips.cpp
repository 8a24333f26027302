// Build step: makes the tips.dat shipped with Ladlewise from the text file of tips, encrypted with the
// default database password.
//   ladlewise_maketips <tips text file> <tips.dat to write>

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "core/LadlewiseSettings.h"
#include "core/TipsDatabase.h"
#include "forms/VbError.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: ladlewise_maketips <tips text> <tips.dat>\n");
        return 2;
    }
    QFile text(args.at(1));
    if (!text.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QStringList tips = TipsDatabase::tipsFromText(QString::fromUtf8(text.readAll()));
    if (tips.isEmpty()) {
        std::fprintf(stderr, "%s holds no tips\n", qPrintable(args.at(1)));
        return 1;
    }
    QFile::remove(args.at(2));
    try {
        TipsDatabase::create(args.at(2), LadlewiseSettings::defaultDatabasePassword(), tips);
    } catch (const platform::VbError& e) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(args.at(2)), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
